/*
 * Loads bitmap fonts, keeps them in a table of slots, and draws and measures text with the current
 * one. Text goes byte by byte through fnt_clip_outch, which either acts on a backslash escape or
 * hands the byte on as a glyph to fnt_disp_ch_func, so that pointer must be set before text is
 * drawn. Pen, colour, margin and current font live in glob_fnt_ctrl; escape progress lives in esc
 * and survives from one string to the next. Measurement walks the same escapes without drawing,
 * and the centred and right-justified calls use it to find their start. A font must be registered
 * or selected before widths mean anything.
 */
#include "fnt_func.h"
#include "pc/pc.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "delay.h"
#include "delayfix.h"
#include "drawlog.h"
#include "far_file.h"
#include "getkey.h"
#include "glibfile.h"
#include "sounds.h"
#include "sysmess.h"
#include "variant.h"
#include "vmode.h"

// The font pointer in here is borrowed: registered_fonts owns the font, so whatever frees a slot
// must also clear this pointer if it refers to that slot.
fnt_ctrl_stru glob_fnt_ctrl{};
std::array<fnt_list_stru, kFontSlots> registered_fonts{};
int NUM_FONTS = 0;
// Null until a renderer is installed. The drawing calls report a fatal error while it is null,
// whereas fnt_reset just does nothing without its own hook.
fnt_disp_ch_fn fnt_disp_ch_func = nullptr;
fnt_reset_fn fnt_reset_func = nullptr;
// Pen positions captured by the \p and \q escapes, indexed by the number given in the escape.
std::array<point, kPosEntries> fnt_pos_table{};

// ---------------------------------------------------------------------------
// Loading

namespace {

constexpr size_t kHeaderSize = 62;
constexpr unsigned kMax16 = 0xFFFF;

// A source of font bytes: a loose file, or an item of the picture library file
// whose remaining length bounds every read.
struct FontSource {
    int handle = -1;
    bool loose = false;
    long remaining = 0; // bytes left of the library item

    // All or nothing: a short read fails, and so does a request that would run past the library
    // item into whatever follows it. The remaining count drops only after a full read.
    bool read(std::span<uint8_t> out) {
        if (!loose && static_cast<long>(out.size()) > remaining) return false;
        long got = far_read_checked(handle, out);
        if (got != static_cast<long>(out.size())) return false;
        if (!loose) remaining -= got;
        return true;
    }
};

// A loose file takes precedence over a library item of the same name. For a library item the
// handle is the shared glibfile, which this source borrows and must not close, and reading starts
// wherever look_glib leaves it.
bool open_font_source(const char* filename, FontSource& src) {
    src.handle = far_open(filename, 0);
    if (src.handle >= 0) {
        src.loose = true;
        return true;
    }
    if (glibfile < 0) return false;
    src.remaining = look_glib(filename);
    if (src.remaining <= 0) return false;
    src.handle = glibfile;
    return true;
}

[[noreturn]] void fnt_load_failed() {
    sysmessage(FATAL, "Error in FNT_LOAD\n");
    pc::exit(1); // sysmessage ends the program; kept for the compiler
}

// Header checks beyond the identifier: the character range must stay within
// the 8-bit codes and the glyph block within 16 bits.
bool header_sizes_fit(const uint8_t* h) {
    // The first character is stored less 32. With h[17] = 0 and h[16] = 224 the range is 32 to
    // 255, and 32 + 224 = 256 just fits; one more glyph would be refused. The glyph block is count
    // times height times row bytes, so 224 glyphs of 16 rows by 2 bytes need 7168. Three
    // byte-sized factors cannot overflow the unsigned product.
    const unsigned first = h[17] + 32u, n = h[16];
    const unsigned glyph_bytes = n * h[20] * h[21];
    return first <= 255 && first + n <= 256 && glyph_bytes <= kMax16;
}

// The three reads follow the order of the file: offsets, widths, glyph data. f.data must already
// have its final size, because that size decides how much is read.
bool read_tables(FontSource& src, font_stru& f) {
    const size_t n = static_cast<size_t>(f.num_chars);
    f.offset_table.resize(2 * n);
    if (!src.read(f.offset_table)) return false;
    f.offset_table_size = static_cast<int>(2 * n);
    // Only the first n widths are replaced; the table keeps its 256 entries and the rest hold the
    // filler from new_fnt.
    if (!src.read(std::span<uint8_t>(f.width_table).first(n))) return false;
    f.width_tab_size = static_cast<int>(n);
    if (!src.read(f.data)) return false;
    f.data_size = static_cast<int>(f.data.size());
    return true;
}

} // namespace

