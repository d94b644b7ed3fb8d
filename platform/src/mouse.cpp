// INT 33h mouse driver over the host's pointer input.
#include <algorithm>
#include <array>
#include <string_view>

#include "pc/host.h"
#include "pc/machine.h"
#include "pc/pc.h"

namespace pc {

namespace {

// Keeps the pointer in the driver's own coordinates, mostly independent of the frame's pixels, and
// answers INT 33h from that state. The host reports input through mouse_move_pixels and
// mouse_button; the program reads it with status and button calls, and mouse_overlay scales the
// position back to draw the arrow. mouse_screen supplies the coordinate size and step for the
// current video mode, and clamp_position applies them after a move or a change of range.
constexpr uint64_t kMousePollUs = 200;

bool text_mode(uint8_t mode) {
    return mode <= 0x03 || mode == 0x07;
}

// Rounds down to a multiple of step for positions from 0 up: in text mode, with step 8, x = 639
// becomes 632.
int snap(int v, int step) {
    return v - (v % step);
}

void clamp_position(Mouse& mo, const MouseScreen& s) {
    mo.x = snap(std::clamp(mo.x, mo.min_x, mo.max_x), s.step_x);
    mo.y = snap(std::clamp(mo.y, mo.min_y, mo.max_y), s.step_y);
}

void set_range(int& lo, int& hi, int a, int b) {
    lo = std::min(a, b);
    hi = std::max(a, b);
}

// The buttons as a status call reports them. A button pressed and released
// again before any status call is reported down once, so that a short click
// is not lost between two calls; its release takes effect after this one.
uint16_t status_buttons(Mouse& mo) {
    const uint16_t b = mo.buttons;
    // After a short click buttons and late_release both hold the bit: this call returns it as
    // down, and the next one finds it clear.
    mo.buttons = static_cast<uint16_t>(mo.buttons & ~mo.late_release);
    mo.late_release = 0;
    // The press has now been reported, so a later release can clear the button at once.
    mo.unseen_press = 0;
    return b;
}

void button_info(Mouse& mo, Regs& r, bool press) {
    const unsigned b = r.bx;
    // This counts as a status call too: it reports a held-back release as down once and then lets
    // it take effect.
    r.ax = status_buttons(mo);
    if (b >= mo.press_count.size()) {
        r.bx = r.cx = r.dx = 0;
        return;
    }
    auto& count = press ? mo.press_count : mo.release_count;
    r.bx = count[b];
    r.cx = static_cast<uint16_t>(press ? mo.press_x[b] : mo.release_x[b]);
    r.dx = static_cast<uint16_t>(press ? mo.press_y[b] : mo.release_y[b]);
    // Reading clears the count for this button only; the position of its last press or release
    // stays.
    count[b] = 0;
}

// Classic arrow: 'X' outline (black), '.' fill (white).
constexpr std::array<std::string_view, 19> kArrow = {
    "X",         "XX",        "X.X",        "X..X",        "X...X",     "X....X",   "X.....X",
    "X......X",  "X.......X", "X........X", "X.....XXXXX", "X..X..X",   "X.X X..X", "XX  X..X",
    "X    X..X", "     X..X", "      X..X", "      X..X",  "       XX",
};

} // namespace

MouseScreen mouse_screen(const Machine& m) {
    const uint8_t mode = m.bios.mode;
    if (text_mode(mode)) return {640, 200, 8, 8};
    if (mode == 0x10 || mode == 0x0F) return {640, 350, 1, 1};
    if (mode == 0x11 || mode == 0x12) return {640, 480, 1, 1};
    if (mode == 0x04 || mode == 0x05 || mode == 0x0D || mode == 0x13) return {640, 200, 2, 1};
    // The other modes, 06h among them, use 640x200 in single steps.
    return {640, 200, 1, 1};
}

void mouse_reset(Machine& m) {
    Mouse& mo = m.mouse;
    const MouseScreen s = mouse_screen(m);
    mo.min_x = 0;
    mo.max_x = s.width - 1;
    mo.min_y = 0;
    mo.max_y = s.height - 1;
    mo.x = s.width / 2;
    mo.y = s.height / 2;
    clamp_position(mo, s);
    // The pointer starts hidden, and one show call (01h) brings it up. Hide calls nest: after two
    // of them, two shows are needed.
    mo.hide_count = 1;
    mo.press_count = {};
    mo.release_count = {};
    mo.press_x = mo.press_y = mo.release_x = mo.release_y = {};
    // Held-back releases take effect now, while buttons that are really down stay down.
    mo.buttons = static_cast<uint16_t>(mo.buttons & ~mo.late_release);
    mo.unseen_press = mo.late_release = 0;
}

void int33(Machine& m, Regs& r) {
    Mouse& mo = m.mouse;
    if (!mo.installed) {
        // AX remains 0, which tells the program that there is no mouse driver; other calls leave
        // the registers alone.
        if (r.ax == 0x0000) r.ax = 0;
        return;
    }
    switch (r.ax) {
    case 0x00: // reset and status
    case 0x21: // software reset
        mouse_reset(m);
        r.ax = 0xFFFF;
        r.bx = mo.reset_buttons;
        break;
    case 0x01:
        // Stops at 0, so surplus show calls do not cancel a later hide.
        if (mo.hide_count > 0) --mo.hide_count;
        break;
    case 0x02:
        ++mo.hide_count;
        break;
    case 0x03:
        // The host is polled first, so that this call already reports the input it delivers.
        if (m.host) m.host->input_poll(m, false);
        clock_poll(m, kMousePollUs);
        r.bx = status_buttons(mo);
        r.cx = static_cast<uint16_t>(mo.x);
        r.dx = static_cast<uint16_t>(mo.y);
        break;
    case 0x04:
        // Read as signed: FFFFh means -1 and is then clamped to the range, not taken as 65535.
        mo.x = static_cast<int16_t>(r.cx);
        mo.y = static_cast<int16_t>(r.dx);
        clamp_position(mo, mouse_screen(m));
        break;
    case 0x05:
        button_info(mo, r, true);
        break;
    case 0x06:
        button_info(mo, r, false);
        break;
    case 0x07:
        set_range(mo.min_x, mo.max_x, static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx));
        clamp_position(mo, mouse_screen(m));
        break;
    case 0x08:
        set_range(mo.min_y, mo.max_y, static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx));
        clamp_position(mo, mouse_screen(m));
        break;
    case 0x0B: // motion counters: the host reports absolute positions only
        r.cx = r.dx = 0;
        break;
    case 0x1B: // sensitivity
        r.bx = r.cx = r.dx = 50;
        break;
    default: // 0Ah text pointer, 0Fh mickey ratio, 1Ah sensitivity and others: ignored
        break;
    }
}

