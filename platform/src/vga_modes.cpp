// The standard register values, geometry and default colours of the BIOS
// video modes, and the power-on state.
#include <algorithm>
#include <cstddef>
#include <memory>

#include "pc/vga.h"

namespace pc {

namespace {

// One row per BIOS mode. The array position is the register number, so the values go straight into
// the register file: seq[4] is 0x0E for mode 13h, whose bit 3 turns on chain-4 addressing, while
// 0x06 in mode 12h leaves it planar.
struct ModeTable {
    uint8_t mode;
    uint8_t misc;
    std::array<uint8_t, 5> seq;
    std::array<uint8_t, 25> crtc;
    std::array<uint8_t, 9> gc;
    std::array<uint8_t, 21> attr;
    VgaGeometry geom;
    // Picks the colour formula load_dac applies. The three 64-colour kinds leave entries 64 to 255
    // black.
    enum class Dac { ega64, cga64, mono64, full256 } dac;
};

// Entries 0 to 15 map a pixel's colour to a DAC entry. Colour 6 goes to 0x14, which vga_ega_colour
// turns into brown (42, 21, 0), and colours 8 to 15 use 0x38 to 0x3F, where bits 3 to 5 add 21 to
// each channel.
constexpr std::array<uint8_t, 21> kAttrEga = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14,
                                              0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D,
                                              0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00};

// The last five numbers time the input status register: refresh rate, total lines, visible lines,
// first retrace line and retrace length. Rate times total lines is a divisor in the beam code, so
// it must not be zero and must stay below 2^19; here it is 70 * 449 = 31430.
constexpr VgaGeometry text_geom(ScanKind kind = ScanKind::text) {
    return VgaGeometry{kind, 720, 400, 80, 25, 16, 70, 449, 400, 412, 2};
}

// Row order does not matter, as find_mode compares mode numbers. The 200-row modes still have 400
// visible lines in their timing because each pixel row is scanned twice.
const ModeTable kModes[] = {
    {0x03,
     0x67,
     {0x03, 0x00, 0x03, 0x00, 0x02},
     {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
      0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF},
     kAttrEga,
     text_geom(),
     ModeTable::Dac::ega64},
    {0x07,
     0xA6,
     {0x03, 0x00, 0x03, 0x00, 0x02},
     {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
      0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x0F, 0x96, 0xB9, 0xA3, 0xFF},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0A, 0x00, 0xFF},
     {0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x10, 0x18, 0x18,
      0x18, 0x18, 0x18, 0x18, 0x18, 0x0E, 0x00, 0x0F, 0x08, 0x00},
     text_geom(),
     ModeTable::Dac::mono64},
    {0x04,
     0x63,
     {0x03, 0x09, 0x03, 0x00, 0x02},
     {0x2D, 0x27, 0x28, 0x90, 0x2B, 0x80, 0xBF, 0x1F, 0x00, 0xC1, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x14, 0x00, 0x96, 0xB9, 0xA2, 0xFF},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0x0F, 0x00, 0xFF},
     {0x00, 0x13, 0x15, 0x17, 0x02, 0x04, 0x06, 0x07, 0x10, 0x11, 0x12,
      0x13, 0x14, 0x15, 0x16, 0x17, 0x01, 0x00, 0x03, 0x00, 0x00},
     VgaGeometry{ScanKind::cga4, 320, 200, 40, 25, 8, 70, 449, 400, 412, 2},
     ModeTable::Dac::cga64},
    {0x10,
     0xA3,
     {0x03, 0x01, 0x0F, 0x00, 0x06},
     {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x40, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x83, 0x85, 0x5D, 0x28, 0x0F, 0x63, 0xBA, 0xE3, 0xFF},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF},
     {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
      0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x01, 0x00, 0x0F, 0x00, 0x00},
     VgaGeometry{ScanKind::planar16, 640, 350, 80, 25, 14, 70, 449, 350, 387, 2},
     ModeTable::Dac::ega64},
    {0x12,
     0xE3,
     {0x03, 0x01, 0x0F, 0x00, 0x06},
     {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0B, 0x3E, 0x00, 0x40, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0xEA, 0x8C, 0xDF, 0x28, 0x00, 0xE7, 0x04, 0xE3, 0xFF},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF},
     {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
      0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x01, 0x00, 0x0F, 0x00, 0x00},
     VgaGeometry{ScanKind::planar16, 640, 480, 80, 30, 16, 60, 525, 480, 490, 2},
     ModeTable::Dac::ega64},
    {0x13,
     0x63,
     {0x03, 0x01, 0x0F, 0x00, 0x0E},
     {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF},
     {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
      0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x41, 0x00, 0x0F, 0x00, 0x00},
     VgaGeometry{ScanKind::chain4_256, 320, 200, 40, 25, 8, 70, 449, 400, 412, 2},
     ModeTable::Dac::full256},
};

