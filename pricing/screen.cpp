// Routines every pricing screen shares: the key source of the button loops,
// list windows and their focus rectangle, highlight bars, the word wrap of the
// text pages, money texts and the ways pictures are put up.
#include "screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cmdproc.h"
#include "commas.h"
#include "drawlog.h"
#include "ecp_func.h"
#include "ecp_wipe.h"
#include "ega_util.h"
#include "fnt_func.h"
#include "fnt_para.h"
#include "mouse.h"
#include "palette.h"
#include "resfile.h"
#include "set_boxp.h"
#include "validkey.h"

// The last `on` given to frame() for this list; redraw_model_frames() reads it, so a list redraw
// repaints the frame in its current state.
int model_upper_flag = 0;
int model_lower_flag = 0;

// Shows the pointer only while a key is awaited, so the screens' drawing between calls runs with
// it hidden.
int GetValid() {
    pd_show();
    const int key = get_valid();
    pd_hide();
    return key;
}

// Row height of the current font including its gap; 0 without a font, which would put the rows of
// a list on one y.
int font_pitch() {
    const font_stru* f = glob_fnt_ctrl.font;
    return f ? f->height + f->v_gap : 0;
}

namespace {

// The size is written into the shared font and stays there after the list is drawn, so a later
// word_wrap() in that font counts it too.
void set_space_size(int size) {
    if (glob_fnt_ctrl.font) glob_fnt_ctrl.font->space_size = static_cast<uint8_t>(size);
}

// The model screen's lists keep their focus rectangle over a redraw.
void redraw_model_frames(const char* node) {
    if (std::strcmp(node, "ModelU setup") == 0)
        frame(151, 171, 423, 116, model_upper_flag, &model_upper_flag);
    else if (std::strcmp(node, "ModelL setup") == 0)
        frame(153, 323, 420, 95, model_lower_flag, &model_lower_flag);
}

// Draws the background first, then the rows from `first` on. A row whose text is null is left
// blank but keeps its place.
template <typename RowFn>
void list_window(const char* clip, const char* node, int first, int rows, int last, int x, int y,
                 RowFn row_text) {
    show_pic(clip);
    do_node(node);
    set_space_size(8);
    // Pitch, colour and options are read after do_node(), so that whatever the node sets applies
    // to the rows.
    const int pitch = font_pitch();
    // Inclusive end: first 10, rows 13 and last 15 give min(22, 15), so six rows are drawn.
    const int end = std::min(first + rows - 1, last);
    for (int row = first; row <= end; ++row) {
        if (row < 0) continue;
        const char* text = row_text(row);
        if (text)
            fnt_disp_str(x, y + (row - first) * pitch, glob_fnt_ctrl.color, text,
                         static_cast<unsigned>(glob_fnt_ctrl.options));
    }
    // Comes last because the clip and rows have just been painted over the frame's area.
    redraw_model_frames(node);
}

} // namespace

void DispInfo(const char* clip, const char* node, char* const* lines, int first, int rows, int last,
              int x, int y) {
    list_window(clip, node, first, rows, last, x, y,
                [&](int row) -> const char* { return lines ? lines[row] : nullptr; });
}

void DispInfo(const char* clip, const char* node, const std::vector<std::string>& lines, int first,
              int rows, int last, int x, int y) {
    // `last` is clamped to the vector; an empty one gives -1 and the row loop draws nothing.
    if (last >= static_cast<int>(lines.size())) last = static_cast<int>(lines.size()) - 1;
    list_window(clip, node, first, rows, last, x, y,
                [&](int row) -> const char* { return lines[row].c_str(); });
}

void frame(int x, int y, int w, int h, int on, int* flag) {
    // The rectangle is inset from the list's box: 151, 171, 423, 116 becomes 153, 175, 420, 110.
    // Any `on` other than 1 paints it in colour 0, which removes it.
    set_rect_pel(static_cast<unsigned>(x + 2), static_cast<unsigned>(y + 4),
                 static_cast<unsigned>(w - 3), static_cast<unsigned>(h - 6), on == 1 ? 9u : 0u);
    if (flag) *flag = on;
}

