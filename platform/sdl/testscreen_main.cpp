// vpc-testscreen: shows the virtual PC's test screen. Mode 12h with sixteen
// colour bars drawn through set/reset, a grid and lines of BIOS teletype
// text; after a key a text-mode screen; the next key ends it with exit code 0.
// Headless without a script it takes a screenshot of each screen.
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/sdl_host.h"

namespace {

constexpr const char* kBuiltInScript = "shot testscreen\n"
                                       "key space\n"
                                       "shot textscreen\n"
                                       "key space\n";

void bios_video(uint16_t ax, uint16_t bx = 0, uint16_t dx = 0) {
    pc::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.dx = dx;
    pc::int86(0x10, r);
}

void teletype_at(int row, int col, const char* text, uint8_t colour) {
    bios_video(0x0200, 0, static_cast<uint16_t>(row << 8 | col)); // cursor position
    for (const char* p = text; *p; ++p)
        bios_video(static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(*p)), colour);
}

void wait_key() {
    pc::Regs r;
    r.ax = 0x0000;
    pc::int86(0x16, r);
}

void gc(uint8_t index, uint8_t value) {
    pc::outpw(0x3CE, static_cast<uint16_t>(value << 8 | index));
}

// A horizontal run of whole bytes in one colour, through set/reset.
void fill_row(int y, int x_byte, int n_bytes) {
    for (int b = 0; b < n_bytes; ++b)
        pc::pokeb(0xA000, static_cast<uint16_t>(y * 80 + x_byte + b), 0xFF);
}

void draw_bars() {
    pc::outpw(0x3C4, 0x0F02); // map mask: all planes
    gc(0x01, 0x0F);           // enable set/reset on all planes
    gc(0x08, 0xFF);           // bit mask
    for (int c = 0; c < 16; ++c) {
        gc(0x00, static_cast<uint8_t>(c));
        for (int y = 96; y < 416; ++y) fill_row(y, c * 5, 5);
    }
}

void draw_grid() {
    gc(0x00, 0x0F);
    gc(0x08, 0xFF);
    for (int y = 0; y < 480; y += 48) fill_row(y, 0, 80);
    fill_row(479, 0, 80);
    for (int x = 0; x < 640; x += 40) {
        gc(0x08, static_cast<uint8_t>(0x80 >> (x & 7)));
        for (int y = 0; y < 480; ++y) {
            const auto off = static_cast<uint16_t>(y * 80 + x / 8);
            (void)pc::peekb(0xA000, off); // load the latches: other pixels stay
            pc::pokeb(0xA000, off, 0xFF);
        }
    }
    gc(0x08, 0xFF);
    gc(0x01, 0x00);
    gc(0x00, 0x00);
}

void graphics_screen() {
    bios_video(0x0012);
    draw_bars();
    draw_grid();
    teletype_at(1, 2, "Virtual PC test screen", 15);
    teletype_at(2, 2, "Mode 12h: 640x480, 16 colours", 14);
    teletype_at(27, 2, "Colour bars 0-15 by set/reset, grid by bit mask", 11);
    teletype_at(28, 2, "Press a key", 10);
}

void text_screen() {
    bios_video(0x0003);
    pc::con_printf("Virtual PC text mode 03h, 80x25\n\n");
    for (int a = 0; a < 16; ++a) {
        // One cell per attribute: foreground a on black, then black on a.
        pc::pokew(0xB800, static_cast<uint16_t>((4 * 80 + a * 2) * 2),
                  static_cast<uint16_t>(a << 8 | 0xDB));
        pc::pokew(0xB800, static_cast<uint16_t>((5 * 80 + a * 2) * 2),
                  static_cast<uint16_t>((a << 12) | 0x20));
    }
    bios_video(0x0200, 0, 7 << 8);
    pc::con_printf("Press a key to end.\n");
}

} // namespace

int main(int argc, char** argv) {
    pc::sdl::use_window_host();
    pc::Config config = pc::config_from_env();
    if (!config.window && config.script.empty()) config.script_text = kBuiltInScript;
    pc::start(argc, argv, config);
    graphics_screen();
    wait_key();
    text_screen();
    wait_key();
    pc::exit(0);
}
