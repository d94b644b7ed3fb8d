// The individual options screen.
//
// Lines of the list: an item's first line is "[ ] " (or "[x] "), its first
// words, the pen escape to pixel 530 and its price word; continuation lines
// start at pixel 45. The package's selection lives in the database interface:
// every check goes through its option rules and the marks follow its flags.
// Cancel puts the package's selection, selectable flags and prices back as
// they were when the screen was entered.
#include "ind_opt.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "commas.h"
#include "drawlog.h"
#include "driver.h"
#include "fnt_func.h"
#include "fnt_para.h"
#include "mouse.h"
#include "quoved.h"
#include "resfile.h"
#include "screen.h"
#include "set_boxp.h"
#include "validkey.h"

// Runs the screen as a flat vector of drawn lines, `wrapped`, with `begins` and `lengths` mapping
// each item to its lines. ind_opt snapshots the selection, fetches the package's arrays, fills the
// lines from the saved copy or a rebuild, then loops on Buttons until ok_step or cancel_step sets
// ind_done. ind_top, ind_current and ind_last_shown are item numbers, while ind_rows counts lines,
// so scrolling and clicks convert through the two tables. A check changes the database's flags
// first; then the pointers are fetched again, the marks are synced and the total is recomputed.
int ind_done = 0;
int ind_top = 0;
int ind_rows = 18;
int ind_current = 0;
int ind_last_shown = -1;
int ind_items = 0;
int ind_line_count = 0;
int ind_list_focus = 0;
std::vector<int> lengths;
std::vector<int> begins;

