// The colour screen: the current model line's body picture in each of its
// paint colours, chosen by swatches, the arrow keys and two pages.
#include <algorithm>
#include <vector>

#include "clip13.h"
#include "colors.h"
#include "delay.h"
#include "fnt_func.h"
#include "getkey.h"
#include "gfx13.h"
#include "pc/pc.h"
#include "resfile.h"
#include "screens.h"
#include "token.h"
#include "vakoglim.h"
#include "validkey.h"
#include "vdb.h"

namespace {

constexpr int kPageSwatches = 20;
constexpr int kSwatchX = 9, kSwatchY1 = 149, kSwatchY2 = 170;
constexpr int kNameX = 11, kNameY = 15, kNameColour = 255;
constexpr int kFirstSwatchTouch = 193;

// Body pictures that have no second page.
static const char* const single_page_bodies[] = {"bK240Fs.ecl", "bQUILs.ecl", "bK240Ss.ecl"};

// State shared by the key loop and the page helpers. `cur` counts within the page and `page` is
// the offset into the full list, so the selected colour is blocks[page + cur]. With page 20 and
// cur 7 that is colour 27.
struct colour_state {
    color_palette* blocks = nullptr;
    char** names = nullptr;
    int n = 0;    // colours offered
    int m = 0;    // swatches on the current page
    int cur = 0;  // selected swatch of the page
    int page = 0; // colour index of the page's first swatch
    ecp256_head_type* body[2] = {nullptr, nullptr};
};

// Ten swatches to a row, 25 pixels apart. Swatch 13 is column 3 of the second row, at x = 9 + 75 =
// 84 and y = 170.
int swatch_x(int i) {
    return kSwatchX + 25 * (i % 10);
}

int swatch_y(int i) {
    return i / 10 == 0 ? kSwatchY1 : kSwatchY2;
}

// The corner pairs in fnt_pos_table run parallel to the codes: entries 0..39 belong to the twenty
// swatches, 40 and 41 to Escape, 42 and 43 to the page key. The page key comes last because it is
// left out when there is only one page; placed earlier, it would shift the codes behind it.
void set_colour_touch(const colour_state& s) {
    fnt_pos_table[40] = {263, 173};
    fnt_pos_table[41] = {313, 190};
    fnt_pos_table[42] = {263, 148};
    fnt_pos_table[43] = {313, 165};
    std::vector<int> codes;
    for (int i = 0; i < kPageSwatches; ++i) codes.push_back(kFirstSwatchTouch + i);
    codes.push_back(KEY_ESC);
    if (s.n > kPageSwatches) codes.push_back(s.page == 0 ? KEY_PGDN : KEY_PGUP);
    delete_tp_list();
    set_tp_on_rects(static_cast<int>(codes.size()), codes.data(), 0);
}

// The corners are written before the touch areas are set up again from them. s.m and s.page must
// already describe the new page.
void lay_out_page(colour_state& s) {
    layout_swatches(0, 10, s.m, kSwatchX, kSwatchY1);
    layout_swatches(10, 20, s.m, kSwatchX, kSwatchY2);
    set_colour_touch(s);
}

// The swatch panel shows a slot for every swatch and the page button; the
// slots past the page's colours and the button of a line with one page are
// covered in the panel's colour, so that only what can be chosen shows.
void hide_unused(const colour_state& s) {
    for (int i = s.m; i < kPageSwatches; ++i)
        box13(kPanelColour, swatch_x(i), swatch_y(i), swatch_x(i) + 24, swatch_y(i) + 20, 1);
    if (s.n <= kPageSwatches) box13(kPanelColour, 263, 148, 313, 165, 1);
}

// The key legend says what the keys do on this line and page: only Esc
// without paints; the page keys nothing for a line with one page, else on to
// the second page or back to the first.
void show_legend(const colour_state& s) {
    if (s.n == 0) {
        show_ui_node("colorwhl_none");
        return;
    }
    show_ui_node("colorwhl");
    if (s.n > kPageSwatches) do_node(s.page == 0 ? "colorwhl_more" : "colorwhl_back");
}

bool is_single_page(const std::string& name) {
    for (const char* single : single_page_bodies)
        if (vdb::same_text_ci(name, single)) return true;
    return false;
}

// Shows one page's body picture in its own palette.
void show_page(colour_state& s, int which) {
    s.cur = 0;
    s.page = which * kPageSwatches;
    clip_palette_to_table(s.body[which], palette_table);
    upload_palette(palette_table);
    show_clip13(s.body[which], 0, 9);
    show_and_free("glimor-b.ecl");
    s.m = which == 0 ? std::min(s.n, kPageSwatches) : s.n - kPageSwatches;
    hide_unused(s);
    show_legend(s);
    valid_sub(static_cast<unsigned char>(which == 0 ? KEY_PGUP : KEY_PGDN));
    valid_add(static_cast<unsigned char>(which == 0 ? KEY_PGDN : KEY_PGUP));
    lay_out_page(s);
    apply_colour(&s.blocks[s.page], 0, s.page, s.names);
}

} // namespace

// Swatch a owns entries 2a and 2a + 1, its top-left and bottom-right corners, and the loop stops
// before running past the table. Swatches from `visible` on get a zero-width area at the left
// edge, which overwrites whatever an earlier page left there.
void layout_swatches(int first, int end, int visible, int x, int y) {
    for (int a = first; a < end && 2 * a + 1 < static_cast<int>(fnt_pos_table.size()); ++a) {
        const size_t at = static_cast<size_t>(2 * a);
        if (a < visible) {
            fnt_pos_table[at] = {x, y};
            fnt_pos_table[at + 1] = {x + 24, y + 21};
            x += 25;
        } else {
            fnt_pos_table[at] = {0, 0};
            fnt_pos_table[at + 1] = {0, 21};
        }
    }
}

