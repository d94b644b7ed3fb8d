/*
 * Waits for a key or a mouse click and turns it into one accepted code, or 0 with a beep.
 * valid_key_list holds the accepted byte codes and the first tp_count entries of tp_xys the click
 * rectangles, so a screen fills both before it waits. valid_key gets its input from read_input,
 * which polls through poll_once or calls wait_key, and has judge check it; get_valid repeats that
 * until a code comes. mini_wait_valid uses neither table but the codes in its own arguments.
 */
#include "validkey.h"

#include <cstdarg>
#include <vector>

#include "fnt_func.h"
#include "getkey.h"
#include "mouse.h"
#include "pc/pc.h"
#include "sounds.h"
#include "variant.h"

std::array<uint8_t, 256> valid_key_list{};
std::array<uint8_t, 256> save_list{};
std::array<tp_rec, kTpSlots> tp_xys{};
int tp_count = 0;
int valid_dump = 1;
int valid_timeout = 0;
int (*valid_help_func)() = nullptr;

namespace {

int mouse_x = 0, mouse_y = 0;

// Absolute value of a 16-bit key code or coordinate.
int16_t abs16(int16_t v) {
    return v < 0 ? static_cast<int16_t>(-v) : v;
}

int16_t neg16(int16_t v) {
    return static_cast<int16_t>(-v);
}

unsigned char upper(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}
unsigned char lower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

void error_beep() {
    make_sound(128, 0);
}

void write_end_mark() {
    if (tp_count < kTpSlots) tp_xys[static_cast<size_t>(tp_count)] = tp_rec{};
}

bool contains(const tp_rec& r, int x, int y) {
    return r.ulx <= x && x <= r.lrx && r.uly <= y && y <= r.lry;
}

// First live record that is not removed and contains the point, else -1.
int hit_index(int x, int y) {
    // Where rectangles overlap, the one appended first wins.
    for (int i = 0; i < tp_count; ++i) {
        const tp_rec& r = tp_xys[static_cast<size_t>(i)];
        if (!r.removed && contains(r, x, y)) return i;
    }
    return -1;
}

// First live record whose key code has the absolute value of `tp`, else -1.
int index_by_abs_key(int tp) {
    // remove_tp negates the key, so a record for 65 holds -65 while removed and is still found
    // here.
    const int16_t want = abs16(static_cast<int16_t>(tp));
    for (int i = 0; i < tp_count; ++i)
        if (abs16(tp_xys[static_cast<size_t>(i)].key) == want) return i;
    return -1;
}

void set_removed(tp_rec& r, bool removed) {
    // Negating twice undoes itself, so without this test a second remove_tp would make the
    // coordinates and key positive again.
    if (r.removed == removed) return;
    r.ulx = neg16(r.ulx);
    r.uly = neg16(r.uly);
    r.lrx = neg16(r.lrx);
    r.lry = neg16(r.lry);
    r.key = neg16(r.key);
    r.removed = removed;
}

// One poll pass of the waits: a key, or a click released (its position in
// mouse_x/mouse_y). Returns true when one of them came.
bool poll_once(int& key, bool& clicked) {
    if (chk_key()) {
        key = get_key();
        clicked = false;
        return true;
    }
    const int buttons = pd_read(&mouse_x, &mouse_y);
    // A press that has already acted (held over from the screen before)
    // is no click.
    if (pd_press_taken(buttons)) return false;
    if (buttons != 0) {
        while (pd_read(&mouse_x, &mouse_y) != 0) {
        }
        key = 0;
        clicked = true;
        return true;
    }
    return false;
}

// The picture program's timed wait: keys, clicks and the clock.
int timed_poll(bool& clicked) {
    int secs = valid_timeout < 0 ? -valid_timeout : valid_timeout;
    // About 18.2 clock units a second in whole numbers: 10 seconds give 180 + 2 = 182, while 4
    // give just 72.
    const int32_t deadline = pc::clock() + secs * 18 + secs / 5;
    int key = 0;
    for (;;) {
        const bool got = poll_once(key, clicked);
        // A key counts even after the deadline; a click whose release came too late becomes
        // KEY_TIMEOUT.
        if (got && !clicked) return key;
        if (pc::clock() > deadline) {
            clicked = false;
            return KEY_TIMEOUT;
        }
        if (got) return key;
    }
}

int read_input(bool& clicked) {
    clicked = false;
    if (valid_timeout != 0) {
        if (lib_is_picture()) return timed_poll(clicked);
        return wait_key(valid_timeout, KEY_TIMEOUT);
    }
    int key = 0;
    while (!poll_once(key, clicked)) {
    }
    return key;
}

int judge(int key, bool clicked) {
    // A click yields the key of the rectangle it hit without a look at valid_key_list.
    if (key == 0) {
        // Only a real click is hit-tested: a typed key of code 0 is no click
        // at the pointer's last position.
        const int r = clicked ? tp_is_valid(mouse_x, mouse_y) : 0;
        if (r == 0) error_beep();
        return r;
    }
    const int byte = key & 0xFF;
    // KEY_TIMEOUT passes without being in the table, so that the caller learns of the timeout.
    if (key_is_valid(byte) == 0 && byte != KEY_TIMEOUT) {
        error_beep();
        return 0;
    }
    return byte;
}

} // namespace

