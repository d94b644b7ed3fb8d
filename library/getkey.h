// Key codes and key reading. A key code is one 16-bit space for keys, touch
// points and buttons: 1..255 character bytes, 128.. extended keys from the
// scan-code table, 257..511 Alt+keypad entries (256 + the byte), 255 the
// timed-out result of the waits.
#pragma once

#include <cstdint>

// Key codes the library and the programs name.
enum : int {
    KEY_TAB = 9,
    KEY_ENTER = 13,
    KEY_ESC = 27,
    KEY_SPACE = 32,
    KEY_F1 = 128,
    KEY_F10 = 137,
    KEY_HOME = 168,
    KEY_END = 169,
    KEY_LEFT = 170,
    KEY_RIGHT = 171,
    KEY_UP = 172,
    KEY_DOWN = 173,
    KEY_PGUP = 174,
    KEY_PGDN = 175,
    KEY_SHIFT_TAB = 219,
    KEY_INS = 222,
    KEY_DEL = 223,
    KEY_CTRL_BREAK = 224,
    KEY_CTRL_LEFT = 234,
    KEY_CTRL_RIGHT = 235,
    KEY_TIMEOUT = 255,
    KEY_ALT_KEYPAD = 256
};

// Key code of an extended key, by BIOS scan code 0..132.
extern const uint8_t key_tbl[133];

extern int global_single_step; // non-zero: delays wait for a key press
extern int global_esc_flag;    // set by a program's key hook on Esc
extern int DELAY_SCALE_FACTOR; // 0: no slow typing in text mode

// The program's key hook: every key code that get_key reads, except Alt+keypad
// entries, passes through it. Null: codes pass unchanged.
extern int (*get_key_extend)(int code);

// The key code of a scan code whose character byte is 0 (0 past the table).
int scan_to_key(unsigned scan);

int get_key();
int chk_key();
int no_key();
void clear_kbbuf();
int wait_key(int seconds, int defkey);
int wait_key_clicks(int nclicks, int defkey);
void mark_time_now();
long marked_time_elapsed();
long marked_time_end(int seconds);
