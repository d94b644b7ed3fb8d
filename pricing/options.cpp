// The packages screen. Moving the focus onto a package label makes it the
// package shown (CURRENT_PEP); Alt-I opens its individual options, where a
// choice is committed. Esc and Alt-C go back to the committed package.
#include "options.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>

#include "driver.h"
#include "fnt_func.h"
#include "fnt_para.h"
#include "quoved.h"
#include "resfile.h"
#include "screen.h"
#include "set_boxp.h"
#include "validkey.h"

// The packages of the chosen model are fetched, turned into wrapped text rows with a column of
// marks per package, and paged through above a table of prices. Buttons 0 to 3 are commands and
// button 4 + p stands for package p. On entry options shortens the focus ring to the packages
// present and remembers the font's word space; leave undoes both, so a way out of the loop has to
// go through it. CURRENT_PEP follows the focus at once, and cancelling copies OLD_PEP back over
// it.
int options_done = 0;
int options_top = 0;
int options_rows = 15;
// Index of the last row, not a count; -1 means there are no rows.
int options_last = -1;
std::vector<std::string> options_lines;

namespace {

int options_space = 0;
int options_last_button = 3;
// Original target of the button that closes the shortened ring. It belongs to options_last_button,
// and leave needs both unchanged to repair the table.
int8_t options_saved_right = 0;
int shown = 0; // packages with a label button on this visit

// PgUp, PgDn, Alt-I, Esc, then one key per package label.
constexpr int kOptionKeys[4 + kMaxShownPackages] = {174,  175,  201,  27,   1005,
                                                    1006, 1007, 1008, 1009, 1010};

btn_s option_btns[10] = {
    {B_STD, B_NORMAL, 174, 0, 174, nullptr, options_button, {9, 1, 9, 1, 1, 9}},
    {B_STD, B_NORMAL, 175, 0, 175, nullptr, options_button, {0, 2, 0, 2, 2, 0}},
    {B_STD, B_NORMAL, 201, 0, 201, nullptr, options_button, {1, 3, 1, 3, 3, 1}},
    {B_STD, B_NORMAL, 27, 0, 27, nullptr, options_button, {2, 4, 2, 4, 4, 2}},
    {B_STD, B_NORMAL, 1005, 0, 1005, nullptr, options_button, {3, 5, 3, 5, 5, 3}},
    {B_STD, B_NORMAL, 1006, 0, 1006, nullptr, options_button, {4, 6, 4, 6, 6, 4}},
    {B_STD, B_NORMAL, 1007, 0, 1007, nullptr, options_button, {5, 7, 5, 7, 7, 5}},
    {B_STD, B_NORMAL, 1008, 0, 1008, nullptr, options_button, {6, 8, 6, 8, 8, 6}},
    {B_STD, B_NORMAL, 1009, 0, 1009, nullptr, options_button, {7, 9, 7, 9, 9, 7}},
    {B_STD, B_NORMAL, 1010, 0, 1010, nullptr, options_button, {8, 0, 8, 0, 0, 8}},
};
BtnGrp_s option_group = {10, nullptr, option_btns, 0};

const char* const kStems[4] = {"pageup1", "pagedn1", "indiv", "cancel1"};

void set_space(int v) {
    if (glob_fnt_ctrl.font != nullptr) glob_fnt_ctrl.font->space_size = static_cast<uint8_t>(v);
}
int current_space() {
    return glob_fnt_ctrl.font != nullptr ? glob_fnt_ctrl.font->space_size : 0;
}

void show_command(int index, bool highlight) {
    const std::string name = std::string(kStems[index]) + (highlight ? "r.ecl" : ".ecl");
    show_pic(name.c_str());
}

// The package columns: package p's label, the marks of its column in the
// contents list and its three amounts lie in the column that starts at
// left + pitch * p. Up to four packages take 78 pixels each from x 300; more
// share the room from 300 to the list window's right edge, with the labels
// in the small font when the list's does not fit them.
struct pep_columns {
    int left = 300;
    int pitch = 78;
    int label_font = -1; // -1: the font "Options buttons" sets
    int label_space = 6; // the labels' word space
    int label_y = 27;
    int mark_centre[kMaxShownPackages] = {}; // x of the middle of each column's amounts
};
pep_columns columns;

constexpr int kColumnsLeft = 300;
constexpr int kColumnsRight = 620; // the label box and the list window end here
constexpr int kSmallFont = 9;

int column_x(int p) {
    return columns.left + columns.pitch * p;
}
// The right edge of the amounts of column p.
int amounts_right(int p) {
    return column_x(p) + columns.pitch - 12;
}
// The list's texts end left of the first column, clear of its marks.
int text_right() {
    return columns.left - 16;
}

// The focus rectangle around a label: 74 pixels wide in columns of 78, all
// but 2 pixels of a narrower column.
int focus_width() {
    return columns.pitch > 60 ? columns.pitch - 4 : columns.pitch - 2;
}

// The focus rectangle's rows: the label's cell in the middle, clear of the
// marks' parentheses above and below.
constexpr int kFocusTop = 25;
constexpr int kFocusHeight = 20;

void package_focus(int p) {
    set_rect_pel(static_cast<unsigned>(column_x(p) - 3), kFocusTop,
                 static_cast<unsigned>(focus_width()), kFocusHeight, 15);
}

const char* pep_name(int p) {
    return pep_names && pep_names[p] ? pep_names[p] : "";
}

// A label: its mark "(x)" or "( )" in a cell as wide as "(x)", a blank, the
// name; so the names stand at the same place whichever package is marked.
int label_width(const char* name) {
    const int space = glob_fnt_ctrl.font != nullptr ? glob_fnt_ctrl.font->space_size : 0;
    return fnt_str_len("(x)") + space + fnt_str_len(name);
}

void draw_label(int p, bool marked) {
    const int x = column_x(p), y = columns.label_y;
    if (marked) {
        fnt_disp_para(x, y, 15, "(x)", 3, 0);
    } else {
        fnt_disp_para(x, y, 15, "(", 1, 0);
        fnt_disp_para(x + fnt_str_len("(x"), y, 15, ")", 1, 0);
    }
    const int space = glob_fnt_ctrl.font != nullptr ? glob_fnt_ctrl.font->space_size : 0;
    const char* name = pep_name(p);
    fnt_disp_para(x + fnt_str_len("(x)") + space, y, 15, name, static_cast<int>(std::strlen(name)),
                  0);
}

// The pitch for this visit's packages and the labels' font (measured in the
// font and word space the labels are drawn with).
void place_columns(int packages) {
    columns = {};
    if (packages > 4) columns.pitch = (kColumnsRight - kColumnsLeft) / packages;
    do_node("Options buttons");
    set_space(10);
    int widest = 0;
    for (int p = 0; p < packages; ++p) widest = std::max(widest, label_width(pep_name(p)));
    if (widest > columns.pitch - 8) {
        // The small font, its labels a little lower to stay in the middle of
        // the row, with a narrower blank.
        const int height = glob_fnt_ctrl.font != nullptr ? glob_fnt_ctrl.font->height : 0;
        set_fnt(kSmallFont);
        columns.label_font = kSmallFont;
        columns.label_space = 4;
        if (glob_fnt_ctrl.font != nullptr)
            columns.label_y += (height - glob_fnt_ctrl.font->height) / 2;
    }
    set_space(options_space);
}

double net_price(double price, double save) {
    if (price <= 0) return price;
    const double net = price - save;
    // A saving equal to the price gives -4.0 instead of 0; a price of 500 with 120 saved gives
    // 380.
    return net == 0 ? -4.0 : net;
}

// The amounts of package p: price, savings, net price. A price or net price
// of 0 or less is "n/c", as the main menu and the report write it; no savings
// are 0.
std::array<std::string, 3> amount_texts(int p) {
    const double amounts[3] = {pep_price[p], pep_save[p], net_price(pep_price[p], pep_save[p])};
    std::array<std::string, 3> out;
    for (int k = 0; k < 3; ++k) {
        std::string t = price_to_buf(static_cast<float>(amounts[k]), 1, k == 1 ? 0 : 1);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        t.erase(0, std::min(t.find_first_not_of(' '), t.size()));
        out[static_cast<size_t>(k)] = t;
    }
    return out;
}

// Draws the amounts right-aligned in their columns, in the font the node
// "Options Win2 setup" ends with, and notes the middle of each column's
// widest amount, where its marks go.
void draw_amounts(int packages) {
    for (int p = 0; p < packages; ++p) {
        columns.mark_centre[p] = amounts_right(p) - fnt_width('0') / 2;
        if (pep_price == nullptr || pep_save == nullptr) continue;
        const std::array<std::string, 3> texts = amount_texts(p);
        const int ys[3] = {350, 367, 387};
        int widest = 0;
        for (int k = 0; k < 3; ++k) {
            const std::string& t = texts[static_cast<size_t>(k)];
            const int w = fnt_str_len(t.c_str());
            widest = std::max(widest, w);
            fnt_disp_para(amounts_right(p) - w, ys[k], 14, t.c_str(), static_cast<int>(t.size()),
                          0);
        }
        columns.mark_centre[p] = amounts_right(p) - widest / 2;
    }
}

// Runs `measure` in the font and word space the list is drawn with (its set-up
// node and 8), so that wrapped rows and marks fit as they are shown.
template <class F>
void in_list_font(F measure) {
    const int saved_font = glob_fnt_ctrl.handle;
    const int saved_color = glob_fnt_ctrl.color;
    do_node("Options Win1 setup");
    // The word space is stored in the font that the node has just selected, so it is read after
    // do_node.
    const int space = current_space();
    set_space(8);
    measure();
    // Must come before set_fnt: once the old font is back, this would write the list font's word
    // space into it.
    set_space(space);
    set_fnt(saved_font);
    glob_fnt_ctrl.color = saved_color;
}

void show_list() {
    if (options_lines.empty()) return;
    DispInfo("WIN1.ECL", "Options Win1 setup", options_lines, options_top, options_rows,
             options_last, 28, 78);
}

void page_up() {
    // Pages overlap by one row, so the step is 14 for 15 rows: from 28 to 14, and from there to 0.
    options_top = options_top - options_rows < 0 ? 0 : options_top - options_rows + 1;
}
void page_down() {
    options_top += options_rows - 1;
}
bool can_page_down() {
    // True while a row lies below the window. With a last row of 19, top 0 shows up to row 14 and
    // may move on; top 14 may not. page_down does not check this itself.
    return options_top + options_rows - 1 < options_last;
}

// Leaving: Esc and Alt-C go back to the committed package; the focus moves
// and the font's word space are put back.
void leave(bool cancel) {
    if (cancel) CURRENT_PEP = OLD_PEP;
    options_done = 1;
    btn_s& first = option_btns[0];
    first.move[B_MOVE_LEFT] = first.move[B_MOVE_UP] = first.move[B_MOVE_BACKTAB] = 9;
    // One saved value serves all three moves, because right, down and tab have the same target in
    // each table entry.
    btn_s& last = option_btns[options_last_button];
    last.move[B_MOVE_RIGHT] = last.move[B_MOVE_DOWN] = last.move[B_MOVE_TAB] = options_saved_right;
    set_space(options_space);
    options_lines.clear();
}

} // namespace

