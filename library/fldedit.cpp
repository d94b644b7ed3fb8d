/*
 * Runs a data-entry form: turns variables into text, lets the user edit it, writes it back and
 * works out which field comes next. do_field_set loops over a set that ends at a field with len
 * -1. For each visit edit_field fills a text buffer, edit_line edits a copy of it, and buf_to_var
 * stores the result only if it differs. Keys come from fldedit_get_key, which in graphics modes
 * also blinks the cursor and polls the mouse. A click on a field travels as KEY_ESC plus the
 * shared Mouse_new_field and Mouse_new_char. lib_is_picture() selects between two sets of rules
 * throughout.
 */
#include "fldedit.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commas.h"
#include "fld_draw.h"
#include "fnt_func.h"
#include "getkey.h"
#include "lib_strings.h"
#include "mouse.h"
#include "pc/pc.h"
#include "sounds.h"
#include "validkey.h"
#include "variant.h"
#include "vmode.h"

int insert_on = 1;
int WANT_CHECK_VALID_TPS = 1;
int WANT_CURSOR_AT_END = 0;
// Null means get_key() is used; a function set here supplies the key instead, though the graphics
// wait still ends on chk_key().
int (*Override_Get_Key)() = nullptr;
int (*Fldedit_Extra_Mouse_Check)() = nullptr;
mouse_struct Mouse{};
// Field hit by a click, or -1 when none is pending. While it is set, get_new_fieldnum goes there
// whatever the key, so whoever has used the click must put it back to -1.
int Mouse_new_field = -1;
// Character hit within that field, or -1. It outlives Mouse_new_field, because the next edit_line
// call takes the start position of the cursor from it.
int Mouse_new_char = -1;
// Tells a KEY_ESC made by a click (1) from one typed on the keyboard (0). It is set only outside
// the picture library and cleared at the start of each key wait.
int Field_Click_Mouse = 0;
int dogloss = 1;