// Builds a font with filler in its tables, sized so that fnt_load can read straight into them.
// Height, row bytes and last character are cut to 8 bits, so a caller has to keep them in range;
// fnt_load does so through header_sizes_fit.
font_ptr new_fnt(unsigned char firstchar, int nchars, int bwidth, int height) {
    if (nchars < 0 || bwidth < 0 || height < 0) {
        sysmessage(NONFATAL, "Error in NEW_FNT\n");
        return nullptr;
    }
    auto f = std::make_unique<font_stru>();
    f->width_table.assign(256, 52);
    f->offset_table.assign(static_cast<size_t>(nchars) * 2, 'O');
    f->data.assign(static_cast<size_t>(nchars) * bwidth * height, 'D');
    f->id_byte = 0xF0;
    std::strcpy(f->font_name, "UNINIT.SET");
    f->height = static_cast<uint8_t>(height);
    f->width = static_cast<uint8_t>(bwidth * 8);
    f->bwidth = static_cast<uint8_t>(bwidth);
    f->baseline = static_cast<uint8_t>(height);
    f->v_gap = 1;
    f->h_gap = 1;
    f->space_size = 5;
    f->proport = 1;
    f->first_char = firstchar;
    f->last_char = static_cast<uint8_t>(firstchar + nchars - 1);
    f->num_chars = nchars;
    f->width_tab_size = 256;
    f->offset_table_size = static_cast<int>(f->offset_table.size());
    f->data_size = static_cast<int>(f->data.size());
    return f;
}

// Does not return null: each failure releases the file handle and then ends the program, so
// callers need no check.
font_ptr fnt_load(const char* filename) {
    FontSource src;
    if (!filename || !open_font_source(filename, src)) fnt_load_failed();
    // Has to run before every fnt_load_failed call, since that call does not come back. The
    // library file stays open for later lookups.
    auto finish = [&] {
        if (src.loose) far_close(src.handle);
    };
    uint8_t header[kHeaderSize];
    if (!src.read(header)) {
        finish();
        fnt_load_failed();
    }
    if (header[0] != 0x10) {
        finish();
        sysmessage(NONFATAL, "Incorrect font header: Terminating\n");
        fnt_load_failed();
    }
    if (!header_sizes_fit(header)) {
        finish();
        fnt_load_failed();
    }
    // Mind the argument order: new_fnt takes row bytes before height, while the header holds
    // height at 20 and row bytes at 21.
    font_ptr f =
        new_fnt(static_cast<unsigned char>(header[17] + 32), header[16], header[21], header[20]);
    if (!f) {
        finish();
        sysmessage(NONFATAL, "Unable to generate new .FNT structure\n");
        fnt_load_failed();
    }
    f->id_byte = header[0];
    f->width = header[19];
    f->baseline = header[15];
    f->h_gap = header[23];
    // The line gap is signed, so a byte of 0xFF means -1 and draws lines one pixel closer
    // together.
    f->v_gap = static_cast<int8_t>(header[24]);
    f->space_size = header[22];
    f->proport = header[18];
    if (!read_tables(src, *f)) {
        finish();
        f.reset();
        fnt_load_failed();
    }
    finish();
    return f;
}