void highlight_row(int box_x, int y, int width, int text_x, const char* text, bool on) {
    const int pitch = font_pitch();
    // The box goes down before the text, since it fills the full row height and would cover it.
    set_box_pel(static_cast<unsigned>(box_x), static_cast<unsigned>(y),
                static_cast<unsigned>(width), static_cast<unsigned>(pitch), on ? 14u : 0u);
    if (on) drawlog_label_fill("bar");
    if (text)
        fnt_disp_str(text_x, y, on ? 0 : 15, text, static_cast<unsigned>(glob_fnt_ctrl.options));
}

std::string price_to_buf(float value, int left, int nc) {
    // With `nc` set, zero and credits read as no charge, so the -4.0 of a package whose savings
    // equal its price does too; without it they read as 0.
    if (nc != 0 && value <= 0) return "    n/c";
    if (value < 0) value = 0;
    char plain[64];
    std::snprintf(plain, sizeof plain, left == 1 ? "%-7.0f" : "%7.0f", static_cast<double>(value));
    char out[64 + 32];
    insert_commas(out, plain, 30);
    return out;
}

std::string cents_text(double value, int left) {
    // Rounded to the cent first, so that 689.999 is a whole 690.
    const double cents = std::round(value * 100.0);
    // 689.999 becomes 69000 cents and prints as "690" without decimals; 12.5 becomes 1250 and
    // prints as "12.50".
    const bool whole = std::fmod(cents, 100.0) == 0.0;
    const char* format =
        whole ? (left == 1 ? "%-7.0f" : "%7.0f") : (left == 1 ? "%-7.2f" : "%7.2f");
    char plain[512];
    std::snprintf(plain, sizeof plain, format, cents / 100.0);
    char out[512 + 48];
    insert_commas(out, plain, 40);
    return out;
}

// Puts the dollar sign after the minus and gives up one blank to keep the width: "    -50" becomes
// "   -$50", and "-50    " becomes "-$50   ". Text without a blank at either end grows by one.
std::string credit_text(std::string text) {
    const size_t minus = text.find('-');
    if (minus == std::string::npos) return text;
    text = text.substr(0, minus + 1) + '$' + text.substr(minus + 1);
    if (text.front() == ' ')
        text.erase(0, 1);
    else if (text.back() == ' ')
        text.pop_back();
    return text;
}

// Swaps "$-" to "-$" only where a digit follows, so "$-50" becomes "-$50" while a dash after a
// dollar sign stays. The length is unchanged.
std::string credit_sign_first(std::string line) {
    for (size_t at = line.find("$-"); at != std::string::npos; at = line.find("$-", at + 2)) {
        if (at + 2 >= line.size() || line[at + 2] < '0' || line[at + 2] > '9') continue;
        line[at] = '-';
        line[at + 1] = '$';
    }
    return line;
}

// `buf` must have room for the text with its commas and the terminator; no size is checked.
void price_to_buf(float value, char* buf, int left, int nc) {
    const std::string s = price_to_buf(value, left, nc);
    std::memcpy(buf, s.c_str(), s.size() + 1);
}

// Appends to `out`, and `max_lines` counts what it already holds, so one limit spans several
// calls. Prefixes are not measured: each line's width starts at `left`.
void word_wrap(std::string_view text, int left, int right, std::string_view first_prefix,
               std::string_view cont_prefix, std::vector<std::string>& out, int max_lines,
               std::string_view separators) {
    const int space = glob_fnt_ctrl.font ? glob_fnt_ctrl.font->space_size : 0;
    std::string line(first_prefix);
    bool has_word = false;
    int p = left;
    size_t pos = 0;
    auto finish = [&](std::string next) {
        if (static_cast<int>(out.size()) < max_lines) out.push_back(line);
        line = std::move(next);
        has_word = false;
        p = left;
    };
    while (pos < text.size()) {
        size_t end = text.find_first_of(separators, pos);
        // The separator stays with the word before it.
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string word(text.substr(pos, end - pos));
        const int w = fnt_word_width(word.data(), word.data() + word.size()) + space;
        // From 310 to 620 a word of 311 just fits (310 + 311 - 1). Without has_word, a word wider
        // than the column would start new lines forever; instead it goes on a line alone.
        if (p + w - 1 > right && has_word) {
            finish(std::string(cont_prefix));
            continue;
        }
        line += word;
        has_word = true;
        p += w;
        pos = end;
    }
    // Flushes the pending line, so even empty text yields one line holding first_prefix.
    finish("");
}

