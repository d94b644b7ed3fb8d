// Command buttons and data-entry fields in one button group, as the lease/buy
// calculator and the additional charges have them.
#include "entry_screen.h"

#include "fld_draw.h"
#include "fnt_func.h"
#include "getkey.h"
#include "lease_bu.h"
#include "mouse.h"
#include "screen.h"

namespace {

// Drives a screen's fields and command buttons through one entry_screen record. entry_button
// starts an edit when a field gets the focus or a click; the field's exit function may raise
// restore_pending through entry_unchecked, and the edit then puts the saved value back before the
// fields and figures are redrawn. entry_run feeds the edit's last key back to the group.
void edit(entry_screen& s, int k) {
    s.save(k);
    s.restore_pending = false;
    pd_show();
    s.exit_key = edit_field(s.fields, k);
    pd_hide();
    if (s.restore_pending) {
        s.restore(k);
        s.restore_pending = false;
    }
    redraw_block(s.fields);
    s.after_edit();
}

} // namespace

int entry_button(entry_screen& s, Act_t action, btn_s* button) {
    // For an unknown button this is negative, so entry_run then reads fresh keys.
    s.index = button_index(s.keys, s.key_count, button);
    const int i = s.index;
    if (i < 0) return 1;
    const bool is_field = i >= s.first_field;
    switch (action) {
    case B_DESELECT:
    case B_INIT:
        if (is_field)
            disp_normal_field(&s.fields[i - s.first_field]);
        else
            show_pic(s.normal_pics[i]);
        break;
    case B_TOUCH:
    case B_KBD:
    case B_INITSELECT:
        if (is_field)
            edit(s, i - s.first_field);
        else
            show_pic(s.high_pics[i]);
        break;
    case B_CLICK:
    case B_CR:
        if (is_field) {
            edit(s, i - s.first_field);
            break;
        }
        show_pic(s.high_pics[i]);
        s.command(i);
        break;
    default:
        break;
    }
    return 1;
}

int entry_exit_key(entry_screen& s) {
    if (s.exit_key == KEY_ENTER) s.exit_key = KEY_TAB;
    return s.exit_key;
}

void entry_run(entry_screen& s, BtnGrp_s* group, int (*exit_key_source)(), void (*cancel)()) {
    while (!s.done) {
        int r;
        // Esc is not replayed, so abandoning an edit does not also press the button that has Esc
        // as its key.
        if (s.index >= s.first_field && s.exit_key != KEY_ESC && s.exit_key != 0)
            r = Buttons(B_PROCESS, exit_key_source, group);
        else
            r = Buttons(B_PROCESS, GetValid, group);
        if (r == KEY_ALT_C) cancel();
    }
}

void entry_draw_fields(const entry_screen& s) {
    // Frames come first so that the values drawn next lie on top.
    for (const field* f = s.fields; f->len != -1; ++f)
        DrawDEField(f->col, f->row, f->len, 7, 15, 8);
    redraw_block(s.fields);
}

bool entry_unchecked(entry_screen& s, int key) {
    // While Field_Click_Mouse is set, even Esc leaves the text to the normal check.
    if ((key == KEY_ESC || (key >= KEY_F1 && key <= KEY_F5)) && Field_Click_Mouse == 0) {
        s.restore_pending = true;
        return true;
    }
    return false;
}

int entry_accept() {
    set_fnt(0);
    if (glob_fnt_ctrl.font) glob_fnt_ctrl.font->h_gap = 1;
    return 1;
}