int fnt_kill(font_ptr& font) {
    if (!font) {
        sysmessage(NONFATAL, "Error in FNT_KILL for handle %d\n", glob_fnt_ctrl.handle);
        return -1;
    }
    font.reset();
    return 0;
}

// ---------------------------------------------------------------------------
// Registry

int register_fnt(const char* filename) {
    font_ptr f = fnt_load(filename);
    // A slot is free when it holds no font, whatever its name says, so an ejected slot is reused.
    // With slots 0 to 2 filled and 1 ejected, the next font gets handle 1.
    auto slot = std::find_if(registered_fonts.begin(), registered_fonts.end(),
                             [](const fnt_list_stru& s) { return !s.font; });
    if (slot == registered_fonts.end()) {
        sysmessage(NONFATAL, "REGISTER_FNT: Error.  No room to register Font %s.\n", filename);
        return -1; // the loaded font is freed here
    }
    slot->name = filename;
    slot->named = true;
    slot->font = std::move(f);
    const int handle = static_cast<int>(slot - registered_fonts.begin());
    // The new font becomes current at once, without a set_fnt call. The pointer stays valid when
    // the slot's owner moves, as the font itself is on the heap.
    glob_fnt_ctrl.font = slot->font.get();
    glob_fnt_ctrl.handle = handle;
    ++NUM_FONTS;
    return handle;
}

int fnt_defaults(int handle) {
    return handle == -1 ? -1 : 0;
}

int set_fnt(int newhandle) {
    if (newhandle < 0 || newhandle >= kFontSlots) {
        sysmessage(NONFATAL, "Error.  Handle (=%d) out of range in SET_FONT\n", newhandle);
        return -1;
    }
    // Returns before the slot checks. Ejecting the current font sets the handle to -1, so asking
    // for that font again does reach them.
    if (newhandle == glob_fnt_ctrl.handle) return newhandle;
    fnt_list_stru& slot = registered_fonts[static_cast<size_t>(newhandle)];
    if (!slot.named) {
        sysmessage(NONFATAL, "SET_FNT: Error: Font requested was never loaded\n");
        return -1;
    }
    if (!slot.font) {
        sysmessage(NONFATAL, "SET_FNT: Error.  Font requested was ejected earlier\n");
        return -1;
    }
    glob_fnt_ctrl.font = slot.font.get();
    glob_fnt_ctrl.handle = newhandle;
    fnt_defaults(newhandle);
    return newhandle;
}

int fnt_eject(int handle) {
    if (handle < 0 || handle >= kFontSlots) {
        sysmessage(NONFATAL, "Error.  Handle %d out of range in FNT_EJECT\n", handle);
        return -1;
    }
    fnt_list_stru& slot = registered_fonts[static_cast<size_t>(handle)];
    // Only a font that was there is counted off.
    if (fnt_kill(slot.font) == 0) --NUM_FONTS;
    // The current pointer would dangle once the slot is emptied. With it null, glyphs are skipped
    // and widths are 0 until another font is selected.
    if (handle == glob_fnt_ctrl.handle) {
        glob_fnt_ctrl.handle = -1;
        glob_fnt_ctrl.font = nullptr;
    }
    return -1;
}

void fnt_reset() {
    if (fnt_reset_func) fnt_reset_func();
}

void fnt_shadow_init(int x, int y, int color) {
    // Replaces the shadow list with a single entry; older entries past index 0 stay in the table
    // but fall outside shadow_count. The outline flag is switched on as well.
    glob_fnt_ctrl.shad_table[0] = shad_type{color, x, y};
    glob_fnt_ctrl.shadow_count = 1;
    glob_fnt_ctrl.shad_stat = 1;
    glob_fnt_ctrl.outl_stat = 1;
}

int fnt_width(unsigned char ch) {
    const font_stru* f = glob_fnt_ctrl.font;
    if (!f) return 0;
    // Callers pass the raw text byte. One that has already been translated would be looked up a
    // second time and could give another glyph's width.
    const unsigned char c = xlat_intl_char(ch);
    // Tested before the range, so a space has a width even in a font whose first character comes
    // after it.
    if (c == ' ') return f->space_size;
    if (c < f->first_char || c > f->last_char) return 0;
    // The width table is indexed from the font's first character.
    const size_t at = static_cast<size_t>(c - f->first_char);
    return at < f->width_table.size() ? f->width_table[at] : 0;
}

