/*
 * Finds the display adapters and monitors and leaves them in VideoCard1/2 and VideoMon1/2. videoid
 * clears the results and runs the probes from the newest kind of adapter to the oldest; a
 * successful early probe clears the flags of later ones that would count the same card again.
 * videoid_choose_active may then swap the two slots according to the BIOS mode. The cursor
 * functions go through the BIOS video interrupt, and no_cursor needs the result of videoid.
 */
#include "vidlib.h"

#include <array>
#include <utility>

#include "pc/pc.h"

uint8_t VideoCard1 = 0, VideoCard2 = 0, VideoMon1 = 0, VideoMon2 = 0;

namespace {

uint8_t PS2flag = 1, CGAflag = 1, EGAflag = 1, Monoflag = 1;

struct CardMon {
    uint8_t card, mon;
};

// Indexed by the display combination code that FindPS2 gets from the BIOS: code 8 is a VGA with
// display 5.
constexpr std::array<CardMon, 13> DCCtable = {{{0, 0},
                                               {VC_MDA, 1},
                                               {VC_CGA, 2},
                                               {0, 0},
                                               {VC_EGA, 3},
                                               {VC_EGA, 1},
                                               {0, 0},
                                               {VC_VGA, 4},
                                               {VC_VGA, 5},
                                               {0, 0},
                                               {VC_MCGA, 3},
                                               {VC_MCGA, 4},
                                               {VC_MCGA, 5}}};

constexpr std::array<uint8_t, 6> EGADisplays = {2, 3, 1, 2, 3, 1};

// A code outside the table means no subsystem.
CardMon dcc_entry(uint8_t code) {
    return code < DCCtable.size() ? DCCtable[code] : CardMon{0, 0};
}

uint8_t bios_video_mode(uint8_t* page = nullptr) {
    pc::Regs r;
    r.ax = 0x0F00;
    pc::int86(0x10, r);
    if (page) *page = r.bh();
    return r.al();
}

} // namespace

void found_subsystem(uint8_t card, uint8_t mon) {
    // Card 0 marks a free slot. Once both are taken, a further find replaces the second.
    if (VideoCard1 == 0) {
        VideoCard1 = card;
        VideoMon1 = mon;
    } else {
        VideoCard2 = card;
        VideoMon2 = mon;
    }
}

void ps2_apply(uint8_t bl, uint8_t bh) {
    if (bh != 0) {
        const CardMon s = dcc_entry(bh);
        VideoCard2 = s.card;
        VideoMon2 = s.mon;
    }
    const CardMon p = dcc_entry(bl);
    VideoCard1 = p.card;
    VideoMon1 = p.mon;
    // The combination codes already cover EGA and CGA, so those probes are switched off. They do
    // not tell an MDA from a Hercules, so an MDA entry is emptied and FindMono is left to look at
    // the hardware.
    CGAflag = EGAflag = Monoflag = 0;
    if (VideoCard1 == VC_MDA) {
        VideoCard1 = VideoMon1 = 0;
        Monoflag = 1;
    } else if (VideoCard2 == VC_MDA) {
        VideoCard2 = VideoMon2 = 0;
        Monoflag = 1;
    }
}

void FindPS2() {
    pc::Regs r;
    r.ax = 0x1A00;
    pc::int86(0x10, r);
    // A BIOS that knows this call returns 1Ah in AL. Otherwise the flags stay set and the older
    // probes run.
    if (r.al() != 0x1A) return;
    ps2_apply(r.bl(), r.bh());
}

void FindEGA() {
    pc::Regs r;
    r.ax = 0x1200;
    r.bx = 0x0010;
    pc::int86(0x10, r);
    // BL comes back unchanged when no EGA BIOS answers the call.
    if (r.bl() == 0x10) return;
    // Halving drops the lowest switch bit, so settings 8 and 9 both lead to entry 4, display 3.
    const unsigned sw = r.cl() / 2u;
    // A switch setting past the table gives no display code.
    const uint8_t mon = sw < EGADisplays.size() ? EGADisplays[sw] : 0;
    found_subsystem(VC_EGA, mon);
    // An EGA answers at the monochrome or the colour ports, depending on its display, so the probe
    // of those ports is skipped.
    if (mon == 1)
        Monoflag = 0;
    else
        CGAflag = 0;
}

