// The VGA adapter's ports, its memory read/write pipeline at A000h and the
// input status register timed from the machine clock.
#include "pc/vga.h"

#include <algorithm>

#include "pc/clock.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace pc {

namespace {

constexpr uint8_t kAbsent = 0xFF;

// Sequencer and graphics-controller register numbers.
constexpr int kMapMask = 2, kMemMode = 4;
constexpr int kSetReset = 0, kEnableSetReset = 1, kColourCompare = 2, kRotate = 3, kReadMap = 4,
              kGcMode = 5, kDontCare = 7, kBitMask = 8;

bool chain4(const Vga& v) {
    return (v.seq[kMemMode] & 0x08) != 0;
}

// One byte per plane bit: FFh where bit p of `bits` is set.
uint8_t expand(uint8_t bits, int p) {
    return ((bits >> p) & 1) ? 0xFF : 0x00;
}

uint8_t rotate_right(uint8_t x, int n) {
    n &= 7;
    return static_cast<uint8_t>((x >> n) | (x << ((8 - n) & 7)));
}

uint8_t alu(const Vga& v, uint8_t data, uint8_t latch) {
    switch ((v.gc[kRotate] >> 3) & 3) {
    case 1:
        return data & latch;
    case 2:
        return data | latch;
    case 3:
        return data ^ latch;
    default:
        return data;
    }
}

// The byte write modes 0, 2 and 3 give plane p before the map mask.
uint8_t planar_write_value(const Vga& v, uint8_t cpu, int p) {
    const uint8_t latch = v.latch[p];
    const int mode = v.gc[kGcMode] & 3;
    const uint8_t rotated = rotate_right(cpu, v.gc[kRotate] & 7);
    uint8_t data = 0;
    uint8_t mask = v.gc[kBitMask];
    if (mode == 0) {
        data = ((v.gc[kEnableSetReset] >> p) & 1) ? expand(v.gc[kSetReset], p) : rotated;
    } else if (mode == 2) {
        data = expand(cpu, p);
    } else { // mode 3: rotated CPU byte masks the bit mask, set/reset is the colour
        data = expand(v.gc[kSetReset], p);
        mask &= rotated;
    }
    const uint8_t result = alu(v, data, latch);
    return static_cast<uint8_t>((result & mask) | (latch & ~mask));
}

} // namespace

// In chain-4 the two low address bits choose the plane and the byte lands at
// the same address with those bits cleared, so four consecutive CPU bytes share
// one plane address (the CRTC's doubleword addressing reads them back in
// order). The render reads the same places.
uint8_t vga_mem_read(Vga& v, uint16_t offset) {
    if (chain4(v)) {
        const uint16_t a = offset & 0xFFFC;
        for (int p = 0; p < 4; ++p) v.latch[p] = v.planes[p][a];
        return v.latch[offset & 3];
    }
    for (int p = 0; p < 4; ++p) v.latch[p] = v.planes[p][offset];
    if ((v.gc[kGcMode] & 0x08) == 0) return v.latch[v.gc[kReadMap] & 3];
    // Read mode 1: a 1 for every pixel whose colour matches the compare colour
    // in the planes that don't-care selects.
    uint8_t differ = 0;
    for (int p = 0; p < 4; ++p) {
        const uint8_t care = expand(v.gc[kDontCare], p);
        differ |= static_cast<uint8_t>((v.latch[p] ^ expand(v.gc[kColourCompare], p)) & care);
    }
    return static_cast<uint8_t>(~differ);
}

void vga_mem_write(Vga& v, uint16_t offset, uint8_t value) {
    ++v.mem_serial;
    const uint8_t map_mask = v.seq[kMapMask];
    if (chain4(v)) {
        const int p = offset & 3;
        if ((map_mask >> p) & 1) v.planes[p][offset & 0xFFFC] = value;
        return;
    }
    const int mode = v.gc[kGcMode] & 3;
    for (int p = 0; p < 4; ++p) {
        if (((map_mask >> p) & 1) == 0) continue;
        v.planes[p][offset] = mode == 1 ? v.latch[p] : planar_write_value(v, value, p);
    }
}

MemWindow vga_window(const Vga& v) {
    switch ((v.gc[6] >> 2) & 3) {
    case 0:
        return {0xA0000, 0x20000};
    case 1:
        return {0xA0000, 0x10000};
    case 2:
        return {0xB0000, 0x8000};
    default:
        return {0xB8000, 0x8000};
    }
}