void valid_clear() {
    valid_key_list.fill(0);
}

void valid_all() {
    valid_key_list.fill(1);
}

void valid_add(unsigned char key) {
    valid_key_list[upper(key)] = 1;
    valid_key_list[lower(key)] = 1;
}

void valid_sub(unsigned char key) {
    valid_key_list[upper(key)] = 0;
    valid_key_list[lower(key)] = 0;
}

void valid_add_range(unsigned char from_key, unsigned char to_key) {
    // The int counter can go past 255; an unsigned char would wrap to 0 and never end with a
    // to_key of 255.
    for (int k = from_key; k <= to_key; ++k) valid_add(static_cast<unsigned char>(k));
}

// Empties the table even for a null list, and unlike valid_add takes each code in the given case
// alone.
void valid_list(const int* keylist, int count) {
    valid_clear();
    for (int i = 0; keylist != nullptr && i < count; ++i)
        valid_key_list[static_cast<size_t>(keylist[i] & 0xFF)] = 1;
}

void valid_add_arrows_and_cr() {
    for (int k : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_ENTER})
        valid_add(static_cast<unsigned char>(k));
}

void valid_sub_arrows_and_cr() {
    for (int k : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_ENTER})
        valid_sub(static_cast<unsigned char>(k));
}

// There is one slot: a second save before valid_restore overwrites the first.
void valid_save() {
    save_list = valid_key_list;
}

void valid_restore() {
    valid_key_list = save_list;
}

int key_is_valid(int in_key) {
    // Refuses 0 even after valid_all, because 0 is the answer for nothing accepted.
    if (in_key < 1 || in_key > 255) return 0;
    return valid_key_list[static_cast<size_t>(in_key)] ? 1 : 0;
}

void delete_tp_list() {
    tp_count = 0;
    write_end_mark();
}

int APPEND_TP(int tp, int ulx, int uly, int lrx, int lry) {
    if (tp_count >= kTpLive) return -1;
    tp_rec& r = tp_xys[static_cast<size_t>(tp_count)];
    r.ulx = static_cast<int16_t>(ulx);
    r.uly = static_cast<int16_t>(uly);
    r.lrx = static_cast<int16_t>(lrx);
    r.lry = static_cast<int16_t>(lry);
    r.key = static_cast<int16_t>(tp);
    r.removed = false;
    ++tp_count;
    write_end_mark();
    return 0;
}

// Key i takes position tp_start + 2i and the one after: with tp_start 4, key 3 uses 10 and 11.
// Rectangles appended before a failure stay.
int set_tp_on_rects(int keycount, const int* vkey_list, int tp_start) {
    if (vkey_list == nullptr || tp_start < 0) return keycount > 0 ? -1 : 0;
    for (int i = 0; i < keycount; ++i) {
        const int a = tp_start + 2 * i;
        if (a + 1 >= kTpPositions) return -1;
        const point& ul = fnt_pos_table[static_cast<size_t>(a)];
        const point& lr = fnt_pos_table[static_cast<size_t>(a + 1)];
        if (APPEND_TP(vkey_list[i], ul.x, ul.y, lr.x, lr.y) != 0) return -1;
    }
    return 0;
}

// Also brings a removed record back, as the new one is written with removed false; an unknown key
// changes nothing.
void REPLACE_TP(int tp, int ulx, int uly, int lrx, int lry) {
    const int i = index_by_abs_key(tp);
    if (i < 0) return;
    tp_xys[static_cast<size_t>(i)] =
        tp_rec{static_cast<int16_t>(ulx), static_cast<int16_t>(uly), static_cast<int16_t>(lrx),
               static_cast<int16_t>(lry), static_cast<int16_t>(tp),  false};
}

