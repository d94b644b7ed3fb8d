// The machinery that the lease/buy calculator and the additional charges
// share: a button group of command buttons followed by data-entry fields as
// buttons. A field is edited when it gets the focus or a click; the key that
// ends the edit is fed back to the group, so that it moves the focus or acts
// as a button's key. An Esc that ends an edit unchecked puts back the value
// the edit began with.
#pragma once

#include "button.h"
#include "fldedit.h"

struct entry_screen {
    field* fields;   // the field set, ended by an entry whose len is -1
    const int* keys; // the key list: the commands, then one key per field
    int key_count;
    int first_field;                // index of the first field's button
    const char* const* normal_pics; // per command button
    const char* const* high_pics;
    void (*save)(int field);    // before an edit: what an unchecked Esc puts back
    void (*restore)(int field); // after an edit that an Esc ended unchecked
    void (*after_edit)();       // the screen's figures after every edit
    void (*command)(int index); // a command button clicked
    int done = 0;
    int index = 0;    // the button that last received an action
    int exit_key = 0; // the key that ended the last edit
    bool restore_pending = false;
};

// The record that ends a field set.
inline field entry_fields_end() {
    field f{};
    f.len = -1;
    return f;
}

// The button processor of such a screen; 1 for every action.
int entry_button(entry_screen& s, Act_t action, btn_s* button);
// The key source while a field has the focus: the key that ended its edit,
// Enter turned into Tab.
int entry_exit_key(entry_screen& s);
// The run of the screen until its done flag: the key that ended an edit, or
// a new one; Alt-C calls `cancel`.
void entry_run(entry_screen& s, BtnGrp_s* group, int (*exit_key_source)(), void (*cancel)());
// The fields' sunken frames and their values.
void entry_draw_fields(const entry_screen& s);
// An exit function's first test: Esc (or F1 to F5) that is not a click into
// another field lets the text through unchecked, and the edit's old value is
// put back after it. True when the text is to be accepted so.
bool entry_unchecked(entry_screen& s, int key);
// An exit function's acceptance: font 0 current again with its gap; 1.
int entry_accept();
