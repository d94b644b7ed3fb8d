// Stub: replaced by the VGA implementation.
#include "pc/machine.h"
namespace pc {
uint8_t vga_in(Machine&, uint16_t) {
    return 0xFF;
}
void vga_out(Machine&, uint16_t, uint8_t) {}
uint8_t vga_mem_read(Vga& v, uint16_t o) {
    return v.planes[0][o];
}
void vga_mem_write(Vga& v, uint16_t o, uint8_t x) {
    v.planes[0][o] = x;
}
uint8_t vga_input_status(Machine&) {
    return 0;
}
void vga_reset(Vga&) {}
void vga_render(const Vga& v, Frame& f) {
    f.width = v.geom.width;
    f.height = v.geom.height;
    f.rgba.assign(static_cast<size_t>(f.width * f.height), 0xFF000000u);
}
} // namespace pc
