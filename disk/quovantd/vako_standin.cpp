// Stand-in for the launcher VAKO on the demo disk, until the launcher itself
// is built: the pricing program's exit hands over to it. It says on the text
// screen what it is, shows that for a moment and ends with exit code 0.
#include <cstdint>
#include <string_view>

#include "pc/machine.h"
#include "pc/pc.h"
#ifdef VAKO_STANDIN_WINDOW
#include "pc/sdl_host.h"
#endif

namespace {

void bios_video(uint16_t ax, uint16_t cx = 0) {
    pc::Regs r;
    r.ax = ax;
    r.cx = cx;
    pc::int86(0x10, r);
}

// One line of text at (row, col) straight into the colour text page.
void put_line(int row, int col, std::string_view text, uint8_t attr) {
    for (size_t i = 0; i < text.size() && col + static_cast<int>(i) < 80; ++i)
        pc::pokew(0xB800, static_cast<uint16_t>((row * 80 + col + static_cast<int>(i)) * 2),
                  static_cast<uint16_t>(attr << 8 | static_cast<uint8_t>(text[i])));
}

void fill_row(int row, uint8_t attr) {
    for (int c = 0; c < 80; ++c)
        pc::pokew(0xB800, static_cast<uint16_t>((row * 80 + c) * 2),
                  static_cast<uint16_t>(attr << 8 | ' '));
}

} // namespace

int main(int argc, char** argv) {
#ifdef VAKO_STANDIN_WINDOW
    pc::sdl::use_window_host();
#endif
    pc::start(argc, argv, pc::config_from_env());
    bios_video(0x0003);
    bios_video(0x0100, 0x2000); // no cursor
    for (int row = 8; row <= 15; ++row) fill_row(row, 0x1F);
    put_line(9, 24, "VAKO  -  stand-in launcher", 0x1E);
    put_line(11, 10, "This demo disk does not hold the VAKO launcher yet.", 0x1F);
    put_line(12, 10, "The pricing program QUOVANTD has handed over to it", 0x1F);
    put_line(13, 10, "as it does on the real disk; the demo ends here.", 0x1F);
    pc::sleep_us(2500000);
    pc::exit(0);
}
