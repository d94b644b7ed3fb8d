/*
 * Keeps 16-colour palettes and sends them to a VGA or EGA adapter. Colours are staged with
 * glob_set in one shared static block, in the layout the adapter wants, and block_set then uploads
 * that block in a single BIOS call after a retrace wait. Morphs come in two forms: pal_morph runs
 * to its end before returning, while pm_init prepares a morph that repeated pm_phase calls carry
 * forward. Both work on the caller's own palettes and leave them scaled by 256.
 */
#include "palette.h"

#include <algorithm>
#include <array>

#include "ecp_wipe.h"
#include "pc/pc.h"
#include "sounds.h"
#include "vidlib.h"
#include "vmode.h"
#include "vtrace.h"

// Zero makes pal_morph and pm_phase return before they show anything; pm_init still scales its
// palettes.
int FADES_ALLOWED = 1;
uint8_t* glob_pal = nullptr;

namespace {
// On VGA the 48 bytes are 16 triples of red, green and blue. On EGA the first 16 bytes are the
// palette registers and the next one is the overscan.
std::array<uint8_t, 48> glob_pal_buf{};
pal_list source_pal{}, dest_pal{};
pal_list pm_d_list{};
// Calls of pm_phase still to come in the current morph; at 0 pm_phase does nothing.
int pm_step = 0;
pal_list* pm_from = nullptr;
pal_list* pm_to = nullptr;
pal_list* pm_delta = nullptr;

constexpr int kEga = 3, kVga = 5;

// Bit 0 of the result stands for the strong signal and bit 1 for the weak one, so 42 gives 1, 21
// gives 2 and 63 gives both.
int ega_bits(int v) {
    if (v <= 0) return 0;
    if (v <= 21) return 2; // 1/3 intensity
    if (v <= 42) return 1; // 2/3 intensity
    return 3;
}

void point_at_buf() {
    glob_pal = glob_pal_buf.data();
}

// Scales both palettes by 256 in place and puts the per-step increments in `delta`.
void prepare_morph(pal_list* from, pal_list* to, int steps, pal_list* delta) {
    // Steps must not be 0; both callers clamp it to 1..63. Components up to 63 stay within 16
    // bits, as 63 * 256 is 16128. The division drops its remainder: 0 to 10 in 63 steps adds 2560
    // / 63 = 40 a step and reaches 2520, which still shows as 9.
    for (int i = 0; i < 16; ++i) {
        int* f[3] = {&from->color[i].r, &from->color[i].g, &from->color[i].b};
        int* t[3] = {&to->color[i].r, &to->color[i].g, &to->color[i].b};
        int* d[3] = {&delta->color[i].r, &delta->color[i].g, &delta->color[i].b};
        for (int k = 0; k < 3; ++k) {
            *t[k] = static_cast<int16_t>(*t[k] * 256);
            *f[k] = static_cast<int16_t>(*f[k] * 256);
            *d[k] = static_cast<int16_t>(*t[k] - *f[k]) / steps;
        }
    }
}

// The upper byte is the colour and the lower byte the fraction, which is dropped for display but
// kept in the palette for the next step.
void set_scaled(const pal_list* p) {
    for (int i = 0; i < 16; ++i)
        glob_set(i, (p->color[i].r >> 8) & 0x3F, (p->color[i].g >> 8) & 0x3F,
                 (p->color[i].b >> 8) & 0x3F);
}

void add_delta(pal_list* p, const pal_list* d) {
    for (int i = 0; i < 16; ++i) {
        p->color[i].r = static_cast<int16_t>(p->color[i].r + d->color[i].r);
        p->color[i].g = static_cast<int16_t>(p->color[i].g + d->color[i].g);
        p->color[i].b = static_cast<int16_t>(p->color[i].b + d->color[i].b);
    }
}
} // namespace

pal_list* _SRC = &source_pal;
pal_list* _DST = &dest_pal;