namespace {

bool text_memory_mode(const Vga& v) {
    return v.geom.kind == ScanKind::text || v.geom.kind == ScanKind::cga4;
}

// Offset of `a` inside the window, or -1.
int64_t window_offset(const Vga& v, uint32_t a) {
    const MemWindow w = vga_window(v);
    return a >= w.base && a < w.base + w.size ? int64_t{a - w.base} : -1;
}

} // namespace

bool vga_cpu_read(Vga& v, uint32_t a, uint8_t& value) {
    const int64_t o = window_offset(v, a);
    if (o < 0) return false;
    value = text_memory_mode(v) ? v.text[static_cast<size_t>(o) & 0x7FFF]
                                : vga_mem_read(v, static_cast<uint16_t>(o));
    return true;
}

bool vga_cpu_write(Vga& v, uint32_t a, uint8_t value) {
    const int64_t o = window_offset(v, a);
    if (o < 0) return false;
    if (text_memory_mode(v)) {
        v.text[static_cast<size_t>(o) & 0x7FFF] = value;
        ++v.mem_serial;
    } else
        vga_mem_write(v, static_cast<uint16_t>(o), value);
    return true;
}

namespace {

// The beam counts millionths of a scan line; a line shows for the first
// 80% of its time.
constexpr uint64_t kPart = 1000000;
constexpr uint64_t kActivePart = 800000;

uint64_t line_rate(const VgaGeometry& g) {
    return static_cast<uint64_t>(g.refresh_hz) * static_cast<uint64_t>(g.lines);
}

bool counted_for(const VgaBeam& b, const VgaGeometry& g) {
    return b.rate == line_rate(g) && b.lines == g.lines && b.retrace_start == g.retrace_start;
}

// Dividends of the reciprocal stay below 2^21 and rates below 2^19, so the
// multiply gives the exact quotient (2^40 >= 2^21 * rate).
constexpr int kReciprocalShift = 40;

VgaBeam beam_afresh(const VgaGeometry& g, uint64_t us) {
    VgaBeam b{us, line_rate(g), 0, g.lines, g.retrace_start};
    b.reciprocal = ((uint64_t{1} << kReciprocalShift) + b.rate - 1) / b.rate;
    const uint64_t pos = us * b.rate;
    b.line_abs = pos / kPart;
    b.part = pos % kPart;
    b.line = static_cast<int>(b.line_abs % static_cast<uint64_t>(g.lines));
    const uint64_t first = static_cast<uint64_t>(g.retrace_start);
    b.starts = b.line_abs < first ? 0 : (b.line_abs - first) / static_cast<uint64_t>(g.lines) + 1;
    return b;
}

// The beam at `us`: stepped on from `from` when that is a state of this
// geometry a few lines back (a poll right after the last), else counted
// afresh, which divides.
VgaBeam beam_at(const VgaGeometry& g, uint64_t us, const VgaBeam& from) {
    constexpr uint64_t kStepLimit = 4 * kPart;
    if (from.us > us || !counted_for(from, g) || (us - from.us) * from.rate >= kStepLimit)
        return beam_afresh(g, us);
    VgaBeam b = from;
    b.us = us;
    b.part += (us - from.us) * b.rate;
    while (b.part >= kPart) {
        b.part -= kPart;
        ++b.line_abs;
        if (++b.line == g.lines) b.line = 0;
        if (b.line == g.retrace_start) ++b.starts;
    }
    return b;
}

uint64_t position(const VgaBeam& b) {
    return b.line_abs * kPart + b.part;
}

uint8_t status_bits(const VgaGeometry& g, const VgaBeam& b) {
    uint8_t s = 0;
    if (b.line >= g.visible_lines || b.part >= kActivePart) s |= 0x01;
    if (b.line >= g.retrace_start && b.line < g.retrace_start + g.retrace_lines) s |= 0x08;
    return s;
}

// Millionths of a line from `b` to the next change of bit 0 or bit 3.
uint64_t to_next_change(const VgaGeometry& g, const VgaBeam& b) {
    if (b.line < g.visible_lines) return (b.part < kActivePart ? kActivePart : kPart) - b.part;
    const uint64_t pos = position(b);
    const uint64_t base = b.line_abs - static_cast<uint64_t>(b.line); // frame start
    for (const int l : {g.retrace_start, g.retrace_start + g.retrace_lines, g.lines}) {
        const uint64_t at = (base + static_cast<uint64_t>(l)) * kPart;
        if (at > pos) return at - pos;
    }
    return (base + static_cast<uint64_t>(g.lines)) * kPart - pos;
}

} // namespace