const uint8_t* fnt_data(unsigned char ch) {
    const font_stru* f = glob_fnt_ctrl.font;
    if (!f) return nullptr;
    const unsigned char c = xlat_intl_char(ch);
    // Glyphs are of equal size, so the position is index times glyph size and the offset table is
    // not needed. A code below the first character wraps to a high index: first 32 and code 10
    // give 234, which in a loaded font lies past the data and yields null.
    const size_t at = static_cast<uint8_t>(c - f->first_char) * size_t{f->bwidth} * f->height;
    return at < f->data.size() ? f->data.data() + at : nullptr;
}

void fnt_newline() {
    // The pen returns to the left margin, which txy and the \l escape set, not to where the string
    // began. Without a font only x changes.
    glob_fnt_ctrl.cpx = glob_fnt_ctrl.lmarg;
    if (const font_stru* f = glob_fnt_ctrl.font) glob_fnt_ctrl.cpy += f->height + f->v_gap;
}

// Switches to video mode 0 before printing, so the graphics screen is lost. The number beside each
// width is the position in the font, not the character code. A null font prints a count of 0.
int dump_font_data(const font_stru* font) {
    vmode(0);
    pc::con_printf("We have a font here \n");
    pc::con_printf("Num Chars: %d\n", font ? font->num_chars : 0);
    const bool each_key = !lib_is_picture();
    if (each_key) get_key();
    for (int i = 0; font && i < font->num_chars; ++i) {
        pc::con_printf("%d %d\n", i, font->width_table[static_cast<size_t>(i)]);
        if (each_key) get_key();
    }
    get_key();
    return 0;
}

// ---------------------------------------------------------------------------
// Code page 850 text bytes to the codes under which the fonts hold the glyphs

namespace {

// Indexed by the text byte less 0x80; lower bytes do not come here.
constexpr std::array<uint8_t, 128> CP850_table = {
    0x86, 0xB7, 0x97, 0x91, 0x93, 0x90, 0x94, 0x96, 0x99, 0x9A, 0x98, 0x9E, 0x9D, 0x9C, 0x83, 0x84,
    0x87, 0x95, 0x85, 0xB1, 0xB3, 0xB0, 0xB6, 0xB5, 0xB9, 0xA3, 0xA7, 0xAA, 0xAC, 0xAB, 0x3F, 0xAD,
    0x8F, 0x9B, 0xAF, 0xB4, 0xB8, 0xA8, 0x3F, 0x3F, 0xBB, 0xD7, 0x3F, 0x3F, 0x3F, 0xBC, 0xC9, 0xCA,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x7F, 0x81, 0x80, 0xD8, 0xC5, 0x3F, 0x3F, 0x3F, 0xAE, 0xCD, 0x3F,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x92, 0x82, 0x3F, 0x3F, 0xC3, 0xC2, 0xC4, 0x3F, 0x3F, 0xCF,
    0x3F, 0xBA, 0x89, 0x8A, 0x88, 0x3F, 0x8B, 0x8D, 0x8E, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x8C, 0x3F,
    0x9F, 0xBF, 0xA1, 0xA0, 0xB2, 0xA2, 0xC1, 0x3F, 0x3F, 0xA4, 0xA6, 0xA5, 0x3F, 0x3F, 0x3F, 0xDC,
    0x3F, 0xD9, 0x3F, 0x3F, 0xD5, 0xD3, 0xDA, 0x3F, 0xBD, 0xDB, 0xD6, 0x3F, 0x3F, 0x3F, 0xD6, 0x3F,
};

} // namespace

