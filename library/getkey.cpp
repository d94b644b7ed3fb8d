/*
 * Reads keys through BIOS interrupt 16h, turns them into single key codes and waits for them
 * against the tick clock. Whatever reads by way of get_key, the waits and no_key included, also
 * runs the program's hook; clear_kbbuf goes round it. mark_time_now stores a moment from which
 * waits with a negative amount are then counted.
 */
#include "getkey.h"

#include "pc/pc.h"
#include "vidlib.h"
#include "vmode.h"

int global_single_step = 0;
int global_esc_flag = 0;
int DELAY_SCALE_FACTOR = 1;
int (*get_key_extend)(int code) = nullptr;

namespace {

long mark_time_value = 0;

int hook(int code) {
    return get_key_extend ? get_key_extend(code) : code;
}

// Start of a wait: now, or the marked time for a negative amount.
int32_t wait_start(int& amount) {
    int32_t start = pc::clock();
    if (amount < 0) {
        amount = -amount;
        // A mark of 0 counts as no mark, and the wait then runs from now. With a mark at tick
        // 1000, wait_key(-10, k) ends at tick 1182.
        if (mark_time_value != 0) start = static_cast<int32_t>(mark_time_value);
    }
    return start;
}

// The BIOS clock runs at about 18.2 ticks a second; in integers, 10 seconds give 180 + 2 = 182.
int32_t seconds_to_ticks(int32_t seconds) {
    return seconds * 18 + seconds / 5;
}

int wait_until(int32_t deadline, int defkey) {
    for (;;) {
        // The key is looked for before the clock, so one already waiting is returned even when the
        // deadline has passed.
        if (chk_key()) return get_key();
        if (pc::clock() >= deadline) return defkey;
    }
}

} // namespace

// clang-format off
const uint8_t key_tbl[133] = {
    224,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0, 219,
    209, 215, 197, 210, 212, 217, 213, 201, 207, 208,   0,   0,   0,   0, 193, 211,
    196, 198, 199, 200, 202, 203, 204,   0,   0,   0,   0,   0, 218, 216, 195, 214,
    194, 206, 205,   0,   0,   0,   0,   0,   0,   0,   0, 128, 129, 130, 131, 132,
    133, 134, 135, 136, 137,   0,   0, 168, 172, 174,   0, 170,   0, 171,   0, 169,
    173, 175, 222, 223, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149,
    150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165,
    166, 167, 225, 234, 235, 233, 239, 232, 177, 178, 179, 180, 181, 182, 183, 184,
    185, 176, 220, 221, 238,
};
// clang-format on

bool quit_sequence_done(int key, int& last) {
    const bool done = key == KEY_ALT_E && last == KEY_ALT_Y;
    // Alt-Y is remembered only straight after Alt-B, so finding it in `last` proves the first two
    // keys of the sequence.
    last = key == KEY_ALT_Y && last != KEY_ALT_B ? 0 : key;
    return done;
}

void shared_hidden_keys(int key, int& last) {
    if (quit_sequence_done(key, last)) {
        vmode(2);
        quit_to_text();
    }
    switch (key) {
    case KEY_ALT_D:
        DELAY_SCALE_FACTOR = 0;
        break;
    case KEY_ALT_N:
        DELAY_SCALE_FACTOR = 1;
        break;
    case KEY_CTRL_LEFT:
        global_single_step = 1;
        break;
    case KEY_CTRL_RIGHT:
        global_single_step = 0;
        break;
    default:
        break;
    }
}

void quit_to_text() {
    vmode(0);
    put_cursor(0, 0);
    pc::exit(0);
}

int scan_to_key(unsigned scan) {
    return scan < sizeof key_tbl ? key_tbl[scan] : 0;
}

int get_key() {
    pc::Regs r;
    r.ax = 0x0000;
    pc::int86(0x16, r);
    const uint8_t ch = r.al();
    const uint8_t scan = r.ah();
    if (ch == 0) return hook(scan_to_key(scan));
    // A character without a scan code comes from Alt+keypad: byte 65 gives 256 + 65 = 321.
    if (scan == 0) return KEY_ALT_KEYPAD + ch;
    return hook(ch);
}

int chk_key() {
    pc::Regs r;
    // Function 1 only peeks: the key stays buffered for get_key, and a set zero flag means that
    // there is none.
    r.ax = 0x0100;
    pc::int86(0x16, r);
    return r.zflag ? 0 : 1;
}

int no_key() {
    while (chk_key()) get_key();
    return 0;
}

void clear_kbbuf() {
    while (pc::kbhit()) (void)pc::getch();
}

int wait_key(int seconds, int defkey) {
    const int32_t start = wait_start(seconds);
    return wait_until(start + seconds_to_ticks(seconds), defkey);
}

int wait_key_clicks(int nclicks, int defkey) {
    // Keys typed earlier are dropped, but the start is taken before that.
    const int32_t start = wait_start(nclicks);
    while (chk_key()) get_key();
    return wait_until(start + nclicks, defkey);
}

void mark_time_now() {
    mark_time_value = pc::clock();
}

long marked_time_elapsed() {
    return pc::clock() - mark_time_value;
}

long marked_time_end(int seconds) {
    const int32_t start = wait_start(seconds);
    return start + seconds_to_ticks(seconds);
}