int rgb_to_ega(int r, int g, int b, int scaler) {
    // Components on the 0..255 scale are brought down to 0..63 first, so 255 becomes 63. A scale
    // other than 256 or 64 gives 0.
    if (scaler == 256) {
        r >>= 2;
        g >>= 2;
        b >>= 2;
    } else if (scaler != 64) {
        return 0;
    }
    auto comp = [](int v, int hi, int lo) {
        const int bits = ega_bits(v);
        return ((bits & 1) ? hi : 0) | ((bits & 2) ? lo : 0);
    };
    // Brown as an example: r = 42 sets 04h, g = 21 sets 10h and b = 0 sets nothing, giving 14h.
    // ega_to_rgb turns 14h back into 42, 21, 0.
    return comp(r, 0x04, 0x20) | comp(g, 0x02, 0x10) | comp(b, 0x01, 0x08);
}

void ega_to_rgb(int egaval, unsigned char* r, unsigned char* g, unsigned char* b, int scaler) {
    // With another scale the outputs are left as they were, so callers should preset them.
    if (scaler != 64) return;
    auto comp = [egaval](int hi, int lo) -> unsigned char {
        const bool h = egaval & hi, l = egaval & lo;
        return h && l ? 63 : h ? 42 : l ? 21 : 0;
    };
    *r = comp(0x04, 0x20);
    *g = comp(0x02, 0x10);
    *b = comp(0x01, 0x08);
}

void pal_copy(const pal_list* src, pal_list* dst) {
    *dst = *src;
}

void pal_set_color(pal_list* pal, int cnum, unsigned char r, unsigned char g, unsigned char b) {
    if (cnum < 0 || cnum > 15) return;
    pal->color[cnum] = {r, g, b};
}

void pal_from_clip(const ecp_head_type* clip, pal_list* pal) {
    for (int i = 0; i < 16; ++i)
        pal->color[i] = {clip->rgb_palette[3 * i], clip->rgb_palette[3 * i + 1],
                         clip->rgb_palette[3 * i + 2]};
}

void pal_to_clip(ecp_head_type* clip, const pal_list* pal) {
    for (int i = 0; i < 16; ++i) {
        // Just the low byte is stored, so the palette must hold plain values, not ones scaled by a
        // morph.
        clip->rgb_palette[3 * i] = static_cast<uint8_t>(pal->color[i].r);
        clip->rgb_palette[3 * i + 1] = static_cast<uint8_t>(pal->color[i].g);
        clip->rgb_palette[3 * i + 2] = static_cast<uint8_t>(pal->color[i].b);
    }
}

void pal_init(pal_list* p, int v) {
    for (auto& c : p->color) c = {v, v, v};
}

int dac_reg_of(int col) {
    return col;
}

void glob_set(int col, int r, int g, int b) {
    const int reg = dac_reg_of(col);
    // Setting the pointer here makes glob_pal valid again even after kill_far_pal.
    point_at_buf();
    if (reg < 0 || reg > 15) return; // only the 16 colours have a place in the block
    // The same register number lands at a different place by adapter: colour 5 fills bytes 15 to
    // 17 on VGA but byte 5 on EGA. Other adapters leave the block unchanged.
    if (VideoCard1 == kVga) {
        glob_pal_buf[static_cast<size_t>(3 * reg)] = static_cast<uint8_t>(r);
        glob_pal_buf[static_cast<size_t>(3 * reg + 1)] = static_cast<uint8_t>(g);
        glob_pal_buf[static_cast<size_t>(3 * reg + 2)] = static_cast<uint8_t>(b);
    } else if (VideoCard1 == kEga) {
        glob_pal_buf[static_cast<size_t>(reg)] = static_cast<uint8_t>(rgb_to_ega(r, g, b, 64));
    }
}

std::span<uint8_t> glob_pal_block() {
    point_at_buf();
    return glob_pal_buf;
}