unsigned char remap_850_byte(unsigned char ch) {
    return ch < 0x80 ? ch : CP850_table[ch - 0x80];
}
unsigned char xlat_intl_char(unsigned char ch) {
    return remap_850_byte(ch);
}

char* translate_850_string(char* s) {
    // Works in place. No table entry is zero, so the string keeps its length, and null is handed
    // back unchanged. Running it on text that is later drawn would translate that text twice,
    // because drawing translates too.
    for (char* p = s; p && *p; ++p)
        *p = static_cast<char>(remap_850_byte(static_cast<unsigned char>(*p)));
    return s;
}

// ---------------------------------------------------------------------------
// Glyph output and the text escapes

namespace {

// The escape state, kept between calls for the whole run.
struct EscapeState {
    // Open with letter 0 means a backslash was read and its letter is due; open with a letter
    // means a number is being collected.
    bool open = false;
    unsigned char letter = 0; // pending numeric escape letter, 0 none
    bool no_digit = true;
    int16_t number = 0;
    int sign = 0;
    // One saved value per kind, not a stack: a second \c5 style change overwrites what the first
    // one saved.
    int old_color = 0, old_font = 0, old_lmarg = 0, old_x = 0, old_y = 0;
};
EscapeState esc;

bool is_numeric_letter(unsigned char c) {
    switch (c) {
    case 'c':
    case 'p':
    case 'q':
    case 'x':
    case 'y':
        return true;
    case 'f':
    case 'l':
        return !lib_is_picture();
    default:
        return false;
    }
}

int space_size() {
    return glob_fnt_ctrl.font ? glob_fnt_ctrl.font->space_size : 0;
}

// The draw record's entry for a glyph drawn on the screen.
void record_glyph(int x, int y, int color, unsigned char ch) {
    const font_stru* f = glob_fnt_ctrl.font;
    if (!f) return;
    // fnt_width and fnt_data translate the byte themselves and so take it raw, while the last
    // argument is the translated code. The recorded width includes the gap after the glyph.
    drawlog_glyph(x, y, fnt_width(ch) + f->h_gap, f->height, f->width, f->bwidth, fnt_data(ch),
                  glob_fnt_ctrl.handle, color, xlat_intl_char(ch));
}

// Draws one glyph at the pen and moves the pen; a byte outside the font is
// skipped without moving it.
void draw_glyph(unsigned char ch, void* out_clip, bool comma_pause) {
    const font_stru* f = glob_fnt_ctrl.font;
    const unsigned char tr = xlat_intl_char(ch);
    // The range is tested on the translated code, but the renderer below is given the raw byte.
    if (!f || tr < f->first_char || tr > f->last_char) return;
    if (!fnt_disp_ch_func) {
        sysmessage(FATAL, "Font code not initialized.");
        return;
    }
    fnt_disp_ch_func(glob_fnt_ctrl.cpx, glob_fnt_ctrl.cpy, glob_fnt_ctrl.color, ch, 0, out_clip);
    // Must come before the pen moves, as it records where the glyph was drawn. Output into a clip
    // is neither recorded nor slowed down.
    if (drawlog_on && !out_clip)
        record_glyph(glob_fnt_ctrl.cpx, glob_fnt_ctrl.cpy, glob_fnt_ctrl.color, ch);
    if (comma_pause && ch == ',' && !out_clip) delay(20);
    glob_fnt_ctrl.cpx += fnt_width(ch) + f->h_gap;
}

void ordinary_text(unsigned char ch, void* out_clip) {
    switch (ch) {
    case ' ':
        // A space draws nothing and advances by the space size alone, without the gap that follows
        // a glyph.
        glob_fnt_ctrl.cpx += space_size();
        return;
    case '|':
        fnt_newline();
        return;
    case '#':
        // On the screen this is a pause and leaves no mark; into a clip it is drawn as a glyph. A
        // backslash before '#' or '|' draws the character itself, because escape_letter goes
        // straight to draw_glyph.
        if (!out_clip) {
            jdelay(400);
            return;
        }
        break;
    default:
        break;
    }
    draw_glyph(ch, out_clip, true);
}

void record_position(int index, int x, int y) {
    if (index < 0 || index >= kPosEntries) return; // the table has 50 entries
    fnt_pos_table[static_cast<size_t>(index)] = point{x, y};
}

void restore_previous(unsigned char letter) {
    fnt_ctrl_stru& g = glob_fnt_ctrl;
    switch (letter) {
    case 'c':
        g.color = esc.old_color;
        break;
    case 'f':
        set_fnt(esc.old_font);
        break;
    case 'l':
        g.lmarg = esc.old_lmarg;
        break;
    case 'x':
        g.cpx = esc.old_x;
        if (drawlog_on) drawlog_text_start();
        break;
    case 'y':
        g.cpy = esc.old_y;
        if (drawlog_on) drawlog_text_start();
        break;
    case 'p':
    case 'q':
        fnt_pos_table.fill(point{g.cpx, g.cpy});
        break;
    default:
        break;
    }
}

int apply_value(int old) {
    // A sign makes the number relative: from colour 7, \c+3 gives 10, \c-3 gives 4 and \c3 gives
    // 3. A negative absolute value therefore cannot be written.
    return esc.sign ? old + esc.sign * esc.number : esc.number;
}

void set_value(unsigned char letter) {
    fnt_ctrl_stru& g = glob_fnt_ctrl;
    switch (letter) {
    case 'c':
        // The assignment inside the call saves the current value for restore_previous before the
        // new one replaces it; the other letters do the same.
        g.color = apply_value(esc.old_color = g.color);
        break;
    case 'f':
        set_fnt(apply_value(esc.old_font = g.handle));
        // In a font that is not proportional a space takes a full cell: width 8 and gap 1 give 9.
        // This changes the registered font itself, so it stays in force after the escape.
        if (g.font && g.font->proport != 1)
            g.font->space_size = static_cast<uint8_t>(g.font->width + g.font->h_gap);
        break;
    case 'l':
        g.lmarg = apply_value(esc.old_lmarg = g.lmarg);
        break;
    case 'x':
        g.cpx = apply_value(esc.old_x = g.cpx);
        // The pen has jumped, so the draw record starts a new run of text; y does likewise.
        if (drawlog_on) drawlog_text_start();
        break;
    case 'y':
        g.cpy = apply_value(esc.old_y = g.cpy);
        if (drawlog_on) drawlog_text_start();
        break;
    case 'p':
        record_position(esc.number, g.cpx, g.cpy);
        break;
    case 'q':
        // Stores the bottom edge of the line, where p stores the top.
        record_position(esc.number, g.cpx, g.cpy + (g.font ? g.font->height : 0));
        break;
    default:
        break;
    }
}

void end_numeric_escape() {
    const unsigned char letter = esc.letter;
    const bool no_digit = esc.no_digit;
    if (no_digit)
        restore_previous(letter);
    else
        set_value(letter);
    // Cleared only after the value is applied, since apply_value reads the sign. The number may
    // stay, as the next first digit zeroes it, and the saved values must stay for later restores.
    esc.open = false;
    esc.letter = 0;
    esc.no_digit = true;
    esc.sign = 0;
}

void escape_letter(unsigned char ch, void* out_clip) {
    fnt_ctrl_stru& g = glob_fnt_ctrl;
    // Closed up front, so each letter ends the escape unless it takes a number and reopens it
    // below.
    esc.open = false;
    switch (ch) {
    case 'b':
        g.cpx -= space_size();
        return;
    case 'd':
        make_sound(131, 1);
        return;
    case 'n':
        fnt_newline();
        // Steps back one space so that a space written after the letter lands on the margin: with
        // margin 20 and space size 5 the pen goes to 15, and the space brings it to 20. \r does
        // the same on the current line.
        g.cpx -= space_size();
        return;
    case 'r':
        g.cpx = g.lmarg - space_size();
        return;
    default:
        break;
    }
    if (is_numeric_letter(ch)) {
        esc.open = true;
        esc.letter = ch;
        esc.no_digit = true;
        esc.sign = 0;
        return;
    }
    draw_glyph(ch, out_clip, false);
}

// One byte of an open numeric escape; false when the byte ended it.
bool numeric_byte(unsigned char ch) {
    if (ch >= '0' && ch <= '9') {
        if (esc.no_digit) esc.number = 0;
        esc.no_digit = false;
        // Kept to 16 bits, so 40000 wraps to -25536.
        esc.number = static_cast<int16_t>(esc.number * 10 + (ch - '0'));
        return true;
    }
    // Signs count only before the first digit, and the last one wins. After a digit a sign ends
    // the escape and is drawn: \x10- moves to 10 and then draws a minus.
    if ((ch == '+' || ch == '-') && esc.no_digit) {
        esc.sign = ch == '+' ? 1 : -1;
        return true;
    }
    end_numeric_escape();
    return false;
}

} // namespace