namespace {

// The font's word space as ind_opt found it. The list is drawn with a space of 8, so both ok_step
// and cancel_step put this value back before the screen ends.
int ind_space = 0;

// The lines and item tables of the last OK, with the (model line, model,
// package) they were built for.
struct saved_list {
    // While this is false the key and lines below are ignored, and the next entry rebuilds the
    // list.
    bool valid = false;
    int model_line = -1, model = -1, package = -1;
    std::vector<std::string> lines;
    std::vector<int> lengths, begins;
    int items = 0;
};
saved_list saved;

// The package's selection state as the screen found it.
struct selection_state {
    // Stays -1 until a screen is entered; restore_entry_state then has nothing to put back.
    int package = -1;
    std::vector<int16_t> selected, selectable;
    std::vector<double> prices;
};
selection_state on_entry;

// The window's first text row.
constexpr int kListTextTop = 55;
// The highlight bar covers its item's rows and no pixel of the rows around.
constexpr int kBarTop = kListTextTop;

// A key's position here is the button index used by ind_opt_button: 0 OK, 1 Cancel, 2 up, 3 check,
// 4 down, 5 the list itself. Reordering it means changing kStems and the switch in the handler
// too.
constexpr int kIndKeys[6] = {207, 27, 1003, 1004, 1005, 1006};

btn_s ind_btns[6] = {
    {B_STD, B_NORMAL, 207, 0, 207, nullptr, ind_opt_button, {5, 1, 0, 0, 1, 5}},
    {B_STD, B_NORMAL, 27, 0, 27, nullptr, ind_opt_button, {0, 5, 0, 0, 5, 0}},
    {B_STD, B_NORMAL, 1003, 0, 1003, nullptr, ind_opt_button, {0, 0, -2, -2, 0, 0}},
    {B_STD, B_NORMAL, 1004, 0, 1004, nullptr, ind_opt_button, {0, 0, -2, -2, 0, 0}},
    {B_STD, B_NORMAL, 1005, 0, 1005, nullptr, ind_opt_button, {0, 0, -2, -2, 0, 0}},
    {B_STD, B_NORMAL, 1006, 0, 1006, nullptr, ind_opt_button, {1, 0, -2, -2, 0, 1}},
};
BtnGrp_s ind_group = {6, nullptr, ind_btns, 0};

// Picture stems for buttons 0 to 4. The list, index 5, has no picture, so callers test index < 5
// before show_button and use list_frame otherwise.
const char* const kStems[5] = {"ok3", "cancel2", "up3", "check", "dn3"};

// Changes the current font only, so a later font switch can leave the new font with another space.
// The value is narrowed to 8 bits.
void set_space(int v) {
    if (glob_fnt_ctrl.font != nullptr) glob_fnt_ctrl.font->space_size = static_cast<uint8_t>(v);
}
int current_space() {
    return glob_fnt_ctrl.font != nullptr ? glob_fnt_ctrl.font->space_size : 0;
}

// Guards the table lookups below. The test against wrapped.size() matters because `begins`
// outlives the lines: ind_opt clears `wrapped` on leaving but keeps the tables.
bool item_ok(int i) {
    return i >= 0 && i < ind_items && static_cast<size_t>(i) < begins.size() &&
           static_cast<size_t>(begins[static_cast<size_t>(i)]) < wrapped.size();
}

// 0, -1 and -2 stand for price words, not amounts, and add nothing. Amounts below -2 count, so an
// item at -150 lowers the total by 150.
bool counts_in_total(double price) {
    return price > 0 || price < -2;
}

// The first line of item i.
std::string& first_line(int i) {
    // Call only after item_ok(i), since neither index is checked here. The reference lets
    // sync_marks edit the mark in place.
    return wrapped[static_cast<size_t>(begins[static_cast<size_t>(i)])];
}

// The total as the screen shows it: "%-6.0f" with thousands commas; `cut`
// drops the blanks the left-aligned format adds.
std::string total_text(double total, bool cut) {
    char plain[64];
    // Pads to six characters: 950 becomes "950" and three blanks. Because the number is
    // left-aligned, cutting at the first blank leaves all its digits.
    std::snprintf(plain, sizeof plain, "%-6.0f", total);
    if (cut) {
        if (char* blank = std::strchr(plain, ' ')) *blank = '\0';
    }
    char out[64 + 24];
    insert_commas(out, plain, 20);
    return out;
}

// The total beside the panel's dollar sign (at x 521, its advance ending at
// the total's 530, so "$175" reads as one text); a credit's minus sign goes
// before the dollar sign.
void draw_total(bool cut) {
    constexpr int kDollarX = 521;
    const std::string t = total_text(std::fabs(total_add), cut);
    fnt_disp_para(530, 384, 15, t.c_str(), static_cast<int>(t.size()), 0);
    if (total_add < 0) fnt_disp_para(kDollarX - fnt_str_len("-") - 1, 384, 15, "-", 1, 0);
}

void show_button(int index, bool highlight) {
    const std::string name = std::string(kStems[index]) + (highlight ? "r.ecl" : ".ecl");
    show_pic(name.c_str());
}

// ind_list_focus gets no assignment in this file after its initial 0; frame receives its address,
// and the loop in ind_opt reads it to decide whether the arrow keys move through the list.
void list_frame(int on) {
    frame(12, 41, 564, 327, on, &ind_list_focus);
}

// The highlight comes last because DispInfo_Ind repaints the window, sets ind_last_shown and may
// lower ind_current.
void redraw_window() {
    DispInfo_Ind("INDWIN1.ECL", "Ind Options Win1 setup", wrapped, ind_top, ind_rows, ind_items - 1,
                 20, 55);
    list_frame(ind_list_focus);
    Show_Ind_Opt(ind_current, 1);
}

// Fetches the package's lists from the database interface again: a check or a
// rebuild of the package data may have moved them.
void fetch_package_lists() {
    // A negative count becomes 0, and ind_items and num_ind_opt are kept equal.
    ind_items = num_ind_opt = std::max(0, get_num_variable_list(CURRENT_PEP));
    ind_lines = get_variable_list(CURRENT_PEP);
    ind_prices = get_option_prices(CURRENT_PEP);
    sel_map = get_selected_map(CURRENT_PEP);
    // With one array missing the list counts as empty, so loops over ind_items don't touch a null
    // pointer.
    if (ind_lines == nullptr || ind_prices == nullptr || sel_map == nullptr)
        ind_items = num_ind_opt = 0;
}

void remember_entry_state() {
    // Must run before Get_Ind_Options_DB, which clears the selection; a later snapshot would make
    // Cancel restore the cleared state. When an array is missing, the vectors stay empty and
    // Cancel restores nothing.
    on_entry = {};
    on_entry.package = CURRENT_PEP;
    const int16_t* sel = get_selected_map(CURRENT_PEP);
    const int16_t* able = get_selectable_map(CURRENT_PEP);
    const double* prices = get_option_prices(CURRENT_PEP);
    const int n = get_num_variable_list(CURRENT_PEP);
    if (sel == nullptr || able == nullptr || prices == nullptr || n <= 0) return;
    on_entry.selected.assign(sel, sel + n);
    on_entry.selectable.assign(able, able + n);
    on_entry.prices.assign(prices, prices + n);
}

void restore_entry_state() {
    if (on_entry.package < 0 || on_entry.selected.empty()) return;
    // The pointers are fetched anew for the package recorded on entry, since checks may have moved
    // the arrays.
    int16_t* sel = get_selected_map(on_entry.package);
    int16_t* able = get_selectable_map(on_entry.package);
    double* prices = get_option_prices(on_entry.package);
    // A changed item count means the copies no longer fit the arrays, so nothing is written.
    if (sel == nullptr || able == nullptr || prices == nullptr ||
        get_num_variable_list(on_entry.package) != static_cast<int>(on_entry.selected.size()))
        return;
    std::copy(on_entry.selected.begin(), on_entry.selected.end(), sel);
    std::copy(on_entry.selectable.begin(), on_entry.selectable.end(), able);
    std::copy(on_entry.prices.begin(), on_entry.prices.end(), prices);
}

// Where a line's price word starts: after the pen escape to the price column.
constexpr std::string_view kPriceColumn = "\\x530\\";

// The price words of the first lines follow the prices the option rules left
// (a price change of another item's check). Returns whether item i's changed.
bool sync_price_word(int i) {
    std::string& line = first_line(i);
    const size_t at = line.rfind(kPriceColumn);
    if (at == std::string::npos) return false;
    const std::string word = ind_price_word(ind_prices[i]);
    if (line.compare(at + kPriceColumn.size(), std::string::npos, word) == 0) return false;
    line.replace(at + kPriceColumn.size(), std::string::npos, word);
    return true;
}

// The marks of the lines follow the package's flags, and their price words
// the package's prices; when `repaint` is set, items inside the window get
// their check box repainted, or the whole item when its price changed.
void sync_marks(bool repaint) {
    const int pitch = font_pitch();
    for (int i = 0; i < ind_items; ++i) {
        if (!item_ok(i)) continue;
        std::string& line = first_line(i);
        if (line.size() < 3) continue;
        const bool shown = repaint && i >= ind_top && i <= ind_last_shown;
        if (sync_price_word(i)) {
            line[1] = sel_map[i] ? 'x' : ' ';
            if (shown) Show_Ind_Opt(i, i == ind_current ? 1 : 0);
            continue;
        }
        const char mark = sel_map[i] ? 'x' : ' ';
        if (line[1] == mark) continue;
        line[1] = mark;
        if (shown) {
            const int y =
                55 +
                (begins[static_cast<size_t>(i)] - begins[static_cast<size_t>(ind_top)]) * pitch;
            set_box_pel(20, static_cast<unsigned>(y), 24, static_cast<unsigned>(pitch), 0);
            fnt_disp_para(20, y, 14, line.c_str(), 3, 0);
        }
    }
}

bool reuse_saved() {
    // The item count is compared along with the key, so tables of another length are not used with
    // the current arrays.
    if (!saved.valid || saved.model_line != MODEL_LINE || saved.model != MODEL ||
        saved.package != CURRENT_PEP || saved.items != ind_items)
        return false;
    // The lines are copied, not moved, so the saved list survives the clearing of `wrapped` on
    // exit. They must be in place before sync_marks, whose item_ok test looks at `wrapped`.
    wrapped = saved.lines;
    lengths = saved.lengths;
    begins = saved.begins;
    ind_line_count = static_cast<int>(wrapped.size());
    // The flags may have changed since the lines were saved, so the marks are brought up to date.
    // Nothing is painted, as the window has not been drawn yet.
    sync_marks(false);
    return true;
}

void ok_step() {
    set_space(ind_space);
    // Has to be worked out before the next line overwrites OLD_IND_PEP.
    pep_changed = CURRENT_PEP != OLD_IND_PEP ? 1 : 0;
    OLD_PEP = OLD_IND_PEP = CURRENT_PEP;
    const char* name =
        pep_names && CURRENT_PEP >= 0 && CURRENT_PEP < num_pep && pep_names[CURRENT_PEP]
            ? pep_names[CURRENT_PEP]
            : "";
    std::snprintf(glob_info.package_name, sizeof glob_info.package_name, "%s", name);
    double price = 0, save = 0;
    if (pep_price && pep_save && CURRENT_PEP >= 0 && CURRENT_PEP < num_pep) {
        price = pep_price[CURRENT_PEP];
        save = pep_save[CURRENT_PEP];
    }
    // A price of 0 or less passes through unchanged. Otherwise the saving is taken off: 1200 with
    // 200 saved gives 1000, while 500 with 500 saved gives -4 instead of 0.
    glob_info.package_price = price <= 0 ? price : (price - save == 0 ? -4.0 : price - save);
    glob_info.options_total = total_add;
    last_options_model_line = MODEL_LINE;
    last_options_model = MODEL;
    saved.valid = true;
    saved.model_line = MODEL_LINE;
    saved.model = MODEL;
    saved.package = CURRENT_PEP;
    // Copied here because ind_opt empties `wrapped` once its loop ends.
    saved.lines = wrapped;
    saved.lengths = lengths;
    saved.begins = begins;
    saved.items = ind_items;
    ind_done = 1;
}

// Cancel: the package's selection goes back to what it was on entry, so the
// committed options total still counts exactly the marked items.
void cancel_step() {
    // The saved list, glob_info and the last_options values are left as they were; only ok_step
    // writes them.
    set_space(ind_space);
    pep_changed = CURRENT_PEP == OLD_IND_PEP ? 0 : 1;
    restore_entry_state();
    // OLD_IND_PEP must take the package shown before CURRENT_PEP returns to OLD_PEP; in the other
    // order the package shown would be lost.
    OLD_IND_PEP = CURRENT_PEP;
    CURRENT_PEP = OLD_PEP;
    ind_done = 1;
}

void click_list() {
    int x = 0, y = 0;
    pd_read(&x, &y);
    const int pitch = font_pitch() > 0 ? font_pitch() : 17;
    const int row = (y - kBarTop) / pitch;
    if (!item_ok(ind_top)) return;
    const int rows = std::min(ind_rows, ind_line_count - begins[static_cast<size_t>(ind_top)]);
    if (row < 0 || row >= rows) return;
    Show_Ind_Opt(ind_current, 0);
    int item = ind_top, sum = 0;
    const int last = std::min(ind_last_shown + 1, ind_items - 1);
    for (; item <= last; ++item) {
        sum += lengths[static_cast<size_t>(item)];
        if (row < sum) break;
    }
    ind_current = std::min(item, last);
    check_option(ind_current);
}

} // namespace

