// Stub: replaced by the mouse driver.
#include "pc/machine.h"
namespace pc {
void mouse_reset(Machine&) {}
void int33(Machine&, Regs&) {}
void mouse_move_pixels(Machine&, int, int) {}
void mouse_button(Machine&, int, bool) {}
void mouse_overlay(const Machine&, Frame&) {}
} // namespace pc