namespace {

constexpr int kMaxWidth = 99;

// The message goes through "%s", so a percent sign in it is not taken for a format.
[[noreturn]] void fatal(const std::string& msg) {
    pc::con_printf("%s", msg.c_str());
    pc::exit(255);
}

[[noreturn]] void bad_type(fld_type t, const char* fn) {
    fatal("Bad/unknown type " + std::to_string(fe_type_number(t)) + " passed to " + fn + "()\n");
}

bool is_string(fld_type t) {
    return t == FE_STR || t == FE_CENTER_STR;
}

bool is_decimal(fld_type t) {
    return t == FE_FLOAT || t == FE_PERCENT || t == FE_DOLLAR || t == FE_DOUBLE;
}

bool known_type(fld_type t) {
    return t >= FE_STR && t <= (lib_is_picture() ? FE_PERCENT : FE_DOUBLE);
}

// Whether commas belong in the field's text.
bool wants_commas(const field* f) {
    // Numbers carry commas by default and strings do not; the option turns both around.
    const bool reverse = (f->options & FLD_REVERSE_COMMAS) != 0;
    return is_string(f->type) ? reverse : !reverse;
}

// Commas into `text` in place, as insert_commas(text, text, n) does.
void add_commas(std::string& text, int n) {
    std::vector<char> out(text.size() + static_cast<size_t>(n > 0 ? n : 0) + 2, '\0');
    insert_commas(out.data(), text.c_str(), n);
    text = out.data();
}

// The text of the variable, at least w characters wide, with numbers aligned right. A value too
// wide for the field makes the text longer than w; var_to_buf cuts it.
std::string value_text(field* f, int w) {
    const int prec = f->float_precision;
    switch (f->type) {
    case FE_STR:
    case FE_CENTER_STR: {
        std::vector<char> s(static_cast<size_t>(w) + 1, '\0');
        strcpy_safe(s.data(), static_cast<const char*>(f->address), w + 1);
        return s.data();
    }
    case FE_LONG:
        return pc::format("%*ld", w, static_cast<long>(*static_cast<int32_t*>(f->address)));
    case FE_WORD:
        return pc::format("%*d", w, *static_cast<int16_t*>(f->address));
    case FE_BYTE:
        return pc::format("%*d", w, *static_cast<uint8_t*>(f->address));
    case FE_FLOAT:
        return pc::format("%*.*f", w, prec, static_cast<double>(*static_cast<float*>(f->address)));
    case FE_DOUBLE:
        return pc::format("%*.*f", w, prec, *static_cast<double*>(f->address));
    case FE_DOLLAR:
        return pc::format("$%*.*f", w - 1, prec,
                          static_cast<double>(*static_cast<float*>(f->address)));
    // The variable holds a fraction: 0.25 with w 6 and precision 1 gives " 25.0%", five characters
    // for the number and one for the sign. store_number divides by 100 again.
    case FE_PERCENT:
        return pc::format("%*.*f%%", w - 1, prec,
                          static_cast<double>(*static_cast<float*>(f->address)) * 100.0);
    }
    return {};
}

// Saturating decimal conversion to [lo, hi].
long parse_clamped(const char* s, long lo, long hi) {
    const long v = std::strtol(s, nullptr, 10);
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

double parse_double(const char* s) {
    return std::strtod(s, nullptr);
}

// The width the editor works with, kept to 1..99 so that the cursor has at least one position to
// stand on.
int field_len(const field* f) {
    return f->len < 1 ? 1 : (f->len > kMaxWidth ? kMaxWidth : f->len);
}

} // namespace

void set_fldedit_override_get_key(int (*fn)()) {
    Override_Get_Key = fn;
}
void set_fldedit_extra_mouse_check(int (*fn)()) {
    Fldedit_Extra_Mouse_Check = fn;
}

// Callers of the picture library count the types one lower than fld_type does; fe_type_of_number
// is the inverse.
int fe_type_number(fld_type t) {
    return lib_is_picture() ? static_cast<int>(t) - 1 : static_cast<int>(t);
}

fld_type fe_type_of_number(int n) {
    return static_cast<fld_type>(lib_is_picture() ? n + 1 : n);
}

int fld_count(const field* set) {
    int n = 0;
    while (set != nullptr && set[n].len != -1) ++n;
    return n;
}

// Keeps the low 16 bits as a signed value, so it wraps where parse_clamped saturates: "40000"
// gives -25536.
int fe_atoi(const char* s) {
    return static_cast<int16_t>(static_cast<uint16_t>(std::strtol(s, nullptr, 10) & 0xFFFF));
}

// Writes at most w characters and a terminator, so buf needs len + 1 bytes (100 at most). Text
// that is too long loses its right end. An unknown type ends the program.
void var_to_buf(field* fld, char* buf) {
    if (!known_type(fld->type)) bad_type(fld->type, "var_to_buf");
    const int w = fld->len > kMaxWidth ? kMaxWidth : (fld->len < 0 ? 0 : fld->len);
    std::string text = value_text(fld, w);
    if (wants_commas(fld)) {
        // The dollar sign is taken off first, so that insert_commas sees only the number, and then
        // put back in front.
        if (fld->type == FE_DOLLAR && !text.empty()) {
            std::string rest = text.substr(1);
            add_commas(rest, w);
            text = "$" + rest;
        } else {
            add_commas(text, w + 1);
        }
    }
    const size_t n = text.size() < static_cast<size_t>(w) ? text.size() : static_cast<size_t>(w);
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
}

namespace {

// The variable must have room for len + 1 bytes, the terminator included.
void store_string(field* fld, const char* buf) {
    const int size = fld->len + 1;
    // Room for the centring, which works in place on the copy.
    std::vector<char> t(std::strlen(buf) + static_cast<size_t>(size > 0 ? size : 0) + 1, '\0');
    std::memcpy(t.data(), buf, std::strlen(buf));
    if (fld->type == FE_CENTER_STR)
        strcpy_cnt(static_cast<char*>(fld->address), t.data(), size);
    else
        strcpy_safe(static_cast<char*>(fld->address), t.data(), size);
}

void store_number(field* fld, const char* s) {
    switch (fld->type) {
    case FE_LONG:
        *static_cast<int32_t*>(fld->address) =
            static_cast<int32_t>(parse_clamped(s, INT32_MIN, INT32_MAX));
        break;
    case FE_WORD:
        *static_cast<int16_t*>(fld->address) =
            static_cast<int16_t>(parse_clamped(s, INT16_MIN, INT16_MAX));
        break;
    case FE_BYTE:
        *static_cast<uint8_t*>(fld->address) = static_cast<uint8_t>(parse_clamped(s, 0, 255));
        break;
    case FE_FLOAT:
        *static_cast<float*>(fld->address) = static_cast<float>(parse_double(s));
        break;
    case FE_DOUBLE:
        *static_cast<double*>(fld->address) = parse_double(s);
        break;
    // The conversion would stop at a dollar sign and give 0, so signs and blanks in front are
    // skipped. The test for the terminator has to come first, because strchr also finds '\0'.
    case FE_DOLLAR:
        while (*s != '\0' && std::strchr("$ \t\n\v\f\r", *s) != nullptr) ++s;
        *static_cast<float*>(fld->address) = static_cast<float>(parse_double(s));
        break;
    // The conversion stops at the percent sign, so "25.0%" is read as 25.0 and stored as 0.25.
    case FE_PERCENT:
        *static_cast<float*>(fld->address) = static_cast<float>(parse_double(s) / 100.0);
        break;
    default:
        break;
    }
}

} // namespace

void buf_to_var(field* fld, const char* buf) {
    if (!known_type(fld->type)) bad_type(fld->type, "buf_to_var");
    if (is_string(fld->type)) {
        store_string(fld, buf);
        return;
    }
    // Conversion ends at the first comma ("1,234" would give 1), so commas are stripped before it.
    // With FLD_REVERSE_COMMAS set, a number is shown without them and its text is copied as it is.
    std::vector<char> num(std::strlen(buf) + 1, '\0');
    if ((fld->options & FLD_REVERSE_COMMAS) != 0)
        std::memcpy(num.data(), buf, std::strlen(buf));
    else
        strip_commas(num.data(), buf);
    store_number(fld, num.data());
}

// Looks for the field under the mouse and leaves field and character in the Mouse_new_ globals.
// Returns 1 on a hit, 0 when no field is hit or the current field's exit function refuses the
// move. Where boxes overlap, the first field in the set wins.
int mouse_in_fieldset(field* set, int fieldnum, char* buf) {
    const bool text = vmode_ask() == 0;
    const font_stru* f = glob_fnt_ctrl.font;
    // Width of one character in the units of col: 1 for text cells, the font's width plus gap for
    // pixels.
    const int cw = text || f == nullptr ? 1 : f->width + f->h_gap;
    const int fh = f ? f->height : 0;
    int k = -1;
    for (int i = 0; set[i].len != -1; ++i) {
        const field& fi = set[i];
        if ((fi.options & FLD_NO_MOUSE) != 0) continue;
        if (mouse_in_box(fi.col, fi.row, fi.col + fi.len * cw, fi.row + fh + 1, &Mouse)) {
            k = i;
            break;
        }
    }
    if (k < 0) {
        Mouse_new_char = Mouse_new_field = -1;
        return 0;
    }
    // Outside the picture library the field being left is asked first, with key 0 and the clicked
    // field as destination. The callback may have selected another font, so the font of the set is
    // selected again.
    if (!lib_is_picture()) {
        field& cur = set[fieldnum];
        if (cur.exit_func != nullptr) {
            const int ok = cur.exit_func(buf, fieldnum, k, 0);
            fldedit_set_fnt(set[0].font_num);
            if (ok == 0) return 0;
        }
    }
    Mouse_new_field = k;
    // Cell under the click, kept within the field: with col 40 and 8 pixels a character, a click
    // at x 67 gives (67 - 40) / 8 = 3.
    int c = (Mouse.x - set[k].col) / cw;
    if (c > set[k].len - 1) c = set[k].len - 1;
    if (c < 0) c = 0;
    Mouse_new_char = c;
    return 1;
}

// ---- Moves between fields ----

namespace {

bool same_row(const field& a, const field& b) {
    return a.row == b.row;
}
bool same_col(const field& a, const field& b) {
    return a.col == b.col;
}

// The automatic destination along a row (by col) or a column (by row):
// the nearest field on the `forward` side, else the far end on the other.
int nearest(field* set, int n, bool by_col, bool forward) {
    const field& me = set[n];
    const auto pos = [&](const field& f) { return by_col ? f.col : f.row; };
    const auto line = [&](const field& f) { return by_col ? same_row(f, me) : same_col(f, me); };
    // `best` is the closest field beyond this one, `wrap` the first one at the opposite end. With
    // fields at columns 10, 30 and 50 in a row, Right from 30 gives 50, and Right from 50 finds no
    // `best` and wraps to 10. The field itself counts for `wrap`, so one alone on its line yields
    // itself and the result is never -1.
    int best = -1, wrap = -1;
    for (int i = 0; set[i].len != -1; ++i) {
        const field& f = set[i];
        if (!line(f)) continue;
        const int p = pos(f), m = pos(me);
        if (forward ? p > m : p < m) {
            if (best < 0 || (forward ? p < pos(set[best]) : p > pos(set[best]))) best = i;
        }
        if (wrap < 0 || (forward ? p < pos(set[wrap]) : p > pos(set[wrap]))) wrap = i;
    }
    return best >= 0 ? best : wrap;
}

} // namespace

int move_right(field* set, int n) {
    const int d = set[n].rt_arrow_dest;
    if (d != FLD_AUTO) return d;
    // In a string field the arrows walk through the text; in a number field they go to the
    // neighbouring field. arrow() makes the same distinction while the line is being edited, so
    // the two must agree.
    return is_string(set[n].type) ? FLD_WITHIN : nearest(set, n, true, true);
}

int move_left(field* set, int n) {
    const int d = set[n].left_arrow_dest;
    if (d != FLD_AUTO) return d;
    return is_string(set[n].type) ? FLD_WITHIN : nearest(set, n, true, false);
}

int move_up(field* set, int n) {
    const int d = set[n].up_arrow_dest;
    return d != FLD_AUTO ? d : nearest(set, n, false, false);
}

int move_down(field* set, int n) {
    const int d = set[n].down_arrow_dest;
    return d != FLD_AUTO ? d : nearest(set, n, false, true);
}

int move_tab(field* set, int n) {
    const int d = set[n].tab_dest;
    if (d != FLD_AUTO) return d;
    return n + 1 < fld_count(set) ? n + 1 : 0;
}

int move_backtab(field* set, int n) {
    const int d = set[n].backtab_dest;
    if (d != FLD_AUTO) return d;
    return n > 0 ? n - 1 : fld_count(set) - 1;
}

int move_cr(field* set, int n) {
    const int d = set[n].cr_dest;
    if (d != FLD_AUTO) return d;
    // The last field has no successor, so Enter there leaves the set. The test also keeps n + 1
    // below a valid field number.
    if (n + 1 >= fld_count(set)) return FLD_LEAVE;
    // Where Tab leads to a field or out of the set; where Tab goes nowhere
    // (refused or within the field), to the next field.
    const int t = move_tab(set, n);
    return t >= 0 || t == FLD_LEAVE ? t : n + 1;
}

int get_new_fieldnum(field* set, int fieldnum, int key) {
    // A pending click comes before the key, since the key that goes with it is only the KEY_ESC
    // that mouse_key made up.
    if (Mouse_new_field != -1) return Mouse_new_field;
    switch (key) {
    case KEY_TAB:
        return move_tab(set, fieldnum);
    case KEY_ENTER:
        return move_cr(set, fieldnum);
    case KEY_LEFT:
        return move_left(set, fieldnum);
    case KEY_RIGHT:
        return move_right(set, fieldnum);
    case KEY_UP:
        return move_up(set, fieldnum);
    case KEY_DOWN:
        return move_down(set, fieldnum);
    case KEY_SHIFT_TAB:
        return move_backtab(set, fieldnum);
    // Any other key that ended the edit also ends the set, and do_field_set returns it to its
    // caller.
    default:
        return FLD_LEAVE;
    }
}

// ---- The key wait ----

namespace {

struct cursor_box {
    int x, y, w, h;
};

cursor_box graphics_cursor(int insert) {
    const font_stru* f = glob_fnt_ctrl.font;
    const int fh = f ? f->height : 0;
    // Insert mode shows a bar 2 pixels high near the foot of the character, overwrite mode a block
    // of half its height. For a 14-pixel font the bar starts at 9, and the block covers 7 rows
    // from 4.
    if (insert) return {Cursorx, Cursory + fh - 5, Cursor_width, 2};
    return {Cursorx, Cursory + fh / 2 - 3, Cursor_width, fh / 2};
}

// The cursor is painted over the character, so after the box is filled with the background the
// character has to be drawn again.
void erase_cursor(const cursor_box& b, char c, int attr, int background) {
    draw_filled_box(b.x, b.y, b.w, b.h, background);
    if (glob_fnt_ctrl.font != nullptr)
        fnt_disp_ch(Cursorx, Cursory, attr, static_cast<unsigned char>(c), 0);
}

// One mouse poll of the key wait: a key code, or 0.
int mouse_key(field* set, int fieldnum, char* buf) {
    // A callback replaces the whole built-in poll. Its nonzero result can still be overridden by
    // tp_is_valid while a button is down.
    if (Fldedit_Extra_Mouse_Check != nullptr) {
        int k = Fldedit_Extra_Mouse_Check();
        if (k != 0 && WANT_CHECK_VALID_TPS && get_mouse_status(&Mouse)) {
            const int tp = tp_is_valid(Mouse.x, Mouse.y);
            if (tp != 0) k = tp;
        }
        return k;
    }
    // A press acts once: held down, it gives nothing more until released.
    const int down = get_mouse_status(&Mouse);
    if (pd_press_taken(down) || down == 0) return 0;
    // A field hit is reported as KEY_ESC so that it ends the wait like a key; esc_key then tells
    // it from a real Esc. The press is marked as taken only on a hit, so one that hits nothing is
    // tested again at the next poll.
    if (mouse_in_fieldset(set, fieldnum, buf)) {
        if (!lib_is_picture()) Field_Click_Mouse = 1;
        pd_take_press();
        return KEY_ESC;
    }
    const int tp = WANT_CHECK_VALID_TPS ? tp_is_valid(Mouse.x, Mouse.y) : 0;
    if (tp != 0) pd_take_press();
    return tp;
}

} // namespace

int fldedit_get_key(int insert, int /*row*/, int /*col*/, char c, int attr, int background,
                    field* set, int fieldnum, char* buf) {
    Field_Click_Mouse = 0;
    int key = 0;
    // Only the graphics modes need this loop, which draws the blinking cursor by hand. In text
    // mode the function goes straight to the blocking key read and does not poll the mouse.
    if (vmode_ask() != 0) {
        const int period = lib_is_picture() ? 3 : 6;
        const cursor_box box = graphics_cursor(insert);
        bool shown = false;
        int32_t since = pc::clock();
        while (key == 0 && !chk_key()) {
            if (pc::clock() - since >= period) {
                if (shown)
                    erase_cursor(box, c, attr, background);
                else
                    draw_filled_box(box.x, box.y, box.w, box.h, attr);
                shown = !shown;
                since = pc::clock();
            }
            key = mouse_key(set, fieldnum, buf);
        }
        // The wait can end while the cursor is painted, so it is removed before the caller redraws
        // the text.
        if (shown) erase_cursor(box, c, attr, background);
    }
    // Zero means that a key is waiting on the keyboard rather than a result from the mouse.
    if (key == 0) key = Override_Get_Key ? Override_Get_Key() : get_key();
    return key;
}

// ---- The line editor ----

namespace {

// State of one edit_line call. `t` never grows beyond `len`, and `cur` stays within 0..len - 1;
// the text may be shorter than the cursor position, in which case pad_to fills the space between
// with blanks.
struct line_ed {
    field* set;
    int n;
    field& f;
    int len;
    std::string t; // the working text, at most len characters
    int cur = 0;
    bool decimal;
    // Taken from print == 0, not from the type. Such a field accepts digits and, where its type
    // and options allow them, a point or a comma.
    bool numeric;