void FindCGA() {
    if (Find6845(0x3D4)) found_subsystem(VC_CGA, 2);
}

int Find6845(unsigned port) {
    const auto idx = static_cast<uint16_t>(port);
    const auto data = static_cast<uint16_t>(port + 1);
    // Register 0Fh, the low byte of the cursor address, can be written and read back. If 66h
    // returns, a 6845 is there; the old value is put back either way.
    pc::outp(idx, 0x0F);
    const uint8_t saved = pc::inp(data);
    pc::outp(data, 0x66);
    pc::sleep_us(1); // the probe's short busy wait
    const uint8_t back = pc::inp(data);
    pc::outp(data, saved);
    return back == 0x66 ? 1 : 0;
}

void FindMono() {
    if (!Find6845(0x3B4)) return;
    // Bit 7 of this port changes with the vertical sync on a Hercules and stands still on an MDA,
    // so one change within 32768 reads decides.
    const uint8_t first = pc::inp(0x3BA) & 0x80;
    bool changed = false;
    for (int i = 0; i < 32768 && !changed; ++i) changed = (pc::inp(0x3BA) & 0x80) != first;
    found_subsystem(changed ? VC_HERCULES : VC_MDA, 1);
}

void videoid_choose_active(uint8_t bios_mode) {
    if (VideoCard2 == 0 || VideoCard1 >= 4 || VideoCard2 >= 4) return;
    // The monochrome modes 7 and 0Fh both have their low three bits set. Mode 3 with a monochrome
    // display in slot 1 makes the slots change places.
    const bool mono_active = (bios_mode & 7) == 7;
    const bool swap = mono_active ? VideoMon1 != 1 : VideoMon1 == 1;
    if (swap) {
        std::swap(VideoCard1, VideoCard2);
        std::swap(VideoMon1, VideoMon2);
    }
}

void videoid() {
    VideoCard1 = VideoCard2 = VideoMon1 = VideoMon2 = 0;
    PS2flag = CGAflag = EGAflag = Monoflag = 1;
    if (PS2flag) FindPS2();
    if (EGAflag) FindEGA();
    if (CGAflag) FindCGA();
    if (Monoflag) FindMono();
    if (VideoCard2 != 0 && VideoCard1 < 4 && VideoCard2 < 4)
        videoid_choose_active(bios_video_mode());
}

int is_mono() {
    return bios_video_mode() == 7 ? 1 : 0;
}

void put_cursor(int row, int col) {
    uint8_t page = 0;
    // The BIOS keeps a cursor for each page, so the active page is asked for first.
    bios_video_mode(&page);
    pc::Regs r;
    r.ax = 0x0200;
    r.set_bh(page);
    r.set_dh(static_cast<uint8_t>(row));
    r.set_dl(static_cast<uint8_t>(col));
    pc::int86(0x10, r);
}

void no_cursor() {
    if (VideoCard1 != VC_CGA && VideoCard1 != VC_EGA && VideoCard1 != VC_MCGA &&
        VideoCard1 != VC_VGA)
        return;
    pc::Regs r;
    r.ax = 0x0100;
    // 20h in CH sets the bit that turns the cursor off.
    r.cx = 0x2000;
    pc::int86(0x10, r);
}

void v_pokew(unsigned seg, unsigned offs, unsigned value) {
    pc::disable();
    // In vertical retrace the write can go at once. Otherwise the loops leave a blank already
    // under way and wait for the next to begin, so that the write causes no snow. Interrupts are
    // off so that nothing delays it past the blank, and the poll limits end the wait if the bit
    // never changes.
    if (!(pc::inp(0x3DA) & 0x08)) {
        for (long n = 0; n < 200000 && (pc::inp(0x3DA) & 0x01); ++n) {
        }
        for (long n = 0; n < 200000 && !(pc::inp(0x3DA) & 0x01); ++n) {
        }
    }
    pc::pokew(static_cast<uint16_t>(seg), static_cast<uint16_t>(offs),
              static_cast<uint16_t>(value));
    pc::enable();
}
