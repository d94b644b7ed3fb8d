// The specifications page: the specification lines of the chosen model, each
// text wrapped beside its label, in pages of at most 20 rows. A page holds
// whole entries (an entry is a label with all the lines of its text) and the
// next page begins with the last entry of the one before; only an entry taller
// than the window is split, its pages overlapping by one row.
#include <string>
#include <string_view>
#include <vector>

#include "driver.h"
#include "quoved.h"
#include "resfile.h"
#include "screen.h"
#include "validkey.h"

// Shows the chosen model's specifications as wrapped text pages with page-up, page-down and OK
// buttons. specs puts up the screen, lets Get_Specs_DB fill the shared vector wrapped, and loops
// in Buttons until specs_done is set. Button actions arrive through specs_button, while keys 213,
// 196 and 207 are handled in the loop itself; both routes use the same paging functions, which
// move specs_first and redraw.
int specs_button(Act_t action, btn_s* button);

namespace {

int specs_done = 0;
int specs_first = 0;
entry_pages specs_pages; // an entry: a label with all the lines of its text

// The order is shared with kSpecsPics and with the index tests in specs_button: 0 pages up, 1
// pages down, 2 leaves.
constexpr int kSpecsKeys[3] = {174, 175, 27};
const char* const kSpecsPics[3][2] = {
    {"pageup.ecl", "pageupr.ecl"}, {"pagedn.ecl", "pagednr.ecl"}, {"ok2.ecl", "ok2r.ecl"}};
btn_s specs_btns[3] = {
    {B_STD, B_NORMAL, 174, 0, 174, nullptr, specs_button, {2, 1, 2, 1, 1, 2}},
    {B_STD, B_NORMAL, 175, 0, 175, nullptr, specs_button, {0, 2, 0, 2, 2, 0}},
    {B_STD, B_NORMAL, 27, 0, 27, nullptr, specs_button, {1, 0, 1, 0, 0, 1}},
};
BtnGrp_s specs_group = {3, nullptr, specs_btns, 0};

void show_page() {
    DispInfo("SPECS1.ECL", "Feat_Spec setup", wrapped, specs_first,
             page_end(specs_pages, specs_first) - specs_first + 1, specs_pages.last, 32, 60);
}

void page_up() {
    if (specs_first == 0) return;
    specs_first = previous_page(specs_pages, specs_first);
    show_page();
}

void page_down() {
    const int next = next_page(specs_pages, specs_first);
    if (next < 0) return;
    specs_first = next;
    show_page();
}

} // namespace

// The values' column: clear of the longest labels ("Headroom, front / rear:",
// 170 pixels from 32) by a blank and more.
constexpr int kValueX = 216;

int Get_Specs_DB() {
    char** lines = get_specification_data(MODEL_LINE, 0, MODEL);
    if (lines == nullptr) return 0;
    wrapped.clear();
    specs_pages.starts.clear();
    for (int i = 0; i < Max_Spec_Lines && lines[i] != nullptr && lines[i][0] != '\0'; ++i) {
        const std::string_view entry(lines[i]);
        const size_t colon = entry.find(':');
        // No colon, or nothing but one character (or nothing) after it: no value.
        if (colon == std::string_view::npos || entry.size() - colon - 1 <= 1) continue;
        std::string_view text = entry.substr(colon + 1);
        if (text.front() == ' ' || text.front() == '\t') text.remove_prefix(1); // the separator
        const std::string column = "\\c14\\\\x" + std::to_string(kValueX) + "\\";
        const std::string first = "\\c15\\" + std::string(entry.substr(0, colon)) + ":" + column;
        const size_t before = wrapped.size();
        word_wrap(text, kValueX, 635, first, column, wrapped, kMaxWrapped);
        if (wrapped.size() > before) specs_pages.starts.push_back(static_cast<int>(before));
    }
    kill_specification_data(&lines);
    return static_cast<int>(wrapped.size());
}

int specs_button(Act_t action, btn_s* button) {
    const int i = button_index(kSpecsKeys, 3, button);
    if (i < 0) return 1;
    switch (action) {
    case B_DESELECT:
    case B_INIT:
        show_pic(kSpecsPics[i][0]);
        break;
    case B_TOUCH:
    case B_KBD:
    case B_INITSELECT:
        show_pic(kSpecsPics[i][1]);
        break;
    case B_CLICK:
    case B_CR:
        show_pic(kSpecsPics[i][1]);
        if (i == 0)
            page_up();
        else if (i == 1)
            page_down();
        else
            specs_done = 1;
        break;
    default:
        break;
    }
    return 1;
}

int specs(int) {
    specs_done = 0;
    specs_first = 0;
    specs_pages.rows = 20;
    delete_tp_list();
    show_pic("bb3.ecl");
    set_screen_keys({174, 175, 27, 213, 196, 207});
    four_part_wipe("subback");
    do_node("Specs title");
    Buttons(B_INITALL, nullptr, &specs_group);
    do_node("Specs tp");
    set_tp_on_rects(3, kSpecsKeys, 0);
    const int n = Get_Specs_DB();
    specs_pages.last = n - 1;
    if (n > 0) {
        show_page();
        while (!specs_done) {
            const int r = Buttons(B_PROCESS, GetValid, &specs_group);
            if (r == 213)
                page_up();
            else if (r == 196)
                page_down();
            else if (r == 207)
                specs_done = 1;
        }
        Buttons(B_TERMALL, nullptr, &specs_group);
    }
    wrapped.clear();
    specs_pages.starts.clear();
    lastNode = 5;
    return specs_done;
}