uint8_t vga_input_status(Machine& m) {
    Vga& v = m.vga;
    const VgaGeometry& g = v.geom;
    v.attr_flipflop = false;

    // A status read is a busy poll: machine time first moves on to the next
    // change of either bit (at most one scan line), so a polling loop sees each
    // change at the moment it happens.
    const VgaBeam before = beam_at(g, clock_now_us(m), v.beam);
    const uint64_t to_change = std::min(to_next_change(g, before), kPart);
    // Whole microseconds to the change: to_change / rate, rounded up.
    const uint64_t us = ((to_change + before.rate - 1) * before.reciprocal) >> kReciprocalShift;
    clock_poll(m, std::max<uint64_t>(1, us));

    const uint64_t now = clock_now_us(m);
    const VgaBeam b = beam_at(g, now, before);
    // Retrace starts since the last read (none when machine time went back).
    const VgaBeam last = v.beam.us == v.status_last_us && counted_for(v.beam, g)
                             ? v.beam
                             : beam_afresh(g, v.status_last_us);
    const uint64_t passed = now > v.status_last_us ? b.starts - last.starts : 0;
    v.status_last_us = now;
    v.beam = b;
    if (passed > 0) {
        v.retraces += passed;
        if (m.host) m.host->frame_ready(m);
    }
    return status_bits(g, b);
}