void fnt_escape_clear() {
    esc = EscapeState{};
}

int fnt_clip_outch(unsigned char ch, void* out_clip) {
    // A number takes effect only when the byte after it arrives. A string ending in \c5 leaves the
    // colour pending, and the first byte of the next string completes it; fnt_escape_clear drops
    // such a leftover.
    if (!esc.open) {
        if (ch == '\\') {
            esc.open = true;
            esc.letter = 0;
            return 0;
        }
        ordinary_text(ch, out_clip);
        return 0;
    }
    if (esc.letter == 0) {
        escape_letter(ch, out_clip);
        return 0;
    }
    if (numeric_byte(ch)) return 0;
    // The byte that ended the escape: a backslash is swallowed, anything else
    // is ordinary text.
    if (ch != '\\') ordinary_text(ch, out_clip);
    return 0;
}

int fnt_outch(unsigned char ch) {
    return fnt_clip_outch(ch, nullptr);
}

int fnt_disp_ch(int x, int y, int color, unsigned char ch, int options) {
    if (!fnt_disp_ch_func) {
        sysmessage(FATAL, "Font code not initialized.");
        return 0;
    }
    // Draws one glyph at a given place. The pen does not move, and escapes, '|' and '#' have no
    // special meaning here.
    const int r = fnt_disp_ch_func(x, y, color, ch, options, nullptr);
    if (drawlog_on) {
        drawlog_text_start();
        record_glyph(x, y, color, ch);
    }
    return r;
}