std::string ind_price_word(double price) {
    if (price == 0) return "n/a";
    if (price == -1) return "n/c";
    if (price == -2) return "inc";
    char plain[64];
    std::snprintf(plain, sizeof plain, "%-6.0f", price);
    char out[64 + 24];
    insert_commas(out, plain, 20);
    return credit_text(out);
}

// Compares the key only; reuse_saved also requires the item count to match.
bool ind_saved_for(int model_line, int model, int package) {
    return saved.valid && saved.model_line == model_line && saved.model == model &&
           saved.package == package;
}

// Refers to the live saved list, so its contents change with the next OK or
// ind_opt_invalidate_saved.
const std::vector<std::string>& ind_saved_lines() {
    return saved.lines;
}

// The next entry then rebuilds the list, which also clears the package's selection.
void ind_opt_invalidate_saved() {
    saved = {};
}

int Get_Ind_Options_DB() {
    fetch_package_lists();
    // A rebuilt list starts with nothing selected: the rules undo every
    // selection with its added items and price changes.
    clear_package_selection(CURRENT_PEP);
    // Clearing the selection may move the arrays, so the pointers are fetched a second time.
    fetch_package_lists();
    lengths.assign(static_cast<size_t>(ind_items), 0);
    begins.assign(static_cast<size_t>(ind_items), 0);
    wrapped.clear();
    // Measured in the font and word space the list is drawn with, so that the
    // lines end left of the price column as they are shown.
    std::vector<std::vector<std::string>> texts(static_cast<size_t>(ind_items));
    const int saved_font = glob_fnt_ctrl.handle;
    const int saved_color = glob_fnt_ctrl.color;
    const int saved_space = current_space();
    do_node("Ind Options Win1 setup");
    // The node may have switched fonts, so the list font's own space is noted separately from
    // saved_space.
    const int list_space = current_space();
    set_space(8);
    // A null text is wrapped as an empty one, so item numbers still match the database's arrays.
    for (int i = 0; i < ind_items; ++i)
        word_wrap(ind_lines[i] ? ind_lines[i] : "", 45, 520, "[ ] ", "\\x45\\",
                  texts[static_cast<size_t>(i)], INT_MAX);
    // Must precede set_fnt, while the list font is still current; saved_space then goes to the
    // font put back.
    set_space(list_space);
    set_fnt(saved_font);
    set_space(saved_space);
    glob_fnt_ctrl.color = saved_color;
    for (int i = 0; i < ind_items; ++i) {
        const size_t k = static_cast<size_t>(i);
        // Running sum of the lengths: 2, 1, 3 gives begins 0, 2, 3. The previous item's length
        // must be complete by now.
        begins[k] = i == 0 ? 0 : begins[k - 1] + lengths[k - 1];
        const std::string word = ind_price_word(ind_prices[i]);
        const std::vector<std::string>& lines = texts[k];
        for (size_t l = 0; l < lines.size(); ++l) {
            wrapped.push_back(l == 0 ? lines[l] + "\\x530\\" + word : lines[l]);
            ++lengths[k];
        }
    }
    return static_cast<int>(wrapped.size());
}