namespace {

// An EGA with a monochrome display has its CRT controller and status port at
// 3B4h/3BAh, and nothing answers at 3D4h/3DAh.
bool mono_present(const Machine& m) {
    return m.config.adapter == Adapter::mda || m.config.adapter == Adapter::hercules ||
           m.config.adapter == Adapter::ega_mono;
}

bool colour_crtc_absent(const Machine& m, uint16_t port) {
    return m.config.adapter == Adapter::ega_mono && port >= 0x3D0 && port <= 0x3DF;
}

// 3BAh of an MDA or Hercules card: bit 0 horizontal retrace; on Hercules bit 7
// is low during the vertical sync of its 50 Hz frame, on MDA it stays high.
uint8_t mono_status(Machine& m) {
    constexpr uint64_t kHz = 50;
    constexpr int kLines = 370, kSyncStart = 352, kSyncLines = 16;
    clock_poll(m, 2);
    const uint64_t pos = clock_now_us(m) * kHz * kLines; // millionths of a line
    const int line = static_cast<int>(pos / kPart % kLines);
    uint8_t s = 0xF0;
    if (pos % kPart >= kActivePart) s |= 0x01;
    if (m.config.adapter == Adapter::hercules && line >= kSyncStart &&
        line < kSyncStart + kSyncLines)
        s &= 0x7F;
    return s;
}

uint8_t mono_crtc_read(const Vga& v) {
    const uint8_t i = v.mono_crtc_index;
    // The 6845 reads back only its start address and cursor registers.
    if (i >= 0x0C && i <= 0x0F) return v.mono_crtc[i];
    return 0x00;
}

uint8_t attr_read(const Vga& v) {
    const uint8_t i = v.attr_index & 0x1F;
    return i < v.attr.size() ? v.attr[i] : 0x00;
}

void attr_write(Vga& v, uint8_t value) {
    if (!v.attr_flipflop) {
        v.attr_index = value & 0x3F;
    } else {
        const uint8_t i = v.attr_index & 0x1F;
        if (i < 16)
            v.attr[i] = value & 0x3F;
        else if (i < v.attr.size())
            v.attr[i] = value;
    }
    v.attr_flipflop = !v.attr_flipflop;
}

uint8_t dac_data_read(Vga& v) {
    const uint8_t c = v.dac[v.dac_read_index][v.dac_read_component];
    if (++v.dac_read_component == 3) {
        v.dac_read_component = 0;
        ++v.dac_read_index;
    }
    return c;
}

void dac_data_write(Vga& v, uint8_t value) {
    v.dac_pending[v.dac_component] = value & 0x3F;
    if (++v.dac_component == 3) {
        v.dac_component = 0;
        v.dac[v.dac_write_index] = v.dac_pending;
        ++v.dac_write_index;
    }
}

uint8_t crtc_read(const Vga& v) {
    return v.crtc_index < v.crtc.size() ? v.crtc[v.crtc_index] : 0x00;
}

void crtc_write(Vga& v, uint8_t value) {
    const uint8_t i = v.crtc_index;
    if (i >= v.crtc.size()) return;
    // Bit 7 of register 11h protects registers 0-7, except the line-compare
    // bit 8 in register 7.
    if ((v.crtc[0x11] & 0x80) && i <= 7) {
        if (i == 7) v.crtc[7] = static_cast<uint8_t>((v.crtc[7] & ~0x10) | (value & 0x10));
        return;
    }
    v.crtc[i] = value;
}

uint8_t colour_in(Machine& m, uint16_t port) {
    Vga& v = m.vga;
    switch (port) {
    case 0x3C0:
        return v.attr_index;
    case 0x3C1:
        return attr_read(v);
    case 0x3C2:
        return 0x10; // input status 0: switch sense
    case 0x3C3:
        return 0x01;
    case 0x3C4:
        return v.seq_index;
    case 0x3C5:
        return v.seq_index < v.seq.size() ? v.seq[v.seq_index] : 0x00;
    case 0x3C6:
        return v.dac_mask;
    case 0x3C7:
        return v.dac_state;
    case 0x3C8:
        return v.dac_write_index;
    case 0x3C9:
        return dac_data_read(v);
    case 0x3CA:
        return 0x00; // feature control
    case 0x3CC:
        return v.misc;
    case 0x3CE:
        return v.gc_index;
    case 0x3CF:
        return v.gc_index < v.gc.size() ? v.gc[v.gc_index] : 0x00;
    case 0x3D4:
        return v.crtc_index;
    case 0x3D5:
        return crtc_read(v);
    case 0x3DA:
        return vga_input_status(m);
    default:
        return kAbsent;
    }
}

void colour_out(Vga& v, uint16_t port, uint8_t value) {
    switch (port) {
    case 0x3C0:
        attr_write(v, value);
        break;
    case 0x3C2:
        v.misc = value;
        break;
    case 0x3C4:
        v.seq_index = value & 0x07;
        break;
    case 0x3C5:
        v.seq[v.seq_index] = value;
        break;
    case 0x3C6:
        v.dac_mask = value;
        break;
    case 0x3C7:
        v.dac_read_index = value;
        v.dac_read_component = 0;
        v.dac_state = 3;
        break;
    case 0x3C8:
        v.dac_write_index = value;
        v.dac_component = 0;
        v.dac_state = 0;
        break;
    case 0x3C9:
        dac_data_write(v, value);
        break;
    case 0x3CE:
        v.gc_index = value & 0x0F;
        break;
    case 0x3CF:
        if (v.gc_index < v.gc.size()) v.gc[v.gc_index] = value;
        break;
    case 0x3D4:
        v.crtc_index = value & 0x1F;
        break;
    case 0x3D5:
        crtc_write(v, value);
        break;
    case 0x3D8:
        v.cga_mode_select = value;
        break;
    case 0x3D9:
        v.cga_colour_select = value;
        break;
    default:
        break;
    }
}

bool is_mono_port(uint16_t port) {
    return port >= 0x3B0 && port <= 0x3BF;
}

// A read that no adapter answers still takes its bus cycle, about a
// microsecond, so that a loop polling a port that nobody drives moves
// machine time on as it would on the real bus.
uint8_t absent_read(Machine& m) {
    clock_poll(m, 1);
    return kAbsent;
}

} // namespace

uint8_t vga_in(Machine& m, uint16_t port) {
    if (is_mono_port(port)) {
        if (!mono_present(m)) return absent_read(m);
        if (port == 0x3BA) return mono_status(m);
        if (port == 0x3B5) return mono_crtc_read(m.vga);
        if (port == 0x3B4) return m.vga.mono_crtc_index;
        return kAbsent;
    }
    if (!m.vga.present || colour_crtc_absent(m, port)) return absent_read(m);
    return colour_in(m, port);
}

void vga_out(Machine& m, uint16_t port, uint8_t value) {
    Vga& v = m.vga;
    if (is_mono_port(port)) {
        if (!mono_present(m)) return;
        if (port == 0x3B4) v.mono_crtc_index = value & 0x1F;
        if (port == 0x3B5 && v.mono_crtc_index < v.mono_crtc.size())
            v.mono_crtc[v.mono_crtc_index] = value;
        return;
    }
    if (v.present && !colour_crtc_absent(m, port)) colour_out(v, port, value);
}

} // namespace pc
