// The VGA adapter: four 64 KB planes behind A000h with latches, the sequencer,
// graphics controller, attribute controller, DAC, CRT controller and input
// status, and the 32 KB text memory (B800h; B000h in mode 07h). Register
// semantics follow the hardware; the BIOS (bios.cpp) programs them on a mode
// set.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

struct Machine;

// How the current mode's memory is shown (set by the BIOS mode set).
enum class ScanKind { text, planar16, chain4_256, cga4 };

struct VgaGeometry {
    ScanKind kind = ScanKind::text;
    int width = 720, height = 400; // rendered pixels
    int cols = 80, rows = 25;      // text cells
    int char_height = 16;
    int refresh_hz = 70; // vertical refresh for the retrace bits (whole frames a second)
    int lines = 449;     // total scan lines per frame (with blanking)
    int visible_lines = 400;
    int retrace_start = 412; // first scan line of the vertical retrace
    int retrace_lines = 2;
};

// Where the beam is at machine time `us`, in whole millionths of a scan line
// (machine time is whole microseconds and every mode's line rate is a whole
// number of lines a second). `rate`, `lines` and `retrace_start` are the
// geometry it was counted for.
struct VgaBeam {
    uint64_t us = UINT64_MAX; // none yet
    uint64_t rate = 0;        // lines a second
    uint64_t reciprocal = 0;  // ceil(2^40 / rate): divides by the rate with a multiply
    int lines = 0, retrace_start = 0;
    uint64_t line_abs = 0; // scan lines since power-on
    int line = 0;          // within the frame
    uint64_t part = 0;     // millionths of the current line passed
    uint64_t starts = 0;   // vertical retrace starts so far
};

struct Vga {
    std::array<std::array<uint8_t, 65536>, 4> planes{};
    std::array<uint8_t, 4> latch{};
    std::array<uint8_t, 0x8000> text{}; // text memory (char, attr pairs; CGA graphics)

    uint8_t seq_index = 0;
    std::array<uint8_t, 8> seq{}; // 0 reset, 1 clocking, 2 map mask, 3 char map, 4 memory mode
    uint8_t gc_index = 0;
    std::array<uint8_t, 9> gc{}; // 0 set/reset .. 8 bit mask
    uint8_t attr_index = 0;
    bool attr_flipflop = false;     // false: next 3C0h write is an index
    std::array<uint8_t, 21> attr{}; // 0-15 palette, 10h mode, 11h overscan, 12h plane enable, 13h
                                    // pan, 14h colour select
    uint8_t crtc_index = 0;
    std::array<uint8_t, 25> crtc{};
    uint8_t misc = 0x63;

    std::array<std::array<uint8_t, 3>, 256> dac{}; // 6-bit r, g, b
    uint8_t dac_mask = 0xFF;
    uint8_t dac_write_index = 0, dac_read_index = 0, dac_component = 0;
    uint8_t dac_state = 0; // 3C7h answer: 0 write mode, 3 read mode
    uint8_t dac_read_component = 0;
    std::array<uint8_t, 3> dac_pending{}; // a colour being written, stored on its third byte
    uint8_t cga_mode_select = 0x29;       // 3D8h
    uint8_t cga_colour_select = 0;        // 3D9h

    // The monochrome 6845 at 3B4h/3B5h (only on an MDA or Hercules machine).
    uint8_t mono_crtc_index = 0;
    std::array<uint8_t, 18> mono_crtc{};

    // Vertical retrace starts that machine time has passed, brought up to date
    // by each read of the input status register.
    uint64_t retraces = 0;
    uint64_t status_last_us = 0; // machine time of the previous status read
    VgaBeam beam{};              // where the beam was at that read

    VgaGeometry geom{};
    std::array<uint8_t, 256 * 16>
        font{};          // glyphs of the current text font (8 wide, char_height rows)
    bool present = true; // false: the colour ports answer as absent

    // Counts writes to video memory and the font (planes, text memory, BIOS
    // drawing, mode sets): an unchanged count means unchanged memory. Code
    // writing `planes`, `text` or `font` directly bumps it.
    uint64_t mem_serial = 0;
};

// Port access (3C0h-3CFh, 3D4h/3D5h, 3DAh, 3D8h/3D9h). The mono ports 3B4h/3B5h/
// 3BAh answer as absent unless the machine is an MDA or Hercules one.
uint8_t vga_in(Machine& m, uint16_t port);
void vga_out(Machine& m, uint16_t port, uint8_t value);

