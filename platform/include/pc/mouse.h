// The INT 33h mouse driver. Coordinates follow the video mode as a real
// driver's do; the pointer is an overlay of the rendered frame only.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

struct Machine;
struct Regs;
struct Frame;

struct Mouse {
    bool installed = true;
    int x = 0, y = 0; // driver coordinates
    int min_x = 0, max_x = 639, min_y = 0, max_y = 199;
    int hide_count = 1;   // shown while 0
    uint16_t buttons = 0; // bit 0 left, bit 1 right
    std::array<uint16_t, 2> press_count{}, release_count{};
    std::array<int, 2> press_x{}, press_y{}, release_x{}, release_y{};
};

void mouse_reset(Machine& m); // driver state after a mode set / reset call
void int33(Machine& m, Regs& r);
// Host or script input, in pixels of the rendered frame.
void mouse_move_pixels(Machine& m, int px, int py);
void mouse_button(Machine& m, int button, bool down);
// Draw the pointer over a rendered frame when it is shown.
void mouse_overlay(const Machine& m, Frame& f);

} // namespace pc