// Limits the count to the label buttons available; a negative num_pep gives 0.
int shown_packages() {
    return std::clamp(num_pep, 0, kMaxShownPackages);
}

void display_pep_names() {
    set_box_pel(296, 18, 321, 38, 0);
    do_node("Options buttons");
    if (columns.label_font >= 0) set_fnt(columns.label_font);
    const int space = current_space();
    set_space(columns.label_space);
    const int n = shown_packages();
    for (int p = 0; p < n; ++p) draw_label(p, p == CURRENT_PEP);
    // The small font keeps its own word space.
    set_space(columns.label_font >= 0 ? space : options_space);
}

void build_options_lines() {
    options_lines.clear();
    MAP = getPEPMap(&num_strs);
    const int n = shown_packages();
    std::vector<std::vector<std::string>> wrapped_rows;
    int mark_x[kMaxShownPackages][2] = {}; // 'x' and '-' of each column, centred
    in_list_font([&] {
        for (int p = 0; p < n; ++p) {
            mark_x[p][0] = columns.mark_centre[p] - fnt_width('x') / 2;
            mark_x[p][1] = columns.mark_centre[p] - fnt_width('-') / 2;
        }
        for (int i = 0; MAP != nullptr && i < num_strs; ++i) {
            wrapped_rows.emplace_back();
            word_wrap(MAP[i].text ? MAP[i].text : "", 28, text_right(), "\\c15\\", "\\c15\\",
                      wrapped_rows.back(), INT_MAX);
        }
    });
    for (int i = 0; MAP != nullptr && i < num_strs; ++i) {
        const pep_map_row& row = MAP[i];
        options_lines.emplace_back("\\n");
        const std::vector<std::string>& lines = wrapped_rows[static_cast<size_t>(i)];
        std::string marks = "\\c14\\";
        for (int p = 0; p < n; ++p) {
            const bool in = static_cast<size_t>(p) < row.in_package.size() &&
                            row.in_package[static_cast<size_t>(p)] != 0;
            marks += "\\x" + std::to_string(mark_x[p][in ? 0 : 1]) + "\\";
            marks += in ? 'x' : '-';
        }
        for (size_t k = 0; k < lines.size(); ++k)
            options_lines.push_back(k == 0 ? lines[k] + marks : lines[k]);
    }
    options_last = static_cast<int>(options_lines.size()) - 1;
}