namespace {

// The page line that begins the entry holding `line`.
int entry_start(const entry_pages& p, int line) {
    const auto it = std::upper_bound(p.starts.begin(), p.starts.end(), line);
    return it == p.starts.begin() ? 0 : *(it - 1);
}

bool starts_entry(const entry_pages& p, int line) {
    return std::binary_search(p.starts.begin(), p.starts.end(), line);
}

} // namespace

// Ends a page before an entry that would be split. With starts 0, 5, 12, ten rows and last 20,
// page 0 would end at 9 inside entry 5, so it ends at 4. An entry longer than the page is cut at
// the page's end.
int page_end(const entry_pages& p, int first) {
    const int end = std::min(first + p.rows - 1, p.last);
    if (end == p.last || starts_entry(p, end + 1)) return end;
    const int cut = entry_start(p, end);
    return cut > first ? cut - 1 : end;
}

// Returns -1 after the last page. If the page's final entry began below its top, that entry is
// repeated as the next page's first; a split entry repeats its last shown line.
int next_page(const entry_pages& p, int first) {
    const int end = page_end(p, first);
    if (end >= p.last) return -1;
    const int last_entry = entry_start(p, end);
    if (last_entry > first) return last_entry;
    return starts_entry(p, end + 1) ? end + 1 : end;
}

// Pages differ in length, so the way back is found by paging forward from 0: with pages at 0, 5
// and 12, 12 gives 5.
int previous_page(const entry_pages& p, int first) {
    int previous = 0;
    for (int at = 0; at >= 0 && at < first; at = next_page(p, at)) previous = at;
    return previous;
}

void show_pic(const char* name) {
    ecp_head_type* clip = ecp_load(name);
    if (!clip) return;
    show_effect(clip, 0, 9);
    ecp_kill(clip);
}

// The position must be overwritten before show_effect() draws the clip.
void show_pic_at(const char* name, int x, int y) {
    ecp_head_type* clip = ecp_load(name);
    if (!clip) return;
    clip->x = static_cast<uint16_t>(x);
    clip->y = static_cast<uint16_t>(y);
    show_effect(clip, 0, 9);
    ecp_kill(clip);
}

// Fades to black, wipes the four parts in unseen, then fades up. The palette comes from part 'a';
// if that clip fails to load, the fade up is skipped.
void four_part_wipe(const char* stem) {
    pal_list current{}, black{}, target{};
    pal_from_screen(&current);
    pal_init(&black, 0);
    pal_morph(&current, &black, 63);
    bool have_palette = false;
    for (const char part : {'a', 'b', 'c', 'd'}) {
        const std::string name = std::string(stem) + part + ".ecl";
        ecp_head_type* clip = ecp_load(name.c_str());
        if (!clip) continue;
        if (part == 'a') {
            pal_from_clip(clip, &target);
            have_palette = true;
        }
        ecp_vwipe(clip, 0, 0);
        ecp_kill(clip);
    }
    if (have_palette) pal_morph(&black, &target, 63);
}

// Replaces the previous screen's key set rather than adding to it. Only the low byte of an extra
// key counts.
void set_screen_keys(std::initializer_list<int> extra) {
    valid_clear();
    for (const int k : {13, 170, 171, 172, 173, 9, 219}) valid_add(static_cast<unsigned char>(k));
    for (const int k : extra) valid_add(static_cast<unsigned char>(k & 0xFF));
}

// Position of the button's id in `keys`, or -1 when it is not listed; callers must check before
// indexing.
int button_index(const int* keys, int count, const btn_s* btn) {
    for (int i = 0; i < count; ++i)
        if (keys[i] == btn->id) return i;
    return -1;
}

int empty_screen(int) {
    return 0;
}