void remove_tp(int tp) {
    const int i = index_by_abs_key(tp);
    if (i >= 0) set_removed(tp_xys[static_cast<size_t>(i)], true);
}

void restore_tp(int tp) {
    const int i = index_by_abs_key(tp);
    if (i >= 0) set_removed(tp_xys[static_cast<size_t>(i)], false);
}

void destroy_tp(int tp) {
    for (int i = 0; i < tp_count; ++i) {
        if (tp_xys[static_cast<size_t>(i)].key != static_cast<int16_t>(tp)) continue;
        // Closing the gap keeps the order that hit_index relies on and moves later indexes down by
        // one.
        for (int j = i; j + 1 < tp_count; ++j)
            tp_xys[static_cast<size_t>(j)] = tp_xys[static_cast<size_t>(j + 1)];
        --tp_count;
        write_end_mark();
        return;
    }
}

int tp_is_valid(int mouse_x_, int mouse_y_) {
    const int i = hit_index(mouse_x_, mouse_y_);
    return i < 0 ? 0 : tp_xys[static_cast<size_t>(i)].key;
}

int check_tp(int x, int y) {
    return tp_is_valid(x, y);
}

int get_xy_index(int x, int y) {
    return hit_index(x, y);
}

// Counts the rectangles not removed up to the hit. With keys 65, 66, 67 and 66 removed, a hit on
// 67 gives 1, where get_xy_index gives 2.
int get_xy_valid_index(int x, int y) {
    const int hit = hit_index(x, y);
    if (hit < 0) return -1;
    int n = 0;
    for (int i = 0; i <= hit; ++i)
        if (tp_key_is_valid(abs16(tp_xys[static_cast<size_t>(i)].key))) ++n;
    return n - 1;
}

int tp_key_is_valid(int key) {
    for (int i = 0; i < tp_count; ++i) {
        const tp_rec& r = tp_xys[static_cast<size_t>(i)];
        if (!r.removed && r.key == static_cast<int16_t>(key)) return 1;
    }
    return 0;
}

int tp_key_is_alive(int key) {
    return index_by_abs_key(key) >= 0 ? 1 : 0;
}

int get_tp_value(int index) {
    if (index < 0 || index >= kTpSlots) return 0;
    return tp_xys[static_cast<size_t>(index)].key;
}

int get_tp_index(int key) {
    return index_by_abs_key(key);
}

int valid_key() {
    // Read once, before pd_show, so that the show and the hide at the end stay paired.
    const int counter = get_mouse_counter();
    if (counter != 0) pd_show();
    if (valid_dump == 1)
        while (chk_key()) get_key();
    bool clicked = false;
    const int key = read_input(clicked);
    const int result = judge(key, clicked);
    if (counter != 0) pd_hide();
    return result;
}

int get_valid() {
    const bool picture = lib_is_picture();
    // KEY_F1 stays in valid_key_list after the call.
    if (picture) valid_add(static_cast<unsigned char>(KEY_F1));
    for (;;) {
        int k = valid_key();
        // The help function's result replaces the key; 0, also given when there is no function,
        // goes on waiting.
        if (picture && k == KEY_F1) k = valid_help_func ? valid_help_func() : 0;
        if (k != 0) return k;
    }
}

// Does not wait. The key is used up even when refused, and a typed 'a' is looked up and returned
// as 'A', so the table needs the capital.
int valid_check() {
    if (!chk_key()) return 0;
    const unsigned char k = upper(static_cast<unsigned char>(get_key() & 0xFF));
    return key_is_valid(k) ? k : 0;
}

int mini_wait_valid(int clicks, int defkey, int isptr, ...) {
    // The accepted codes, ended by 0.
    std::vector<int> list;
    va_list ap;
    va_start(ap, isptr);
    if (isptr != 0) {
        for (const int* p = va_arg(ap, const int*); p != nullptr && *p != 0; ++p)
            list.push_back(*p);
    } else {
        // The 0 at the end is required: va_arg cannot tell where the arguments stop.
        for (int v = va_arg(ap, int); v != 0; v = va_arg(ap, int)) list.push_back(v);
    }
    va_end(ap);
    for (;;) {
        const int key = wait_key_clicks(clicks, defkey);
        // Compared as 16 bits, so 0xFF3B and -197 are the same key. With an empty list nothing
        // matches and the loop never ends.
        for (int code : list)
            if (static_cast<int16_t>(code) == static_cast<int16_t>(key)) return key;
        make_sound(128, 1);
    }
}
