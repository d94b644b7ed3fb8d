// Adapter identification, mode changes, blinking and the picture program's mode 4.
#include "libbase_fixture.h"
#include "noblink.h"
#include "vtrace.h"

namespace {

// Boots emulated machines with chosen adapters and checks identification, mode changes, palette
// handling and retrace waits through BIOS calls, video memory and ports. Booting already fills the
// VideoCard and VideoMon globals, so a test of one identification step clears or presets them
// after the boot and then calls that step alone. Bytes poked into video memory serve as markers: a
// mode set clears them, so a surviving byte means that no mode was set. The retrace tests measure
// waits on the machine's own clock.
struct AdapterCase {
    pc::Adapter adapter;
    uint8_t card, mon;
};

TEST(VideoId, FindsTheAdapterOfEachConfiguration) {
    const AdapterCase cases[] = {
        {pc::Adapter::vga_colour, VC_VGA, VM_PS2_COLOUR},
        {pc::Adapter::vga_mono, VC_VGA, VM_PS2_MONO},
        {pc::Adapter::mcga, VC_MCGA, VM_PS2_COLOUR},
        {pc::Adapter::ega_colour, VC_EGA, VM_EGA},
        {pc::Adapter::ega_mono, VC_EGA, VM_MONO},
        {pc::Adapter::cga, VC_CGA, VM_CGA},
        {pc::Adapter::mda, VC_MDA, VM_MONO},
        {pc::Adapter::hercules, VC_HERCULES, VM_MONO},
        {pc::Adapter::none, VC_NONE, VM_NONE},
    };
    for (const AdapterCase& c : cases) {
        pc::Config cfg;
        cfg.adapter = c.adapter;
        boot_machine(cfg);
        EXPECT_EQ(VideoCard1, c.card) << static_cast<int>(c.adapter);
        EXPECT_EQ(VideoMon1, c.mon) << static_cast<int>(c.adapter);
        EXPECT_EQ(VideoCard2, 0) << static_cast<int>(c.adapter);
    }
}

struct DccCase {
    uint8_t bl, bh;
    uint8_t card1, mon1, card2, mon2;
};

TEST(VideoId, DisplayCombinationCodes) {
    // BL is the code of the active display and BH that of the inactive one. Codes 4 and 2 together
    // fill both slots, with the EGA first. Codes 3, 13 and 0xFF leave everything at 0, and an
    // unknown inactive code such as 200 does not disturb the active card.
    const DccCase cases[] = {
        {8, 0, VC_VGA, 5, 0, 0},      {7, 0, VC_VGA, 4, 0, 0}, {12, 0, VC_MCGA, 5, 0, 0},
        {4, 2, VC_EGA, 3, VC_CGA, 2}, {13, 0, 0, 0, 0, 0},     {0xFF, 0, 0, 0, 0, 0},
        {8, 200, VC_VGA, 5, 0, 0},    {3, 0, 0, 0, 0, 0},
    };
    for (const DccCase& c : cases) {
        boot_machine();
        // The boot has already identified the adapter, so the slots are emptied to make sure that
        // the values checked come from ps2_apply.
        VideoCard1 = VideoCard2 = VideoMon1 = VideoMon2 = 0;
        ps2_apply(c.bl, c.bh);
        EXPECT_EQ(VideoCard1, c.card1) << int{c.bl};
        EXPECT_EQ(VideoMon1, c.mon1) << int{c.bl};
        EXPECT_EQ(VideoCard2, c.card2) << int{c.bl};
        EXPECT_EQ(VideoMon2, c.mon2) << int{c.bl};
    }
}

TEST(VideoId, InactiveMdaIsToldApartByTheMonoProbe) {
    const std::pair<pc::Adapter, uint8_t> cases[] = {{pc::Adapter::mda, VC_MDA},
                                                     {pc::Adapter::hercules, VC_HERCULES}};
    for (auto [adapter, card] : cases) {
        pc::Config cfg;
        cfg.adapter = adapter;
        boot_machine(cfg);
        VideoCard1 = VideoCard2 = VideoMon1 = VideoMon2 = 0;
        ps2_apply(8, 1); // VGA active, MDA inactive
        // Code 1 alone cannot tell an MDA from a Hercules, so the second slot stays empty until
        // FindMono probes the card. The VGA in the first slot is left in place.
        EXPECT_EQ(VideoCard2, 0);
        FindMono();
        EXPECT_EQ(VideoCard1, VC_VGA);
        EXPECT_EQ(VideoCard2, card);
        EXPECT_EQ(VideoMon2, 1);
    }
}

struct SwapCase {
    uint8_t card1, mon1, card2, mon2, bios_mode;
    uint8_t expect_card1;
};

TEST(VideoId, ActiveSubsystemByTheBiosMode) {
    const SwapCase cases[] = {
        {VC_EGA, 1, VC_CGA, 2, 0x07, VC_EGA}, // EGA on a mono display, mode 7: stays
        {VC_EGA, 1, VC_CGA, 2, 0x03, VC_CGA}, // colour mode active: the CGA
        {VC_EGA, 3, VC_MDA, 1, 0x07, VC_MDA}, // mono mode: the MDA
        {VC_EGA, 3, VC_MDA, 1, 0x03, VC_EGA},
        {VC_VGA, 5, VC_MDA, 1, 0x07, VC_VGA}, // VGA codes are not swapped
    };
    for (const SwapCase& c : cases) {
        boot_machine();
        VideoCard1 = c.card1;
        VideoMon1 = c.mon1;
        VideoCard2 = c.card2;
        VideoMon2 = c.mon2;
        // The second card moves to the front when the active mode does not suit the first one's
        // monitor. An EGA on a colour display with an MDA beside it gives way in mode 7, the
        // monochrome text mode, and stays in mode 3.
        videoid_choose_active(c.bios_mode);
        EXPECT_EQ(VideoCard1, c.expect_card1) << int{c.card1} << "/" << int{c.bios_mode};
    }
}

uint8_t bios_mode() {
    // Bit 7 is the BIOS flag for keeping video memory at a mode set, not part of the mode number.
    return pc::machine().bios.mode & 0x7F;
}

std::array<uint8_t, 3> dac(uint8_t reg) {
    pc::Regs r;
    // INT 10h function 1015h reads one DAC register and returns red in DH, green in CH and blue in
    // CL, each from 0 to 63.
    r.ax = 0x1015;
    r.bx = reg;
    pc::int86(0x10, r);
    return {r.dh(), r.ch(), r.cl()};
}

TEST(VMode, SetsTheBiosModesAndRemembersThem) {
    const std::tuple<int, uint8_t> cases[] = {
        {0, 0x03}, {1, 0x04}, {2, 0x10}, {3, 0x12}, {4, 0x13}};
    for (auto [mode, bios] : cases) {
        boot_machine();
        // Forgetting the mode makes the next vmode call do a full set, since asking for the
        // remembered mode can skip it.
        vmode_tell(-1);
        vmode(mode);
        EXPECT_EQ(bios_mode(), bios) << mode;
        EXPECT_EQ(vmode_ask(), mode);
    }
}

TEST(VMode, SecondModeThreeSetsNoModeButReloadsThePalette) {
    boot_machine();
    vmode(3);
    pc::pokeb(0xA000, 0, 0xFF); // survives only without a mode set
    // Overwriting palette register 5 shows whether the second call reloads the palette: it must
    // read 5 again afterwards.
    pc::machine().vga.attr[5] = 0x3F;
    vmode(3);
    EXPECT_EQ(pc::machine().vga.attr[5], 5);
    EXPECT_EQ(bios_mode(), 0x12);
    // A mode set would have cleared video memory.
    EXPECT_NE(pc::peekb(0xA000, 0), 0);
}

TEST(VMode, ModeTwoOnEgaSkipsThePalette) {
    pc::Config cfg;
    cfg.adapter = pc::Adapter::ega_colour;
    boot_machine(cfg);
    vmode(2);
    pc::machine().vga.attr[5] = 0x3F;
    vmode(2);
    // Unlike mode 3 above, a repeated mode 2 on an EGA leaves the palette register as it was
    // found.
    EXPECT_EQ(pc::machine().vga.attr[5], 0x3F);
}

TEST(VMode, UnknownModesReportAndEndInModeTwo) {
    for (int mode : {-1, 5, 99}) {
        boot_machine();
        // The error message waits for a key; the empty key check at the end of the loop proves
        // that this one was used up.
        push_keys({key_word("space")});
        vmode(mode);
        EXPECT_EQ(vmode_ask(), 2);
        EXPECT_EQ(bios_mode(), 0x10);
        EXPECT_EQ(pc::machine().rec.console,
                  "Error.  Unknown video mode: " + std::to_string(mode) + "\n");
        EXPECT_EQ(chk_key(), 0);
    }
}

TEST(VMode, TextModeAndNoBlinkSetDacSixty) {
    boot_machine();
    vmode_tell(-1);
    vmode(0);
    // Register 60 is the one that the default text palette uses for bright red. Text mode dims it
    // to 56, and no_blink raises it to the full 63.
    EXPECT_EQ(dac(60), (std::array<uint8_t, 3>{56, 0, 0}));
    no_blink();
    EXPECT_EQ(dac(60), (std::array<uint8_t, 3>{63, 0, 0}));
    EXPECT_EQ(pc::machine().vga.attr[0x10] & 0x08, 0); // bright backgrounds
}

TEST(VMode, LauncherTextModeWithoutVideoid) {
    boot_machine();
    // A card code of 0 stands for an adapter that was never identified; the mode is still set, but
    // the DAC change is left out.
    VideoCard1 = 0;
    vmode_tell(-1);
    pc::Regs r;
    r.ax = 0x1010;
    r.bx = 60;
    // A red value of 1 is loaded first so that 56 cannot already be in the register when the test
    // reads it back.
    r.set_dh(1);
    pc::int86(0x10, r);
    vmode(0);
    EXPECT_EQ(bios_mode(), 0x03);
    EXPECT_NE(dac(60), (std::array<uint8_t, 3>{56, 0, 0}));
}

TEST(VMode, ModeFourAgainByVariant) {
    const std::pair<LibVariant, bool> cases[] = {{LibVariant::pricing, false},
                                                 {LibVariant::picture, true}};
    for (auto [variant, kept] : cases) {
        boot_machine();
        lib_set_variant(variant);
        vmode(4);
        // The marker survives the second call only in the picture variant; the pricing variant
        // sets the mode again and clears it.
        pc::pokeb(0xA000, 100, 0x2A);
        vmode(4);
        EXPECT_EQ(pc::peekb(0xA000, 100) == 0x2A, kept) << static_cast<int>(variant);
    }
}

TEST(VMode, IsMonoAndCursor) {
    pc::Config cfg;
    cfg.adapter = pc::Adapter::mda;
    boot_machine(cfg);
    vmode_tell(-1);
    vmode(0);
    EXPECT_EQ(is_mono(), 1);
    boot_machine();
    EXPECT_EQ(is_mono(), 0);
    // The arguments are row, then column, which BIOS function 03h returns in DH and DL.
    put_cursor(5, 7);
    pc::Regs r;
    r.ax = 0x0300;
    pc::int86(0x10, r);
    EXPECT_EQ(r.dh(), 5);
    EXPECT_EQ(r.dl(), 7);
}

TEST(Retrace, WaitsEndAtTheRightEdge) {
    boot_machine();
    WAIT_FOR_VTRACE();
    // Bit 3 of port 3DAh is set during vertical retrace, so the first wait must end inside the
    // retrace and the second after it.
    EXPECT_NE(pc::inp(0x3DA) & 0x08, 0);
    WAIT_FOR_VTRACE_END();
    EXPECT_EQ(pc::inp(0x3DA) & 0x08, 0);
    boot_machine();
    const double t0 = now_ms();
    WAIT_FOR_SCANLINE(0);
    const double zero = now_ms() - t0;
    boot_machine();
    const double t1 = now_ms();
    WAIT_FOR_SCANLINE(1);
    EXPECT_NEAR(zero, now_ms() - t1, 0.05);
}

// Without a colour adapter nothing answers at 3DAh: the port reads FFh, each
// read still takes its bus cycle, and the retrace bits stay set. A wait for a
// bit to clear gives up after 20 ms on the machine clock, longer than a colour
// display's frame; one for it to be set ends at once: a wait made of n waits
// for a bit to clear takes n x 20 ms.
TEST(Retrace, NoColourAdapterDoesNotHang) {
    pc::Config cfg;
    cfg.adapter = pc::Adapter::mda;
    boot_machine(cfg);
    const double before = now_ms();
    EXPECT_EQ(pc::inp(0x3DA), 0xFF);
    EXPECT_GT(now_ms(), before); // the read took machine time
    const struct {
        const char* wait;
        // Lambdas without captures convert to this plain function pointer, which lets waits with
        // different arguments share one table.
        void (*run)();
        int clear_waits;
    } waits[] = {{"retrace", [] { WAIT_FOR_VTRACE(); }, 1},
                 {"retrace end", [] { WAIT_FOR_VTRACE_END(); }, 1},
                 {"two text delays", [] { DO_TXT_DELAY(2); }, 2},
                 {"scan line 3", [] { WAIT_FOR_SCANLINE(3); }, 4},
                 {"horizontal blank", [] { wait_hblank(); }, 1}};
    for (const auto& w : waits) {
        const double t0 = now_ms();
        w.run();
        EXPECT_GE(now_ms() - t0, 20.0 * w.clear_waits) << w.wait;
        EXPECT_LT(now_ms() - t0, 20.0 * w.clear_waits + 0.1) << w.wait;
    }
    EXPECT_EQ(pc::inp(0x3DA), 0xFF);
}

} // namespace