// Marks the selected swatch with two nested one-pixel rings. draw_swatch_marker repaints exactly
// these two rings, so the sizes in both must change together.
void draw_swatch_frame(int x, int y) {
    box13(1, x, y, x + 24, y + 20, 0);
    box13(1, x + 1, y + 1, x + 23, y + 19, 0);
}

// Gives a swatch its unselected, bevelled border, covering the frame. The outer ring uses 26 at
// the top and left and 0 at the right and bottom, with 248 on the two corners where they meet.
void draw_swatch_marker(int x, int y) {
    const int x2 = x + 24, y2 = y + 20;
    line13(26, x, y, x2, y);
    line13(26, x, y, x, y2);
    line13(0, x2, y, x2, y2);
    line13(0, x, y2, x2, y2);
    put_pixel13(248, y, x2);
    put_pixel13(248, y2, x);
    // The inner ring shades from light at the top left to dark at the bottom right.
    for (int i = 0; i <= 22; ++i) {
        // Falls from 31 at i = 0 through 27 at i = 11 to 22 at i = 22. The inner ring is 23 pixels
        // wide but only 19 high, hence the cap of 18 on the vertical steps.
        const int shade = 31 - i * 9 / 22;
        put_pixel13(shade, y + 1, x + 1 + i);
        put_pixel13(shade, y + 1 + std::min(i, 18), x + 1);
        put_pixel13(shade, y2 - 1, x + 1 + i);
        put_pixel13(shade, y + 1 + std::min(i, 18), x2 - 1);
    }
}

// `swatch` is the position on the page and `colour` the index in the whole list; they differ on
// the second page. The background picture is shown again before the name, so the new name is drawn
// on a fresh one.
void apply_colour(const color_palette* block, int swatch, int colour, char** names) {
    copy_colour_entries(block, palette_table);
    upload_palette(palette_table);
    show_and_free("COLORBCK.ECL");
    if (names != nullptr && names[colour] != nullptr)
        fnt_disp_str(kNameX, kNameY, kNameColour, names[colour], 0);
    draw_swatch_frame(swatch_x(swatch), swatch_y(swatch));
}

int colour_screen(int) {
    colour_state s;
    s.blocks = get_model_line_colors(cur_vehicle, &s.names, &s.n);
    if (s.blocks == nullptr || s.names == nullptr) s.n = 0;
    const int named = s.n; // names are freed by their real count
    const char* stem = current_stem();
    ecp256_head_type* top = load_clip13(pc::format("t%s.ecl", stem).c_str());
    s.body[0] = load_clip13(pc::format("b%s.ecl", stem).c_str());
    if (s.n > kPageSwatches) {
        const std::string second = pc::format("b%ss.ecl", stem);
        if (is_single_page(second))
            s.n = kPageSwatches;
        else
            s.body[1] = load_clip13(second.c_str());
    }
    ecp256_head_type* frame = load_clip13("glimor-b.ecl");
    ecp256_head_type* tints = load_clip13("tintora.ecl");
    closing_wipe(0, 20);

    clip_palette_to_table(s.body[0], palette_table);
    if (s.n > 0) copy_colour_entries(&s.blocks[0], palette_table);
    upload_palette(palette_table);
    for (const ecp256_head_type* c : {top, s.body[0], frame, tints}) show_clip13(c, 0, 9);
    s.m = std::min(s.n, kPageSwatches);
    hide_unused(s);
    font_init(0);
    if (glob_fnt_ctrl.font != nullptr) glob_fnt_ctrl.font->h_gap = 1;
    if (s.n > 0) draw_swatch_frame(kSwatchX, kSwatchY1);
    show_and_free("COLORBCK.ECL");
    // The legend's set-up gives the font the gaps every later name is drawn
    // with, so the first name comes after it and is spaced as they are.
    show_legend(s);
    if (s.n > 0 && s.names[0] != nullptr) fnt_disp_str(kNameX, kNameY, kNameColour, s.names[0], 0);

    valid_add(static_cast<unsigned char>(KEY_LEFT));
    valid_add(static_cast<unsigned char>(KEY_RIGHT));
    if (s.n > kPageSwatches) valid_add(static_cast<unsigned char>(KEY_PGDN));
    lay_out_page(s);

    for (;;) {
        const int key = get_valid();
        if (key == KEY_ESC) break;
        if (key == KEY_PGUP && s.page != 0) {
            show_page(s, 0);
            continue;
        }
        if (key == KEY_PGDN && s.n > kPageSwatches && s.page == 0) {
            show_page(s, 1);
            continue;
        }
        const bool touch = key >= kFirstSwatchTouch && key < kFirstSwatchTouch + kPageSwatches;
        if (s.m == 0 || (key != KEY_LEFT && key != KEY_RIGHT && !touch)) continue;
        if (touch && key - kFirstSwatchTouch >= s.m) continue;
        draw_swatch_marker(swatch_x(s.cur), swatch_y(s.cur));
        if (key == KEY_LEFT)
            s.cur = s.cur == 0 ? s.m - 1 : s.cur - 1;
        else if (key == KEY_RIGHT)
            s.cur = s.cur == s.m - 1 ? 0 : s.cur + 1;
        else
            s.cur = key - kFirstSwatchTouch;
        apply_colour(&s.blocks[s.page + s.cur], s.cur, s.page + s.cur, s.names);
    }

    for (ecp256_head_type* c : {top, s.body[0], s.body[1], frame, tints}) free_clip13(c);
    jdelay(200);
    kill_char_array(&s.names, named);
    s.blocks = kill_color_palettes(s.blocks);
    closing_wipe(0, 20);
    return KEY_ESC;
}