void DispInfo_Ind(const char* clip, const char* node, const std::vector<std::string>& lines,
                  int top, int rows, int last, int x, int y) {
    show_pic(clip);
    do_node(node);
    set_space(8);
    // Set before the early return, so an empty or invalid list reads as nothing shown.
    ind_last_shown = top - 1;
    if (top < 0 || top > last || !item_ok(top)) return;
    int sum = 0;
    // Only whole items count as shown. With 18 rows and lengths 10, 6, 4 the sums are 10, 16, 20,
    // so the third item is left out.
    for (int i = top; i <= last && item_ok(i); ++i) {
        sum += lengths[static_cast<size_t>(i)];
        if (sum > rows) break;
        ind_last_shown = i;
    }
    // After scrolling down by one item, a long new item may still not fit; the cursor then steps
    // back to the one before it, and the next press scrolls further.
    if (ind_last_shown < ind_current) ind_current = std::max(0, ind_current - 1);
    const int pitch = font_pitch();
    const int from = begins[static_cast<size_t>(top)];
    // An item taller than the window shows its first rows only.
    const int to = ind_last_shown >= top ? begins[static_cast<size_t>(ind_last_shown)] +
                                               lengths[static_cast<size_t>(ind_last_shown)]
                                         : from + rows;
    for (int l = from; l < to && l < static_cast<int>(lines.size()); ++l)
        fnt_disp_str(x, y + (l - from) * pitch, glob_fnt_ctrl.color,
                     lines[static_cast<size_t>(l)].c_str(),
                     static_cast<unsigned>(glob_fnt_ctrl.options));
}