// Graphics memory at A000h:offset through the read and write pipeline
// (chain-4 in mode 13h).
uint8_t vga_mem_read(Vga& v, uint16_t offset);
void vga_mem_write(Vga& v, uint16_t offset, uint8_t value);

// The CPU address window that graphics-controller register 6 bits 2-3 open
// onto video memory: 00 A0000h-BFFFFh, 01 A0000h-AFFFFh, 10 B0000h-B7FFFh,
// 11 B8000h-BFFFFh. Inside it the planar and chain-4 modes go through the
// read/write pipeline and the text and CGA modes reach the text memory.
struct MemWindow {
    uint32_t base, size;
};
MemWindow vga_window(const Vga& v);
// A CPU read or write at linear address `a`. False, and nothing done, when
// the window does not cover `a`.
bool vga_cpu_read(Vga& v, uint32_t a, uint8_t& value);
bool vga_cpu_write(Vga& v, uint32_t a, uint8_t value);

// Input status 1 (3DAh) at the current machine time: bit 3 vertical retrace,
// bit 0 display disabled. Reading it resets the attribute flip-flop.
uint8_t vga_input_status(Machine& m);

// Power-on register state (what mode 03h leaves). Keeps `present` and `font`.
void vga_reset(Vga& v);

// Load the standard registers, geometry, attribute palette and DAC contents of
// BIOS mode 03h, 07h, 04h, 05h, 10h, 12h or 13h (bit 7 of the number is
// ignored). Video memory is left alone. False, and nothing changed, for any
// other mode.
bool vga_program_mode(Vga& v, uint8_t bios_mode);
// Clear the planes to 0 and the text memory to blanks (07h attribute; zeros
// in the CGA graphics modes).
void vga_clear_memory(Vga& v);

// Default DAC colours: the 64-colour EGA set (index bits 0-2 blue, green, red
// at 2/3, bits 3-5 the same at 1/3), and the standard 256-colour table.
std::array<uint8_t, 3> vga_ega_colour(uint8_t index);
std::array<uint8_t, 3> vga_default_256_colour(uint8_t index);

// The 8-bit DAC index that attribute pixel value `pixel` (0-15) shows: colour
// plane enable, palette register, colour select, DAC mask.
uint8_t vga_attr_to_dac(const Vga& v, uint8_t pixel);

// The displayed frame as 0xAABBGGRR (R in the low byte) pixels, geom size.
// Blinking text is shown steady; the text cursor is a steady block of the
// CRTC's cursor scan lines.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint32_t> rgba;
};
void vga_render(const Vga& v, Frame& out);

// Pixels owned elsewhere (a window texture): `pitch` pixels from one row to
// the next.
struct FrameView {
    uint32_t* px = nullptr;
    int width = 0, height = 0;
    std::ptrdiff_t pitch = 0;
};
// Render into `out`, which must be v.geom.width x v.geom.height.
void vga_render_into(const Vga& v, FrameView out);

// The planar 16-colour and chain-4 256-colour renders have a portable path
// and vector ones for CPUs with SSSE3, AVX2 or AVX-512 with byte permutes
// (planar: SSSE3 and AVX2 kernels, AVX-512 takes the AVX2 one; chain-4: AVX2
// and AVX-512 kernels); the fastest the CPU has is chosen at start. Tests and
// benchmarks pick one; false when the CPU lacks it.
enum class RenderPath { portable, ssse3, avx2, avx512 };
bool vga_use_render_path(RenderPath p);
RenderPath vga_render_path();

// What the last shown frame was made of: the memory serial and every register
// the picture depends on.
struct VgaShown {
    bool valid = false;
    uint64_t mem_serial = 0;
    VgaGeometry geom{};
    std::array<uint8_t, 8> seq{};
    uint8_t attr_index = 0;
    std::array<uint8_t, 21> attr{};
    std::array<uint8_t, 25> crtc{};
    std::array<std::array<uint8_t, 3>, 256> dac{};
    uint8_t dac_mask = 0;
};
// True when the picture may differ from the one `last` describes; `last`
// then describes the current state.
bool vga_changed_since(const Vga& v, VgaShown& last);
// One 6-bit DAC value scaled to 8 bits.
constexpr uint8_t dac_to_8bit(uint8_t v6) {
    return static_cast<uint8_t>(((v6 & 63) << 2) | ((v6 & 63) >> 4));
}

} // namespace pc