void package_display() {
    place_columns(shown_packages());
    display_pep_names();
    show_pic("win2.ecl");
    do_node("Options Win2 setup");
    draw_amounts(shown_packages());
    build_options_lines();
    show_list();
}

int options_button(Act_t action, btn_s* button) {
    const int index = button_index(kOptionKeys, 4 + kMaxShownPackages, button);
    if (index < 0) return 1;
    const bool package = index >= 4 && index < shown + 4;
    // Labels beyond the packages of this visit still exist in the button table, so their events
    // are dropped here.
    if (index >= 4 && !package) return 1;
    switch (action) {
    case B_DESELECT:
    case B_INIT:
        // Losing the focus does not change CURRENT_PEP: the package stays marked while a command
        // button has the focus.
        if (package)
            display_pep_names();
        else
            show_command(index, false);
        break;
    case B_TOUCH:
    case B_KBD:
    case B_INITSELECT:
        if (package) {
            CURRENT_PEP = index - 4;
            display_pep_names();
            package_focus(CURRENT_PEP);
        } else {
            show_command(index, true);
        }
        break;
    case B_CLICK:
    case B_CR:
        if (package) {
            CURRENT_PEP = index - 4;
            display_pep_names();
            package_focus(CURRENT_PEP);
            break;
        }
        show_command(index, true);
        if (index == 0 && options_top != 0) {
            page_up();
            show_list();
        } else if (index == 1 && can_page_down()) {
            page_down();
            show_list();
        } else if (index == 2) {
            ind_opt(0);
            // Passing false keeps CURRENT_PEP as it stands after the individual options, where
            // true would put the committed package back.
            leave(false);
        } else if (index == 3) {
            leave(true);
        }
        break;
    default:
        break;
    }
    return 1;
}

