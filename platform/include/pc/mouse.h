// The INT 33h mouse driver. Coordinates follow the video mode as a real
// driver's do: a virtual screen 640 points wide, 200 high in the text and
// 320x200 modes (text cells are 8x8 points, 320-pixel modes count x twice),
// 350 in mode 10h and 480 in mode 12h. The pointer is an overlay of the
// rendered frame only, never drawn into video memory.
//
// A BIOS mode set does not touch the driver: position, ranges and the hide
// counter change only through the driver's calls. The reset call (AX=0)
// takes the screen size of the mode set at that moment.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

struct Machine;
struct Regs;
struct Frame;
struct FrameView;

struct Mouse {
    bool installed = true;
    int x = 0, y = 0; // driver coordinates
    int min_x = 0, max_x = 639, min_y = 0, max_y = 199;
    int hide_count = 1;         // shown while 0
    uint16_t buttons = 0;       // bit 0 left, bit 1 right
    uint16_t unseen_press = 0;  // pressed since the last status call
    uint16_t late_release = 0;  // released before a status call saw the press
    uint16_t reset_buttons = 2; // button count the reset call answers (some drivers say FFFFh)
    std::array<uint16_t, 2> press_count{}, release_count{};
    std::array<int, 2> press_x{}, press_y{}, release_x{}, release_y{};
};

void mouse_reset(Machine& m); // driver state after the reset call, for the current mode
// The driver's virtual screen of the current video mode (width, height).
struct MouseScreen {
    int width, height;
    int step_x, step_y; // granularity of positions (8 in text, 2 across in 320-pixel modes)
};
MouseScreen mouse_screen(const Machine& m);
void int33(Machine& m, Regs& r);
// Host or script input, in pixels of the rendered frame.
void mouse_move_pixels(Machine& m, int px, int py);
void mouse_button(Machine& m, int button, bool down);
// Draw the pointer over a rendered frame when it is shown.
void mouse_overlay(const Machine& m, Frame& f);
void mouse_overlay(const Machine& m, const FrameView& f);
// What the drawn pointer depends on, to tell whether it moved or hid since.
struct MouseShown {
    bool visible = false;
    int x = 0, y = 0;
    bool operator==(const MouseShown&) const = default;
};
MouseShown mouse_shown(const Machine& m);

} // namespace pc