const ModeTable* find_mode(uint8_t mode) {
    if (mode == 0x05) mode = 0x04; // the same registers; only the colour burst differs
    for (const ModeTable& t : kModes)
        if (t.mode == mode) return &t;
    return nullptr;
}

// 200-line CGA-compatible colours: bits 0-2 blue, green, red, bit 4 intensity;
// colour 6 is brown.
std::array<uint8_t, 3> cga_colour(uint8_t i) {
    // 42 + 21 = 63, the largest 6-bit DAC level. Intensity alone, 0x10, gives dark grey (21, 21,
    // 21).
    const uint8_t hi = (i & 0x10) ? 21 : 0;
    std::array<uint8_t, 3> c = {static_cast<uint8_t>(((i >> 2) & 1) * 42 + hi),
                                static_cast<uint8_t>(((i >> 1) & 1) * 42 + hi),
                                static_cast<uint8_t>((i & 1) * 42 + hi)};
    // Halves the green of dark yellow (42, 42, 0). The mask keeps the intensity bit, so 0x16 stays
    // bright yellow (63, 63, 21), and drops bits 3 and 5, so 0x0E is brown too.
    if ((i & 0x17) == 0x06) c[1] = 21;
    return c;
}

// Monochrome colours: bit 3 video, bit 4 intensity.
std::array<uint8_t, 3> mono_colour(uint8_t i) {
    // Gives four greys: 0x00 is 0, 0x10 is 21, 0x08 is 42 and 0x18 is 63.
    const auto g = static_cast<uint8_t>(((i >> 3) & 1) * 42 + ((i >> 4) & 1) * 21);
    return {g, g, g};
}

void load_dac(Vga& v, ModeTable::Dac kind) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int i = 0; i < 256; ++i) {
        const auto n = static_cast<uint8_t>(i);
        switch (kind) {
        case ModeTable::Dac::ega64:
            v.dac[n] = i < 64 ? vga_ega_colour(n) : std::array<uint8_t, 3>{};
            break;
        case ModeTable::Dac::cga64:
            v.dac[n] = i < 64 ? cga_colour(n) : std::array<uint8_t, 3>{};
            break;
        case ModeTable::Dac::mono64:
            v.dac[n] = i < 64 ? mono_colour(n) : std::array<uint8_t, 3>{};
            break;
        case ModeTable::Dac::full256:
            v.dac[n] = vga_default_256_colour(n);
            break;
        }
    }
}

// The 24-step hue circle of the 256-colour table: blue, magenta, red,
// yellow, green, cyan and back, between levels l[0] (low) and l[4] (high).
std::array<uint8_t, 3> hue_step(int step, const std::array<uint8_t, 5>& l) {
    // k stops at 3, so a rising channel reaches its top only as the next segment starts and no
    // corner colour appears twice. With levels 0, 16, 31, 47, 63, step 3 is (47, 0, 63) and step 4
    // is (63, 0, 63).
    const int seg = step / 4, k = step % 4;
    const uint8_t up = l[k], down = l[4 - k], lo = l[0], hi = l[4];
    switch (seg) {
    case 0:
        return {up, lo, hi}; // blue -> magenta
    case 1:
        return {hi, lo, down}; // magenta -> red
    case 2:
        return {hi, up, lo}; // red -> yellow
    case 3:
        return {down, hi, lo}; // yellow -> green
    case 4:
        return {lo, hi, up}; // green -> cyan
    default:
        return {lo, down, hi}; // cyan -> blue
    }
}

} // namespace