int options(int) {
    options_done = 0;
    options_top = 0;
    options_rows = 15;
    options_space = current_space();
    delete_tp_list();
    show_pic("bb5.ecl");
    set_screen_keys({213, 196, 201, 195, 174, 175, 27});
    four_part_wipe("opt1");
    get_option_pack_data(MODEL_LINE, 0, MODEL, &num_pep);
    if (num_pep == 0) return 0;
    // The package arrays are fetched again: the build may have been redone.
    pep_names = get_package_names();
    pep_price = get_package_prices();
    pep_save = get_package_savings();
    shown = shown_packages();
    if (CURRENT_PEP >= shown) CURRENT_PEP = 0;
    do_node("Options tp");
    set_tp_on_rects(shown + 4, kOptionKeys, 0);
    // The labels' rectangles follow the columns of this visit.
    place_columns(shown);
    for (int p = 0; p < shown; ++p)
        REPLACE_TP(kOptionKeys[4 + p], column_x(p) - 3, kFocusTop, column_x(p) - 4 + focus_width(),
                   kFocusTop + kFocusHeight - 1);

    // Only the command buttons and the existing packages' labels are reached.
    options_last_button = shown + 3;
    btn_s& first = option_btns[0];
    first.move[B_MOVE_LEFT] = first.move[B_MOVE_UP] = first.move[B_MOVE_BACKTAB] =
        static_cast<int8_t>(options_last_button);
    btn_s& last = option_btns[options_last_button];
    options_saved_right = last.move[B_MOVE_RIGHT];
    last.move[B_MOVE_RIGHT] = last.move[B_MOVE_DOWN] = last.move[B_MOVE_TAB] = 0;
    // A focus kept on a package label this model does not have starts at PgUp.
    if (option_group.pCurrent != nullptr &&
        option_group.pCurrent - option_btns > options_last_button)
        option_group.pCurrent = nullptr;

    Buttons(B_INITALL, nullptr, &option_group);
    package_display();
    while (!options_done) {
        const int r = Buttons(B_PROCESS, GetValid, &option_group);
        if (r == 213 && options_top != 0) {
            page_up();
            show_list();
        } else if (r == 196 && can_page_down()) {
            page_down();
            show_list();
        } else if (r == 195) {
            leave(true);
        }
    }
    Buttons(B_TERMALL, nullptr, &option_group);
    lastNode = 8;
    return options_done;
}