    void draw(int from, int to) const {
        if (to > len - 1) to = len - 1;
        // An empty range still has to place the cursor.
        if (from > to) {
            fldedit_put_cursor(f.row, f.col, t.c_str(), cur);
            return;
        }
        fld_draw(f.row, f.col, t.c_str(), from, to, cur, f.highlight_attr, f.normal_attr);
    }
    int text_end() const { return static_cast<int>(t.size()); }
    void pad_to(int p) {
        if (text_end() < p) t.append(static_cast<size_t>(p - text_end()), ' ');
    }
    void place() const { fldedit_put_cursor(f.row, f.col, t.c_str(), cur); }
    char under() const { return cur < text_end() ? t[static_cast<size_t>(cur)] : ' '; }
    void erase_at(int p) {
        if (p < text_end()) t.erase(static_cast<size_t>(p), 1);
    }
};

void beep1() {
    make_sound(128, 1);
}

// Digits of the number the text begins with (after blanks and a sign),
// leading zeros left out.
int leading_digits(const std::string& t) {
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    while (i < t.size() && t[i] == '0') ++i;
    int n = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) ++n;
    return n;
}

int count_points(const std::string& t) {
    int n = 0;
    for (char c : t) n += c == '.';
    return n;
}

// Whether the number at the start of the text reaches 10^(len - decimals - 1),
// told by its count of digits so that no power is ever computed.
bool over_digit_limit(const line_ed& e) {
    // With len 8 and precision 2 the limit is 5: "12345" passes, and "123456" is over it.
    const int limit = e.len - e.f.float_precision - 1;
    return leading_digits(e.t) > (limit > 0 ? limit : 0);
}

bool typable(const line_ed& e, int k) {
    if (k >= '0' && k <= '9') return true;
    if (e.f.print != 0) return true;
    if (k == '.' && e.decimal) return true;
    return k == ',' && wants_commas(&e.f);
}

void type_key(line_ed& e, int k) {
    // Kept so that a refused second point can be undone completely. Nothing is drawn before that
    // check, so the screen still matches this text.
    const std::string before = e.t;
    // The first key typed at the start of a number field replaces the old value instead of being
    // put in front of it.
    const bool cleared = e.numeric && e.cur == 0;
    if (cleared) e.t.clear();
    const char ch = static_cast<char>(k & 0xFF);
    // The field is full and the cursor cannot go further, so the key replaces the last character,
    // with a beep.
    if (e.text_end() >= e.len && e.cur == e.len - 1) {
        beep1();
        e.t[static_cast<size_t>(e.cur)] = ch;
    } else if (insert_on) {
        e.pad_to(e.cur);
        e.t.insert(static_cast<size_t>(e.cur), 1, ch);
        // Inserting into a full field pushes its last character out.
        if (e.text_end() > e.len) e.t.resize(static_cast<size_t>(e.len));
    } else {
        e.pad_to(e.cur + 1);
        e.t[static_cast<size_t>(e.cur)] = ch;
    }
    bool beeped = false;
    // A digit too many becomes the decimal point: with a limit of 5, typing 6 after "12345" gives
    // "12345.". If the text already has a point, this makes a second one, and the check below
    // restores the old text.
    if (e.decimal && e.numeric && over_digit_limit(e)) {
        beep1();
        beeped = true;
        e.t[static_cast<size_t>(e.cur)] = '.';
    }
    if (e.decimal && count_points(e.t) > 1) {
        // A second decimal point: refused.
        if (!beeped) beep1();
        e.t = before;
        return;
    }
    if (cleared)
        e.draw(e.cur, e.len - 1);
    else if (insert_on)
        e.draw(e.cur, e.text_end());
    else
        e.draw(e.cur, e.cur);
    if (e.cur < e.len - 1) ++e.cur;
    e.place();
}

// Goes back over blanks and then to the start of the word: in "ab cd" position 4 goes to 3, and 3
// goes to 0. Positions past the end of the text count as blanks.
void word_left(line_ed& e) {
    if (e.cur == 0) return;
    int p = e.cur - 1;
    const auto blank = [&](int i) {
        return i >= e.text_end() || e.t[static_cast<size_t>(i)] == ' ';
    };
    while (p > 0 && blank(p)) --p;
    while (p > 0 && !blank(p - 1)) --p;
    e.cur = p;
}

void word_right(line_ed& e) {
    int p = e.cur;
    const int end = e.text_end();
    while (p < end && e.t[static_cast<size_t>(p)] != ' ') ++p;
    while (p < end && e.t[static_cast<size_t>(p)] == ' ') ++p;
    // With no further word the cursor stops on the last character of the text.
    if (p >= end) p = end > 0 ? end - 1 : 0;
    if (p > e.len - 1) p = e.len - 1;
    e.cur = p;
}

enum class Outcome { go_on, end };

// Left, Right and Space by their destination codes.
Outcome arrow(line_ed& e, int dest, bool right) {
    if (dest == FLD_REFUSED) return Outcome::go_on;
    // A destination outside the field ends the edit here; get_new_fieldnum then works out where
    // the key leads.
    if (dest != FLD_WITHIN && !(dest == FLD_AUTO && is_string(e.f.type))) return Outcome::end;
    if (!right) {
        if (e.cur > 0) --e.cur;
    } else if (e.cur < e.len - 1) {
        // Right may go beyond the text, which grows by blanks as it does. edit_line removes
        // trailing blanks at the end, so they do not count as a change.
        if (e.cur >= e.text_end()) {
            e.pad_to(e.cur);
            e.t.push_back(' ');
        }
        ++e.cur;
    }
    e.place();
    return Outcome::go_on;
}

int dest_of(const field& f, int key) {
    switch (key) {
    case KEY_UP:
        return f.up_arrow_dest;
    case KEY_DOWN:
        return f.down_arrow_dest;
    case KEY_TAB:
        return f.tab_dest;
    case KEY_SHIFT_TAB:
        return f.backtab_dest;
    default:
        return f.cr_dest;
    }
}

// The cursor onto the clicked character of this field.
void click_here(line_ed& e) {
    int c = Mouse_new_char < 0 ? 0 : Mouse_new_char;
    if (WANT_CURSOR_AT_END && c > e.text_end()) c = e.text_end();
    if (c > e.len - 1) c = e.len - 1;
    e.cur = c;
    e.pad_to(c);
    // The click has been used up within this field; left set, it would decide the destination of
    // the next key that ends the edit.
    Mouse_new_field = Mouse_new_char = -1;
    e.place();
}

Outcome esc_key(line_ed& e, const std::string& entry) {
    if (lib_is_picture()) {
        // A real Esc under the picture library, which undoes the edit by restoring the text the
        // line started with.
        if (Mouse_new_field == -1) {
            e.t = entry;
            return Outcome::end;
        }
        if (Mouse_new_field != e.n) return Outcome::end;
        click_here(e);
        return Outcome::go_on;
    }
    if (Field_Click_Mouse == 1) {
        if (Mouse_new_field != e.n) return Outcome::end;
        click_here(e);
        return Outcome::go_on;
    }
    // Outside the picture library a typed Esc ends the edit only where it is a valid key, and the
    // text keeps its changes.
    return key_is_valid(KEY_ESC) ? Outcome::end : Outcome::go_on;
}

Outcome other_key(line_ed& e, int k) {
    if (WANT_CHECK_VALID_TPS && tp_key_is_valid(k)) return Outcome::end;
    // Tested before typing, so a character that is currently a valid key ends the edit and cannot
    // be entered as text.
    if (key_is_valid(k)) return Outcome::end;
    if (!typable(e, k)) {
        beep1();
        return Outcome::go_on;
    }
    type_key(e, k);
    return Outcome::go_on;
}

void backspace(line_ed& e) {
    // A full field keeps the cursor on its last character, so that one is deleted in place first.
    // In "abcde" with len 5 and the cursor at 4, the first Backspace removes "e" and leaves the
    // cursor; the second steps to 3 and removes "d".
    if (e.cur == 0) return;
    // On the last position with a character there, that character goes.
    if (e.cur != e.len - 1 || e.cur >= e.text_end()) --e.cur;
    e.erase_at(e.cur);
    // The text is now one shorter, so text_end() is the cell that was given up; drawing up to it
    // blanks it.
    e.draw(e.cur, e.text_end());
}

// The keys that edit the text or move the cursor within it; false for others.
bool edit_key(line_ed& e, int k) {
    switch (k) {
    case KEY_INS:
        insert_on = !insert_on;
        edit_set_cursor_type(insert_on);
        return true;
    case KEY_DEL:
        e.erase_at(e.cur);
        e.draw(e.cur, e.text_end());
        return true;
    case 8:
        backspace(e);
        return true;
    case KEY_HOME:
        e.cur = 0;
        break;
    case KEY_END:
        // One past the last character, so that typing appends; in a full field, on the last
        // character.
        e.cur = e.text_end() < e.len ? e.text_end() : e.len - 1;
        break;
    case 232: // Ctrl-Home
        e.t.erase(0, static_cast<size_t>(e.cur < e.text_end() ? e.cur : e.text_end()));
        e.cur = 0;
        e.draw(0, e.len - 1);
        return true;
    case 233: // Ctrl-End
        if (e.cur < e.text_end()) e.t.resize(static_cast<size_t>(e.cur));
        e.draw(e.cur, e.len - 1);
        return true;
    case 4: // Ctrl-D
        e.t.clear();
        e.cur = 0;
        e.draw(0, e.len - 1);
        return true;
    case KEY_CTRL_LEFT:
        word_left(e);
        break;
    case KEY_CTRL_RIGHT:
        word_right(e);
        break;
    default:
        return false;
    }
    e.place();
    return true;
}

Outcome handle(line_ed& e, int k, const std::string& entry) {
    // Editing keys come first, so they never reach key_is_valid and cannot end the edit.
    if (edit_key(e, k)) return Outcome::go_on;
    const bool picture = lib_is_picture();
    switch (k) {
    case KEY_LEFT:
        return arrow(e, e.f.left_arrow_dest, false);
    case KEY_RIGHT:
        return arrow(e, e.f.rt_arrow_dest, true);
    case KEY_UP:
    case KEY_DOWN:
    case KEY_TAB:
    case KEY_SHIFT_TAB:
    case KEY_ENTER:
        return dest_of(e.f, k) == FLD_REFUSED ? Outcome::go_on : Outcome::end;
    case KEY_ESC:
        return esc_key(e, entry);
    default:
        break;
    }
    // Outside the picture library Space behaves like Right and writes no blank into the text.
    if (k == KEY_SPACE && !picture) return arrow(e, e.f.rt_arrow_dest, true);
    if (k == KEY_F1 && !picture && dogloss) return Outcome::go_on;
    return other_key(e, k);
}

} // namespace