void Show_Ind_Opt(int item, int on) {
    if (!item_ok(item) || !item_ok(ind_top)) return;
    set_space(8);
    const int pitch = font_pitch();
    const int top_line = begins[static_cast<size_t>(ind_top)];
    const int first = begins[static_cast<size_t>(item)];
    const int n = std::min(lengths[static_cast<size_t>(item)], ind_rows);
    if (first < top_line) return;
    set_box_pel(17, static_cast<unsigned>(kBarTop + (first - top_line) * pitch), 557,
                static_cast<unsigned>(pitch * n), on ? 14 : 0);
    if (on) drawlog_label_fill("bar");
    // On the rows the window draws, so that a repainted item stays in line.
    for (int l = first; l < first + n && l < static_cast<int>(wrapped.size()); ++l)
        fnt_disp_str(20, kListTextTop + (l - top_line) * pitch, on ? 0 : 14,
                     wrapped[static_cast<size_t>(l)].c_str(),
                     static_cast<unsigned>(glob_fnt_ctrl.options));
}

void do_up_ind_line() {
    if (ind_current <= 0) return;
    // At the top edge the window moves up by one item and is fully redrawn; elsewhere repainting
    // the two affected items is enough.
    if (ind_current == ind_top) {
        --ind_current;
        ind_top = ind_current;
        redraw_window();
    } else {
        Show_Ind_Opt(ind_current, 0);
        --ind_current;
        Show_Ind_Opt(ind_current, 1);
    }
}

