/*
 * Talks to the mouse driver through interrupt 33h, with mouse() as the one gateway. pd_init has to
 * succeed first: until it sets Mouse_Installed, showing, hiding and pausing do nothing.
 * Mouse_Counter follows the shows and hides, so these need to be paired. pd_read and pd_pos
 * convert between driver units and the coordinates of the current video mode, while get_point and
 * the press and release calls hand out driver units as they come.
 */
#include "mouse.h"

#include <cstdint>
#include <cstdio>

#include "getkey.h"
#include "pc/pc.h"
#include "variant.h"
#include "vidlib.h"
#include "vmode.h"

int Mouse_Installed = 0;
int MOUSE_ON = 0;
int MOUSE_OK = 0;
int Mouse_Counter = -1;

namespace {

bool press_taken = false;

int call(int fn, int b = 0, int c = 0, int d = 0) {
    int m1 = fn, m2 = b, m3 = c, m4 = d;
    mouse(&m1, &m2, &m3, &m4);
    return m1;
}

// Truncating toward zero, as a signed division does.
int half(int v) {
    return v / 2;
}

int buttons_now() {
    int x = 0, y = 0;
    return pd_read(&x, &y);
}

// Press (5) or release (6) information of one button: the state word, the
// unscaled position of the last event and the count since the last call.
int button_info(int fn, int button, int* pressed, int* xpos, int* ypos) {
    int m1 = fn, m2 = button, m3 = 0, m4 = 0;
    mouse(&m1, &m2, &m3, &m4);
    if (pressed) *pressed = m1;
    if (xpos) *xpos = m3;
    if (ypos) *ypos = m4;
    return m2;
}

} // namespace

// All four values are overwritten with the driver's answers, so a loop must set the function
// number again before each call. The results are sign-extended: FFFFh comes back as -1, which
// pd_init and mouse_check compare with.
void mouse(int* m1, int* m2, int* m3, int* m4) {
    pc::Regs r;
    r.ax = static_cast<uint16_t>(*m1);
    r.bx = static_cast<uint16_t>(*m2);
    r.cx = static_cast<uint16_t>(*m3);
    r.dx = static_cast<uint16_t>(*m4);
    pc::int86(0x33, r);
    *m1 = static_cast<int16_t>(r.ax);
    *m2 = static_cast<int16_t>(r.bx);
    *m3 = static_cast<int16_t>(r.cx);
    *m4 = static_cast<int16_t>(r.dx);
}

int pd_init() {
    int m1 = 0, m2 = 0, m3 = 0, m4 = 0;
    mouse(&m1, &m2, &m3, &m4);
    // A driver that answers FFFFh buttons has the usual two.
    if (m2 == -1) m2 = 2;
    if (m1 == -1 && m2 >= 2) {
        Mouse_Installed = 1;
        MOUSE_ON = 1;
        // A driver reset leaves the pointer hidden, which this count expresses as -1.
        Mouse_Counter = -1;
        reset_mouse_bounds();
        return 1;
    }
    Mouse_Installed = 0;
    return -1;
}

void pd_show() {
    if (!Mouse_Installed) return;
    call(1);
    // On a picture screen the count stops at 0. From -1, two shows and one hide end at -1 there,
    // but at 0 on other screens.
    if (!lib_is_picture() || Mouse_Counter < 0) ++Mouse_Counter;
}

void pd_hide() {
    if (!Mouse_Installed) return;
    call(2);
    --Mouse_Counter;
}

int get_mouse_counter() {
    if (lib_is_picture()) return Mouse_Counter;
    return Mouse_Counter >= 0 ? Mouse_Counter : 0;
}

int is_pd_installed() {
    return Mouse_Installed;
}
int mouse_in_use() {
    return Mouse_Installed;
}

int pd_read(int* x, int* y) {
    int m1 = 3, m2 = 0, m3 = 0, m4 = 0;
    mouse(&m1, &m2, &m3, &m4);
    int px = m3, py = m4;
    switch (vmode_ask()) {
    case 0:
        // Text mode turns driver units into character cells: 200, 80 becomes column 25, row 10.
        px /= 8;
        py /= 8;
        break;
    case 1:
        px = half(px);
        break;
    case 4:
        if (lib_is_picture()) px = half(px);
        break;
    default:
        break;
    }
    if (x) *x = px;
    if (y) *y = py;
    return m2;
}