int fnt_clip_disp_str(int x, int y, int color, const char* s, unsigned int options,
                      void* out_clip) {
    // This option value refuses the call before pen or colour is touched. Other values have no
    // effect on the drawing here.
    if (options == 0xDEAD) return -1;
    // The left margin is left alone, so a '|' in the string returns to an earlier margin; txy is
    // the call that also sets it.
    glob_fnt_ctrl.cpx = x;
    glob_fnt_ctrl.cpy = y;
    glob_fnt_ctrl.color = color;
    if (drawlog_on) drawlog_text_start();
    for (const char* p = s; p && *p; ++p) fnt_clip_outch(static_cast<unsigned char>(*p), out_clip);
    return 0;
}

int fnt_disp_str(int x, int y, int color, const char* s, unsigned int options) {
    return fnt_clip_disp_str(x, y, color, s, options, nullptr);
}

int fnt_outstr(const char* s) {
    fnt_disp_str(glob_fnt_ctrl.cpx, glob_fnt_ctrl.cpy, glob_fnt_ctrl.color, s,
                 static_cast<unsigned int>(glob_fnt_ctrl.options));
    return 0;
}

int txy(int x, int y, const char* str) {
    glob_fnt_ctrl.cpx = x;
    glob_fnt_ctrl.cpy = y;
    // Makes x the margin, so lines after a '|' start under the first one.
    glob_fnt_ctrl.lmarg = x;
    return fnt_outstr(str);
}