namespace {
// One BIOS palette block call at the start of a vertical retrace: on EGA the
// sixteen registers and the overscan (17 bytes, `ega_ax`), on VGA `count` DAC
// registers from `start` (`vga_ax`), bounded by the buffer; other adapters
// have none. An EGA block written has its overscan byte set to 0 first.
void palette_block(uint16_t ega_ax, uint16_t vga_ax, unsigned start, unsigned count,
                   std::span<uint8_t> buf) {
    pc::Regs regs;
    if (VideoCard1 == kEga) {
        // The BIOS moves 17 bytes for EGA whatever start and count say, so a shorter buffer is
        // refused.
        if (buf.size() < 17) return;
        if (ega_ax == 0x1002) buf[16] = 0;
        WAIT_FOR_VTRACE();
        regs.ax = ega_ax;
        regs.buf = buf.first(17);
        pc::int86(0x10, regs);
    } else if (VideoCard1 == kVga) {
        // Three bytes a colour: a 48-byte buffer limits the count to 16.
        count = std::min<unsigned>(count, static_cast<unsigned>(buf.size() / 3));
        WAIT_FOR_VTRACE();
        regs.ax = vga_ax;
        regs.bx = static_cast<uint16_t>(start);
        regs.cx = static_cast<uint16_t>(count);
        regs.buf = buf.first(count * 3u);
        pc::int86(0x10, regs);
    }
}
} // namespace

void block_set(unsigned start, unsigned count, std::span<uint8_t> buf) {
    // The 1002h and 1012h functions write the adapter's registers; block_get uses their reading
    // counterparts, 1009h and 1017h.
    palette_block(0x1002, 0x1012, start, count, buf);
}

void block_get(unsigned start, unsigned count, std::span<uint8_t> buf) {
    palette_block(0x1009, 0x1017, start, count, buf);
}

void do_pal(const pal_list* p) {
    for (int i = 0; i < 16; ++i)
        glob_set(i, p->color[i].r & 0xFF, p->color[i].g & 0xFF, p->color[i].b & 0xFF);
    block_set(0, 16, glob_pal_block());
}

void pal_from_screen(pal_list* p) {
    std::span<uint8_t> blk = glob_pal_block();
    // This reads into the shared block, so colours staged there but not yet uploaded are lost.
    block_get(0, 16, blk);
    for (int i = 0; i < 16; ++i) {
        const auto reg = static_cast<size_t>(dac_reg_of(i));
        if (VideoCard1 == kVga) {
            p->color[i] = {blk[3 * reg], blk[3 * reg + 1], blk[3 * reg + 2]};
        } else if (VideoCard1 == kEga) {
            unsigned char r = 0, g = 0, b = 0;
            // EGA registers hold two bits a component, so a palette read back this way has just
            // the levels 0, 21, 42 and 63.
            ega_to_rgb(blk[reg], &r, &g, &b, 64);
            p->color[i] = {r, g, b};
        } else {
            p->color[i] = {0, 0, 0};
        }
    }
}

void color_get(int col, int* r, int* g, int* b) {
    WAIT_FOR_VTRACE();
    pc::Regs regs;
    regs.ax = 0x1015;
    regs.bx = static_cast<uint16_t>(col);
    pc::int86(0x10, regs);
    *r = regs.dh();
    *g = regs.ch();
    *b = regs.cl();
}

void color_set(int col, int r, int g, int b) {
    WAIT_FOR_VTRACE();
    pc::Regs regs;
    regs.ax = 0x1010;
    regs.bx = static_cast<uint16_t>(dac_reg_of(col));
    // The BIOS wants red in DH, green in CH and blue in CL.
    regs.set_dh(static_cast<uint8_t>(r));
    regs.set_ch(static_cast<uint8_t>(g));
    regs.set_cl(static_cast<uint8_t>(b));
    pc::int86(0x10, regs);
}

void make_far_pal() {
    point_at_buf();
}
void kill_far_pal() {
    // Clears the pointer alone; the static block and its contents remain.
    glob_pal = nullptr;
}