// The inverse of pd_read for modes 0 and 1: the caller passes coordinates of the mode, and column
// 25 goes to the driver as 200.
int pd_pos(int x, int y) {
    switch (vmode_ask()) {
    case 0:
        x *= 8;
        y *= 8;
        break;
    case 1:
        x *= 2;
        break;
    default:
        break;
    }
    return call(4, 0, x, y);
}

void get_point(int* x, int* y) {
    int m1 = 3, m2 = 0, m3 = 0, m4 = 0;
    if (Mouse_Installed) {
        // A button still held on entry must come up first, so that only a new press gives the
        // point. Without a mouse the result is 0, 0 at once.
        while (buttons_now() != 0) {
        }
        do {
            m1 = 3;
            mouse(&m1, &m2, &m3, &m4);
        } while (m2 == 0);
    }
    if (x) *x = m3;
    if (y) *y = m4;
}

void pd_pause() {
    if (!Mouse_Installed) return;
    while (buttons_now() != 0) {
    }
    while (buttons_now() == 0) {
    }
}

int pd_press_info(int button, int* pressed, int* xpos, int* ypos) {
    return button_info(5, button, pressed, xpos, ypos);
}

int pd_release_info(int button, int* pressed, int* xpos, int* ypos) {
    return button_info(6, button, pressed, xpos, ypos);
}

int mouse_check() {
    // A vector that points at an interrupt return means no driver. The virtual
    // PC keeps no vector table (it reads 0), so the driver's own answer decides.
    const uint16_t off = pc::peekw(0, 0x33 * 4);
    const uint16_t seg = pc::peekw(0, 0x33 * 4 + 2);
    if ((seg != 0 || off != 0) && pc::peekb(seg, off) == 0xCF) return -1;
    int m1 = 0, m2 = 0, m3 = 0, m4 = 0;
    mouse(&m1, &m2, &m3, &m4);
    if (m1 != -1) return -1;
    // The result is the number of buttons, or -1 without a driver; a driver that reports no
    // buttons counts as absent.
    if (m2 == -1) return 2;
    return m2 == 0 ? -1 : m2;
}

void pd_take_press() {
    press_taken = true;
}

int pd_press_taken(int b) {
    // Only a word with no button down clears the flag, so a held button goes on counting as taken
    // over any number of calls.
    if (b == 0) press_taken = false;
    return press_taken ? 1 : 0;
}

void reset_mouse_bounds() {
    switch (vmode_ask()) {
    case 2:
        set_mouse_bounds(0, 1, 639, 348);
        break;
    case 3:
        set_mouse_bounds(0, 1, 639, 479);
        break;
    default:
        set_mouse_bounds(0, 0, 639, 199);
        break;
    }
}

void set_mouse_bounds(int x, int y, int wid, int height) {
    // The driver's limits are inclusive, hence the minus 1: x = 0 with a width of 639 allows 0 to
    // 638.
    call(7, 0, x, x + wid - 1);
    call(8, 0, y, y + height - 1);
}

int mouse_dump_coords() {
    if (!Mouse_Installed) return -1;
    pd_show();
    // Keys typed earlier would end the loop after its first pass.
    no_key();
    int x = 0, y = 0;
    pd_read(&x, &y);
    for (;;) {
        const int b = pd_read(&x, &y);
        char text[32];
        std::snprintf(text, sizeof text, " (%3d, %3d) ", x, y);
        put_cursor(0, 0);
        pc::con_printf("%s", text);
        if (chk_key() || b != 0) break;
    }
    no_key();
    pd_hide();
    return 1;
}

void mouse_test() {
    pd_init();
    pd_show();
    int x = 0, y = 0;
    while (!pc::kbhit()) pd_read(&x, &y);
    while (pc::kbhit()) (void)pc::getch();
    pd_hide();
}