void mouse_move_pixels(Machine& m, int px, int py) {
    Mouse& mo = m.mouse;
    const VgaGeometry& g = m.vga.geom;
    const MouseScreen s = mouse_screen(m);
    if (g.width <= 0 || g.height <= 0) return;
    if (g.kind == ScanKind::text && g.cols > 0 && g.rows > 0) {
        // Whole cells: a cell of the rendered frame is one 8x8 cell of the driver.
        mo.x = px * g.cols / g.width * 8;
        mo.y = py * g.rows / g.height * 8;
    } else {
        mo.x = static_cast<int>(static_cast<int64_t>(px) * s.width / g.width);
        mo.y = static_cast<int>(static_cast<int64_t>(py) * s.height / g.height);
    }
    clamp_position(mo, s);
}

void mouse_button(Machine& m, int button, bool down) {
    Mouse& mo = m.mouse;
    if (button < 0 || button > 2) return;
    const auto bit = static_cast<uint16_t>(1u << button);
    // A button whose release is held back counts as up, so a second quick click is a new press and
    // is counted.
    const bool was = (mo.buttons & bit) != 0 && (mo.late_release & bit) == 0;
    if (was == down) return;
    if (down) {
        mo.buttons = static_cast<uint16_t>(mo.buttons | bit);
        mo.late_release = static_cast<uint16_t>(mo.late_release & ~bit);
        mo.unseen_press = static_cast<uint16_t>(mo.unseen_press | bit);
    } else if (mo.unseen_press & bit) {
        mo.late_release = static_cast<uint16_t>(mo.late_release | bit); // held until seen
    } else {
        mo.buttons = static_cast<uint16_t>(mo.buttons & ~bit);
    }
    if (static_cast<size_t>(button) >= mo.press_count.size()) return;
    const auto b = static_cast<size_t>(button);
    if (down) {
        ++mo.press_count[b];
        mo.press_x[b] = mo.x;
        mo.press_y[b] = mo.y;
    } else {
        // Counted at once, even if the status bit stays set until the next status call.
        ++mo.release_count[b];
        mo.release_x[b] = mo.x;
        mo.release_y[b] = mo.y;
    }
}

void mouse_overlay(const Machine& m, const FrameView& f) {
    const Mouse& mo = m.mouse;
    if (!mo.installed || mo.hide_count != 0 || f.width <= 0 || f.height <= 0 || !f.px) return;
    const MouseScreen s = mouse_screen(m);
    const int px = static_cast<int>(static_cast<int64_t>(mo.x) * f.width / s.width);
    const int py = static_cast<int>(static_cast<int64_t>(mo.y) * f.height / s.height);
    for (size_t row = 0; row < kArrow.size(); ++row) {
        const int y = py + static_cast<int>(row);
        if (y < 0 || y >= f.height) continue;
        for (size_t col = 0; col < kArrow[row].size(); ++col) {
            const int x = px + static_cast<int>(col);
            const char c = kArrow[row][col];
            if (x < 0 || x >= f.width || c == ' ') continue;
            // The arrow is drawn in frame pixels, unscaled, and clipped pixel by pixel at the
            // edges; pitch counts pixels, not bytes.
            f.px[y * f.pitch + x] = c == 'X' ? 0xFF000000u : 0xFFFFFFFFu;
        }
    }
}

void mouse_overlay(const Machine& m, Frame& f) {
    if (f.width <= 0 || f.height <= 0) return;
    if (f.rgba.size() < static_cast<size_t>(f.width) * static_cast<size_t>(f.height)) return;
    mouse_overlay(m, FrameView{f.rgba.data(), f.width, f.height, f.width});
}

MouseShown mouse_shown(const Machine& m) {
    const Mouse& mo = m.mouse;
    if (!mo.installed || mo.hide_count != 0) return {};
    // The position is in driver coordinates, not frame pixels.
    return {true, mo.x, mo.y};
}

} // namespace pc