// Blocks through steps + 1 uploads, and on VGA and EGA each one waits for the retrace. Afterwards
// both palettes are scaled, so refill them with plain values before using them again.
void pal_morph(pal_list* from, pal_list* to, int steps) {
    point_at_buf();
    if (FADES_ALLOWED == 0) return;
    steps = std::clamp(steps, 1, 63);
    pal_list delta{};
    prepare_morph(from, to, steps, &delta);
    for (int s = 0; s < steps; ++s) {
        set_scaled(from);
        add_delta(from, &delta);
        block_set(0, 16, glob_pal_block());
    }
    // The target itself is shown last, because the truncated increments may stop short of it.
    set_scaled(to);
    block_set(0, 16, glob_pal_block());
}

// The two pointers are kept, so both palettes must outlive the morph and stay unchanged by others
// until pm_phase has finished. They are scaled here, before the first phase.
void pm_init(pal_list* from, pal_list* to, int steps) {
    point_at_buf();
    pm_delta = &pm_d_list;
    steps = std::clamp(steps, 1, 63);
    set_sound(1);
    pm_step = steps;
    pm_from = from;
    pm_to = to;
    prepare_morph(from, to, steps, pm_delta);
}

void pm_phase() {
    if (FADES_ALLOWED == 0) return;
    point_at_buf();
    if (pm_step <= 0 || pm_from == nullptr || pm_to == nullptr) return;
    --pm_step;
    // With 3 steps, the first call shows the start palette, the second shows it one increment on,
    // and the third shows the exact target. Further calls return early.
    if (pm_step > 0) {
        set_scaled(pm_from);
        add_delta(pm_from, pm_delta);
    } else {
        set_scaled(pm_to);
    }
    block_set(0, 16, glob_pal_block());
}

int fade_to_clip(ecp_head_type* clip) {
    // Without a clip the fade in would show whatever palette is left over.
    if (clip == nullptr) return 0;
    pal_list a{}, b{};
    pal_from_screen(&a);
    pal_init(&b, 0);
    pal_morph(&a, &b, 63);
    // The first morph left this palette scaled and altered, so it is refilled completely before it
    // becomes the target of the fade in.
    pal_from_clip(clip, &a);
    ecp_vwipe(clip, 0, 0);
    pal_init(&b, 0);
    pal_morph(&b, &a, 63);
    return 0;
}

void do_pal_cyc(const pal_list* pal, const int* array) {
    for (int i = 0; i < 16; ++i) {
        // The array maps each screen colour to a palette entry. Indexes outside 0..15 are pulled
        // to the nearest end, which keeps the read inside the palette.
        const int k = std::clamp(array[i], 0, 15);
        glob_set(i, pal->color[k].r, pal->color[k].g, pal->color[k].b);
    }
    block_set(0, 16, glob_pal_block());
}

// Changes the index array alone; do_pal_cyc has to follow for the result to show. Ranges are
// handled in order, so overlapping ones act on each other's result.
void color_cycle(int* array, const col_cyc_stru* cyc, int count) {
    for (int i = 0; i < count; ++i)
        permute(array, cyc[i].start_reg, cyc[i].reg_count, cyc[i].direction);
}

void permute(int* array, int start, int count, int direction) {
    // A range of fewer than two entries has nothing to rotate. For larger ones the caller must
    // keep start and start + count inside the array. Direction 0 turns 1 2 3 4 into 4 1 2 3; other
    // values give 2 3 4 1.
    if (count < 2) return;
    int* first = array + start;
    if (direction == 0)
        std::rotate(first, first + count - 1, first + count);
    else
        std::rotate(first, first + 1, first + count);
}

void array_dump(const int* array, int count) {
    put_cursor(0, 0);
    pc::con_eprintf("Array Dump               \n");
    for (int i = 0; i < count; ++i) pc::con_eprintf("array[%2d] = %3d\n", i, array[i]);
}
