// The "Choose Vehicle" list of the model lines.
#include <algorithm>

#include "getkey.h"
#include "gfx13.h"
#include "screens.h"
#include "vakoglim.h"
#include "validkey.h"

namespace {

// Shows the model lines as a scrolling list and stores the chosen one in cur_vehicle. A list_state
// holds the window on the list, and the selected line is always first + sel. The key loop in
// choose_vehicle either moves the highlight within the window or shifts the window and redraws it.
// cur_vehicle changes only on Enter or a touched row, so Esc keeps the earlier choice.
constexpr int kX = 90, kY = 40, kW = 140, kH = 120;
constexpr int kMaxRows = 12;

struct list_state {
    int rows;  // rows shown: at most 12, never more than the model lines
    int first; // model line in the top row
    int sel;   // highlighted row
};

const char* row_text(const list_state& s) {
    // The range check keeps a bad state from reading past vehicle_names.
    const int line = s.first + s.sel;
    return vehicle_names != nullptr && line >= 0 && line < vehicle_count ? vehicle_names[line]
                                                                         : nullptr;
}

void redraw(const list_state& s) {
    draw_list_box(s.first, s.rows, kX, kY, kW, kH, vehicle_names, "Choose Vehicle", 0);
    highlight_row(s.sel, kX, kY, kW, true, row_text(s));
}

void move_highlight(list_state& s, int to) {
    // The old row is drawn plain before sel changes, because row_text takes its text from sel.
    highlight_row(s.sel, kX, kY, kW, false, row_text(s));
    s.sel = to;
    highlight_row(s.sel, kX, kY, kW, true, row_text(s));
}

// The first row that shows the current line, in steps of a page.
list_state opening_state(int rows) {
    // rows must be above 0, or the loop below would never end. With 30 lines, 12 rows and
    // cur_vehicle 26, first goes 0, 12, 24, is pulled back to 18 to fill the window, and sel
    // becomes 8.
    list_state s{rows, 0, 0};
    while (s.first + rows <= cur_vehicle) s.first += rows;
    if (s.first + rows > vehicle_count) s.first = vehicle_count - rows;
    s.first = std::max(s.first, 0);
    s.sel = cur_vehicle - s.first;
    return s;
}

void page_up(list_state& s) {
    // sel stays put when the window moves. From first 18 with 12 rows, the steps are 6, then 0,
    // then the highlight jumps to the top row.
    if (s.first > s.rows) {
        s.first -= s.rows;
    } else if (s.first > 0) {
        s.first = 0;
    } else {
        if (s.sel > 0) move_highlight(s, 0);
        return;
    }
    redraw(s);
}

void page_down(list_state& s) {
    // A full page is taken only if another full window would not overrun the end: with 30 lines
    // and 12 rows, first goes 0, 12, 18, then the highlight drops to the last row.
    if (s.first + 2 * s.rows < vehicle_count) {
        s.first += s.rows;
    } else if (s.first + s.rows < vehicle_count) {
        s.first = vehicle_count - s.rows;
    } else {
        if (s.sel != s.rows - 1) move_highlight(s, s.rows - 1);
        return;
    }
    redraw(s);
}

} // namespace

int choose_vehicle(int) {
    const int rows = std::min(kMaxRows, static_cast<int>(vehicle_count));
    show_and_free("basegry.ecl");
    layout_list_touch(rows, kX, kY, kW, kH);
    draw_list_box(0, rows, kX, kY, kW, kH, vehicle_names, "Choose Vehicle", 1);
    if (rows <= 0) return KEY_ESC;
    list_state s = opening_state(rows);
    redraw(s);
    show_ui_node("vehicle_ui");
    for (int k : {KEY_UP, KEY_DOWN, KEY_PGDN, KEY_PGUP, KEY_ENTER})
        valid_add(static_cast<unsigned char>(k));
    set_list_touch(rows);
    for (;;) {
        const int key = get_valid();
        if (key == KEY_UP) {
            if (s.sel > 0) {
                move_highlight(s, s.sel - 1);
            } else if (s.first > 0) {
                // The highlight stays on the top row, so the selected line still moves by one.
                --s.first;
                redraw(s);
            }
        } else if (key == KEY_DOWN) {
            if (s.sel < rows - 1) {
                move_highlight(s, s.sel + 1);
            } else if (s.first + rows < vehicle_count) {
                ++s.first;
                redraw(s);
            }
        } else if (key == KEY_PGUP) {
            page_up(s);
        } else if (key == KEY_PGDN) {
            page_down(s);
        } else if (key == KEY_ENTER) {
            cur_vehicle = static_cast<int16_t>(s.first + s.sel);
            return 9;
        } else if (key >= kFirstTouch && key < kFirstTouch + rows) {
            // A touch selects and confirms at once; move_highlight must run first because it sets
            // the sel read below.
            move_highlight(s, key - kFirstTouch);
            cur_vehicle = static_cast<int16_t>(s.first + s.sel);
            return 9;
        } else if (key == KEY_ESC) {
            return KEY_ESC;
        }
    }
}