std::array<uint8_t, 3> vga_ega_colour(uint8_t i) {
    // The primary bit weighs 42 and the secondary bit 21, so a channel takes 0, 21, 42 or 63. Bits
    // 6 and 7 of the index have no effect.
    auto level = [i](int primary, int secondary) {
        return static_cast<uint8_t>(((i >> primary) & 1) * 42 + ((i >> secondary) & 1) * 21);
    };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

std::array<uint8_t, 3> vga_default_256_colour(uint8_t index) {
    static constexpr uint8_t kCga[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                            {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                            {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                            {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    static constexpr uint8_t kGrey[16] = {0,  5,  8,  11, 14, 17, 20, 24,
                                          28, 32, 36, 40, 45, 50, 56, 63};
    // Three intensities by three saturations, each a 24-step hue circle.
    static constexpr std::array<uint8_t, 5> kLevels[9] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
    if (index < 16) return {kCga[index][0], kCga[index][1], kCga[index][2]};
    if (index < 32) return {kGrey[index - 16], kGrey[index - 16], kGrey[index - 16]};
    // Must come before the table lookup: 32 + 9 * 24 = 248, so index 248 would select a tenth row
    // of kLevels.
    if (index >= 248) return {0, 0, 0};
    const int n = index - 32;
    // Index 100 gives n = 68, so row 2 and step 20, which is the pale cyan (45, 63, 63).
    return hue_step(n % 24, kLevels[n / 24]);
}

bool vga_program_mode(Vga& v, uint8_t bios_mode) {
    // Bit 7 of a BIOS mode number asks for memory to be kept, so 0x93 selects mode 13h. Memory is
    // not touched here in either case; clearing it is a separate call to vga_clear_memory.
    const ModeTable* t = find_mode(bios_mode & 0x7F);
    // An unknown mode leaves the adapter exactly as it was.
    if (!t) return false;
    v.misc = t->misc;
    // The table holds only the first five sequencer registers; zeroing first keeps old values out
    // of the rest.
    v.seq.fill(0);
    std::copy(t->seq.begin(), t->seq.end(), v.seq.begin());
    // Copied directly because crtc_write would refuse registers 0 to 7 while register 11h has bit
    // 7 set. Each table row sets that bit, so a program must clear it before changing the
    // horizontal timing.
    v.crtc = t->crtc;
    v.gc = t->gc;
    v.attr = t->attr;
    // The scan kind also decides whether CPU accesses reach the text buffer or the planes.
    v.geom = t->geom;
    v.seq_index = v.gc_index = v.crtc_index = 0;
    v.attr_index = 0x20; // palette address source: the display reads the palette
    v.attr_flipflop = false;
    v.latch.fill(0);
    v.dac_mask = 0xFF;
    v.dac_write_index = v.dac_read_index = 0;
    // Drops a half-finished colour triple, so the next data byte is taken as red.
    v.dac_component = v.dac_read_component = 0;
    v.dac_state = 0;
    load_dac(v, t->dac);
    return true;
}

void vga_clear_memory(Vga& v) {
    ++v.mem_serial;
    for (auto& plane : v.planes) plane.fill(0);
    // Depends on the current geometry, so the mode has to be programmed before memory is cleared.
    const bool cga = v.geom.kind == ScanKind::cga4;
    for (std::size_t i = 0; i < v.text.size(); i += 2) {
        // Text cells are character and attribute pairs: a space in light grey on black. In the CGA
        // graphics mode the same bytes are pixels, so they become zero.
        v.text[i] = cga ? 0x00 : 0x20;
        v.text[i + 1] = cga ? 0x00 : 0x07;
    }
}

void vga_reset(Vga& v) {
    auto fresh = std::make_unique<Vga>(); // too large for the stack
    fresh->present = v.present;
    fresh->font = v.font;
    // The serial carries on from its old value, since restarting it would repeat numbers already
    // used for other memory contents.
    fresh->mem_serial = v.mem_serial + 1;
    v = *fresh;
    // Goes before the clear, which then sees text geometry and fills the buffer with blank cells.
    vga_program_mode(v, 0x03);
    vga_clear_memory(v);
}

} // namespace pc
