// Key codes and key reading. A key code is one 16-bit space for keys, touch
// points and buttons: 1..255 character bytes, 128.. extended keys from the
// scan-code table, 257..511 Alt+keypad entries (256 + the byte), 255 the
// timed-out result of the waits.
#pragma once

#include <cstdint>

// Key codes the library and the programs name. Alt+digit and Alt+letter are
// 128 + the character; Alt+keypad entries are KEY_ALT_KEYPAD + the byte.
enum : int {
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_ENTER = 13,
    KEY_ESC = 27,
    KEY_SPACE = 32,
    KEY_F1 = 128,
    KEY_F2 = 129,
    KEY_F3 = 130,
    KEY_F4 = 131,
    KEY_F5 = 132,
    KEY_F6 = 133,
    KEY_F7 = 134,
    KEY_F8 = 135,
    KEY_F9 = 136,
    KEY_F10 = 137,
    KEY_SHIFT_F1 = 138,
    KEY_SHIFT_F2 = 139,
    KEY_SHIFT_F3 = 140,
    KEY_SHIFT_F4 = 141,
    KEY_SHIFT_F5 = 142,
    KEY_SHIFT_F6 = 143,
    KEY_SHIFT_F7 = 144,
    KEY_SHIFT_F8 = 145,
    KEY_SHIFT_F9 = 146,
    KEY_SHIFT_F10 = 147,
    KEY_CTRL_F1 = 148,
    KEY_CTRL_F2 = 149,
    KEY_CTRL_F3 = 150,
    KEY_CTRL_F4 = 151,
    KEY_CTRL_F5 = 152,
    KEY_CTRL_F6 = 153,
    KEY_CTRL_F7 = 154,
    KEY_CTRL_F8 = 155,
    KEY_CTRL_F9 = 156,
    KEY_CTRL_F10 = 157,
    KEY_ALT_F1 = 158,
    KEY_ALT_F2 = 159,
    KEY_ALT_F3 = 160,
    KEY_ALT_F4 = 161,
    KEY_ALT_F5 = 162,
    KEY_ALT_F6 = 163,
    KEY_ALT_F7 = 164,
    KEY_ALT_F8 = 165,
    KEY_ALT_F9 = 166,
    KEY_ALT_F10 = 167,
    KEY_HOME = 168,
    KEY_END = 169,
    KEY_LEFT = 170,
    KEY_RIGHT = 171,
    KEY_UP = 172,
    KEY_DOWN = 173,
    KEY_PGUP = 174,
    KEY_PGDN = 175,
    KEY_ALT_0 = 176,
    KEY_ALT_1 = 177,
    KEY_ALT_2 = 178,
    KEY_ALT_3 = 179,
    KEY_ALT_4 = 180,
    KEY_ALT_5 = 181,
    KEY_ALT_6 = 182,
    KEY_ALT_7 = 183,
    KEY_ALT_8 = 184,
    KEY_ALT_9 = 185,
    KEY_ALT_A = 193,
    KEY_ALT_B = 194,
    KEY_ALT_C = 195,
    KEY_ALT_D = 196,
    KEY_ALT_E = 197,
    KEY_ALT_F = 198,
    KEY_ALT_G = 199,
    KEY_ALT_H = 200,
    KEY_ALT_I = 201,
    KEY_ALT_J = 202,
    KEY_ALT_K = 203,
    KEY_ALT_L = 204,
    KEY_ALT_M = 205,
    KEY_ALT_N = 206,
    KEY_ALT_O = 207,
    KEY_ALT_P = 208,
    KEY_ALT_Q = 209,
    KEY_ALT_R = 210,
    KEY_ALT_S = 211,
    KEY_ALT_T = 212,
    KEY_ALT_U = 213,
    KEY_ALT_V = 214,
    KEY_ALT_W = 215,
    KEY_ALT_X = 216,
    KEY_ALT_Y = 217,
    KEY_ALT_Z = 218,
    KEY_SHIFT_TAB = 219,
    KEY_ALT_MINUS = 220,
    KEY_ALT_EQUALS = 221,
    KEY_INS = 222,
    KEY_DEL = 223,
    KEY_CTRL_BREAK = 224,
    KEY_CTRL_PRTSC = 225,
    KEY_CTRL_HOME = 232,
    KEY_CTRL_END = 233,
    KEY_CTRL_LEFT = 234,
    KEY_CTRL_RIGHT = 235,
    KEY_CTRL_PGUP = 238,
    KEY_CTRL_PGDN = 239,
    KEY_TIMEOUT = 255,
    KEY_ALT_KEYPAD = 256,
};

// Key code of an extended key, by BIOS scan code 0..132.
extern const uint8_t key_tbl[133];

extern int global_single_step; // non-zero: delays wait for a key press
extern int global_esc_flag;    // set by a program's key hook on Esc
extern int DELAY_SCALE_FACTOR; // 0: no slow typing in text mode

// The program's key hook: every key code that get_key reads, except Alt+keypad
// entries, passes through it. Null: codes pass unchanged.
extern int (*get_key_extend)(int code);

// The programs' hidden quit keys. Alt-B Alt-Y Alt-E in a row: every key read
// goes through here, `last` keeps the sequence between calls; true when the
// key completes it.
bool quit_sequence_done(int key, int& last);
// The hidden keys both programs' key hooks share: the quit sequence above
// ends the program in text mode; Alt-D/Alt-N switch slow typing off/on,
// Ctrl-Left/Ctrl-Right single-stepping of delays on/off.
void shared_hidden_keys(int key, int& last);
// Text mode, the cursor home, exit code 0.
[[noreturn]] void quit_to_text();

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