// ---------------------------------------------------------------------------
// Measurement

const char* fnt_skip_escape(const char* s, unsigned char* ch) {
    // ch receives the byte to measure, or 0 for an escape that draws nothing; it may be null. The
    // result points past what was read, so s must not already be at the terminator.
    auto put = [ch](unsigned char c) {
        if (ch) *ch = c;
    };
    if (*s != '\\') {
        put(static_cast<unsigned char>(*s));
        return s + 1;
    }
    const unsigned char letter = static_cast<unsigned char>(s[1]);
    // A lone backslash at the end: step onto the terminator, not over it, so the caller's loop
    // stops.
    if (letter == 0) {
        put(0);
        return s + 1;
    }
    if (letter == 'b' || letter == 'd' || letter == 'n' || letter == 'r') {
        put(0);
        return s + 2;
    }
    const bool numeric = letter == 'c' || letter == 'l' || letter == 'p' || letter == 'q' ||
                         letter == 'x' || letter == 'y' || (letter == 'f' && !lib_is_picture());
    if (!numeric) {
        put(letter);
        return s + 2;
    }
    put(0);
    // As drawing reads it: signs before the first digit, then digits; the first
    // other byte ends the escape, a backslash there being part of it.
    const char* p = s + 2;
    bool digit = false;
    for (;; ++p) {
        if (*p >= '0' && *p <= '9')
            digit = true;
        else if (!((*p == '+' || *p == '-') && !digit))
            break;
    }
    // Both \x120\A and \x120A therefore leave the result pointing at the A.
    if (*p == '\\') ++p;
    return p;
}

int fnt_str_len(const char* s) {
    const font_stru* f = glob_fnt_ctrl.font;
    if (!f || !s) return 0;
    int len = 0;
    // The gap after the last glyph is included, so three glyphs of width 5 with gap 1 measure 18.
    // Escapes add nothing, even those that move the pen.
    while (*s) {
        unsigned char c = 0;
        s = fnt_skip_escape(s, &c);
        if (c == ' ')
            len += fnt_width(c) + (lib_is_picture() ? 0 : f->h_gap);
        else if (c != 0)
            len += fnt_width(c) + f->h_gap;
    }
    return len;
}

int whitespace(char ch) {
    // The terminator counts too, so the end of a string also ends a word; tabs and line breaks do
    // not count.
    return ch == 0 || ch == ' ' ? 1 : 0;
}

int fnt_clip_cnt_disp_str(int l, int r, int y, int color, const char* s, unsigned int opts,
                          void* out_clip) {
    // For 0 to 639 the centre is 319, and a text 100 wide starts at 319 - 50 = 269. Text wider
    // than the span starts left of l. The start is returned so the caller can tell where the text
    // went.
    const int centre = l + (r - l) / 2;
    const int start = centre - fnt_str_len(s) / 2;
    glob_fnt_ctrl.cpx = start;
    glob_fnt_ctrl.cpy = y;
    glob_fnt_ctrl.color = color;
    glob_fnt_ctrl.options = static_cast<int>(opts);
    if (drawlog_on) drawlog_text_start();
    for (const char* p = s; p && *p; ++p) fnt_clip_outch(static_cast<unsigned char>(*p), out_clip);
    return start;
}

int fnt_cnt_disp_str(int l, int r, int y, int color, const char* s, unsigned int opts) {
    return fnt_clip_cnt_disp_str(l, r, y, color, s, opts, nullptr);
}

int tcy(int y, const char* str) {
    return fnt_cnt_disp_str(0, 639, y, glob_fnt_ctrl.color, str,
                            static_cast<unsigned int>(glob_fnt_ctrl.options));
}

int fnt_rj_disp_str(int x, int y, int color, const char* str, unsigned int options) {
    // x is the right edge: a text measuring 100 with x = 600 starts at 500. As the measure
    // includes the final gap, the last glyph stops that far short of x.
    return fnt_disp_str(x - fnt_str_len(str), y, color, str, options);
}