// Edits the text in buf, which needs field_len + 1 bytes, and returns the key that ended the edit.
// The text is copied back for every such key, trailing blanks removed, with at least one character
// kept if there was one.
int edit_line(field* set, int fieldnum, char* buf) {
    field& f = set[fieldnum];
    line_ed e{set, fieldnum, f, field_len(&f), {}, 0, is_decimal(f.type), f.print == 0};
    if (vmode_ask() != 0) fldedit_set_fnt(f.font_num);
    e.t.assign(buf, strnlen(buf, static_cast<size_t>(e.len)));
    const std::string entry = e.t;
    // The position comes from the click that led to this field and is cleared, so that the next
    // field starts at 0.
    if (Mouse_new_char != -1) {
        e.cur = Mouse_new_char;
        Mouse_new_char = -1;
    }
    if (e.cur > e.len - 1) e.cur = e.len - 1;
    if (e.cur < 0) e.cur = 0;
    e.pad_to(e.cur);
    // This setting overrides the start position, including one taken from a click.
    if (WANT_CURSOR_AT_END) e.cur = e.text_end() < e.len - 1 ? e.text_end() : e.len - 1;
    e.draw(0, e.len - 1);
    edit_set_cursor_type(insert_on);
    std::vector<char> work(static_cast<size_t>(e.len) + 1, '\0');
    int key = 0;
    for (;;) {
        if (e.cur < 0 || e.cur >= e.len) fatal("Error detected in internal function 'edit_line'\n");
        // Fits because `t` holds at most len characters. The callbacks get this plain buffer
        // rather than the string itself.
        std::memcpy(work.data(), e.t.c_str(), e.t.size() + 1);
        key = fldedit_get_key(insert_on, f.row, f.col + e.cur, e.under(), f.highlight_attr,
                              f.normal_attr, set, fieldnum, work.data());
        // An exit function asked about a click may have changed the text.
        e.t.assign(work.data(), strnlen(work.data(), static_cast<size_t>(e.len)));
        if (handle(e, key, entry) == Outcome::end) break;
    }
    while (e.t.size() > 1 && e.t.back() == ' ') e.t.pop_back();
    std::memcpy(buf, e.t.c_str(), e.t.size() + 1);
    return key;
}