void do_dn_ind_line() {
    if (ind_current >= ind_items - 1) return;
    // ind_top moves by a whole item, not a line, so the window starts on an item's first line.
    // DispInfo_Ind may then correct ind_current.
    if (ind_current == ind_last_shown) {
        ++ind_current;
        ++ind_top;
        redraw_window();
    } else {
        Show_Ind_Opt(ind_current, 0);
        ++ind_current;
        Show_Ind_Opt(ind_current, 1);
    }
}

void check_option(int item) {
    if (!item_ok(item)) return;
    handle_option_menu_interaction(CURRENT_PEP, item);
    // The option rules may have moved the arrays; the loops below must not use the old pointers.
    fetch_package_lists();
    sync_marks(true);
    // Summed afresh instead of adjusted by this item's price, because one check can change other
    // items and prices too.
    total_add = 0;
    for (int i = 0; i < ind_items; ++i)
        if (sel_map[i] && counts_in_total(ind_prices[i])) total_add += ind_prices[i];
    // sync_marks paints a changed box in the normal colours, so the highlight is drawn again over
    // the whole item.
    Show_Ind_Opt(item, 1);
    show_pic("indwin2.ecl");
    do_node("Ind Options Win2 setup");
    draw_total(true);
}

int ind_opt_button(Act_t action, btn_s* button) {
    const int index = button_index(kIndKeys, 6, button);
    if (index < 0) return 1;
    switch (action) {
    case B_DESELECT:
    case B_INIT:
        if (index < 5)
            show_button(index, false);
        else
            list_frame(0);
        break;
    case B_TOUCH:
    case B_KBD:
    case B_INITSELECT:
        if (index < 5) {
            show_button(index, true);
            list_frame(0);
        } else {
            list_frame(1);
        }
        break;
    case B_CLICK:
    case B_CR:
        if (index < 5)
            show_button(index, true);
        else
            list_frame(1);
        switch (index) {
        case 0:
            ok_step();
            break;
        case 1:
            cancel_step();
            break;
        case 2:
        case 4:
            // Enter on the up or down button checks the current item; only a click scrolls.
            if (action == B_CR) {
                check_option(ind_current);
            } else {
                if (index == 2)
                    do_up_ind_line();
                else
                    do_dn_ind_line();
                list_frame(1);
            }
            break;
        case 3:
            check_option(ind_current);
            list_frame(1);
            break;
        default:
            if (action == B_CR)
                check_option(ind_current);
            else
                click_list();
            break;
        }
        break;
    default:
        break;
    }
    return 1;
}

int ind_opt(int) {
    ind_done = 0;
    pep_changed = OLD_IND_PEP != CURRENT_PEP ? 1 : 0;
    ind_top = 0;
    ind_rows = 18;
    ind_current = 0;
    ind_space = current_space();
    set_space(8);
    delete_tp_list();
    set_screen_keys({207, 195, 27});
    four_part_wipe("opt2b");
    Buttons(B_INITALL, nullptr, &ind_group);
    do_node("Ind Options tp");
    set_tp_on_rects(6, kIndKeys, 0);

    remember_entry_state();
    fetch_package_lists();
    if (!reuse_saved()) ind_line_count = Get_Ind_Options_DB();
    DispInfo_Ind("INDWIN1.ECL", "Ind Options Win1 setup", wrapped, ind_top, ind_rows, ind_items - 1,
                 20, 55);
    Show_Ind_Opt(0, 1);
    total_add = 0;
    for (int i = 0; i < ind_items; ++i)
        if (item_ok(i) && first_line(i).starts_with("[x]") && counts_in_total(ind_prices[i]))
            total_add += ind_prices[i];
    show_pic("indwin2.ecl");
    do_node("Ind Options Win2 setup");
    draw_total(false);

    int r = 0;
    while (!ind_done) {
        r = Buttons(B_PROCESS, GetValid, &ind_group);
        if (r == 172 && ind_list_focus == 1)
            do_up_ind_line();
        else if (r == 173 && ind_list_focus == 1)
            do_dn_ind_line();
        else if (r == 195)
            cancel_step();
    }
    Buttons(B_TERMALL, nullptr, &ind_group);
    wrapped.clear();
    lastNode = 9;
    return r;
}