namespace {

// Trims as edit_line does, so that blanks added by cursor movement do not look like a change in
// edit_field.
std::string trimmed(const char* s) {
    std::string t(s);
    while (t.size() > 1 && t.back() == ' ') t.pop_back();
    return t;
}

} // namespace

int edit_field(field* set, int fieldnum) {
    field& f = set[fieldnum];
    const int len = field_len(&f);
    std::vector<char> buf(static_cast<size_t>(len) + 1, ' ');
    buf[static_cast<size_t>(len)] = '\0';
    if (f.type == FE_CENTER_STR)
        str_strip(buf.data(), static_cast<const char*>(f.address), len + 1);
    else
        var_to_buf(&f, buf.data());
    const std::string entry = trimmed(buf.data());
    // A nonzero result skips the field and is returned as if it were the key; under the picture
    // library the result is ignored.
    if (f.enter_func != nullptr) {
        const int r = f.enter_func(buf.data(), fieldnum);
        if (r != 0 && !lib_is_picture()) return r;
    }
    int key = 0;
    for (;;) {
        key = edit_line(set, fieldnum, buf.data());
        const int nw = get_new_fieldnum(set, fieldnum, key);
        // A result of 0 refuses the exit, and the line is edited again with the text as it now
        // stands. Outside the picture library a click has already asked this function once, from
        // mouse_in_fieldset with key 0.
        if (f.exit_func == nullptr || f.exit_func(buf.data(), fieldnum, nw, key) != 0) break;
    }
    // Only a text the user (or a callback) changed is stored: a visit leaves
    // the variable as it was, also where its text did not fit the field.
    if (trimmed(buf.data()) != entry) buf_to_var(&f, buf.data());
    return key;
}

int do_field_set(field* set, int* fieldnum) {
    const int count = fld_count(set);
    if (count == 0) return 0;
    for (;;) {
        int n = *fieldnum;
        // Also catches a destination beyond the end of the set, taken from a field at the previous
        // pass; editing then goes on at field 0.
        if (n < 0 || n >= count) {
            pc::con_printf("Bad field number: %d in do_field_set()\n", n);
            n = 0;
            *fieldnum = 0;
        }
        const int key = edit_field(set, n);
        const int nw = get_new_fieldnum(set, n, key);
        // Cleared only after get_new_fieldnum has read it; otherwise each later key would lead to
        // the clicked field again. Mouse_new_char stays for the next edit_line.
        Mouse_new_field = -1;
        disp_normal_field(&set[n]);
        if (nw >= 0) {
            *fieldnum = nw;
            continue;
        }
        if (nw == FLD_LEAVE) return key;
        // A negative code other than FLD_LEAVE names no field to go to, so the program ends.
        pc::con_printf("fatal_error in do_field_set(), new_ndx == %d\n", nw);
        pc::exit(255);
    }
}
