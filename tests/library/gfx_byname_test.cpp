// Transitions that take a clip by name: each ends with the clip on the screen,
// a name that cannot be loaded is refused, and the close-then-open sequence
// ends the program when a clip is missing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dither.h"
#include "ecp_wipe.h"
#include "ega_util.h"
#include "gfx_test_util.h"
#include "mover.h"
#include "palette.h"
#include "putplane.h"

using namespace gfx_test;

namespace {

// A 64 x 64 clip at (16, 8) whose bytes show every plane.
std::vector<uint8_t> clip_file() {
    ClipFile f(8, 64);
    put16(f.head, 8, 16);
    put16(f.head, 10, 8);
    // The colour number changes with each byte column and every 4 rows, and each plane holds F0h
    // where its bit is set and 0Fh where it is not. Byte column 1 in row 4 gives 1 * 3 + 1 = 4:
    // plane 2 gets F0h and the others 0Fh, so the left four pixels are colour 4 and the right four
    // colour 11. No plane byte is 0, so a plane left undrawn shows in the hash.
    for (int p = 0; p < 4; ++p) {
        std::vector<uint8_t> plane(8 * 64);
        for (size_t i = 0; i < plane.size(); ++i)
            plane[i] = ((i % 8) * 3 + i / 8 / 4) & 15 & (1 << p) ? 0xF0 : 0x0F;
        f.planes.push_back(plane);
    }
    return f.bytes();
}

// The screen after a plain draw of the clip.
uint64_t drawn_hash(const TempDir& dir) {
    boot_mode3();
    dir.write("pic.ecl", clip_file());
    ecp_head_type* c = ecp_load("pic.ecl");
    // A fatal assertion cannot be used in a function that returns a value, so a failed load is
    // recorded here and the next line leaves before the pointer is read.
    EXPECT_NE(c, nullptr);
    if (c == nullptr) return 0;
    ecp_put_xy(c->x, c->y, c);
    ecp_kill(c);
    return planes_hash(0, 480);
}

} // namespace

TEST(GfxByName, EachTransitionEndsWithTheClipAndRefusesAMissingOne) {
    TempDir dir;
    const uint64_t want = drawn_hash(dir);
    const struct {
        const char* what;
        std::function<int(const char*)> run;
    } cases[] = {
        {"show_clip, effect 9", [](const char* n) { return show_clip(n, 0, 9); }},
        {"show_clip, effect 20", [](const char* n) { return show_clip(n, 0, 20); }},
        {"spiral_to_fname", [](const char* n) { return spiral_to_fname(n); }},
        {"dither_file, direct", [](const char* n) { return dither_file(n, 0, 0); }},
        {"dither_file, column wipe", [](const char* n) { return dither_file(n, 0, 1); }},
        {"box_screen", [](const char* n) { return box_screen(n); }},
        {"box_screen_medium", [](const char* n) { return box_screen_medium(n); }},
        {"box_screen_small", [](const char* n) { return box_screen_small(n); }},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh screen; otherwise the clip left by the case before would
        // satisfy the hash even if the transition drew nothing.
        boot_mode3();
        dir.write("pic.ecl", clip_file());
        // The counter must come back to this value, so every hide of the pointer inside a
        // transition needs its matching show.
        const int counter = get_mouse_counter();
        EXPECT_EQ(c.run("pic.ecl"), 0) << c.what;
        expect_gc_defaults(c.what);
        EXPECT_EQ(get_mouse_counter(), counter) << c.what << ": the pointer is shown again";
        EXPECT_EQ(planes_hash(0, 480), want) << c.what;
        // The clip is still on the screen when the missing name is tried, so a transition that
        // clears the screen before it loads would be caught as well.
        const uint64_t before = planes_hash(0, 480);
        EXPECT_EQ(c.run("absent.ecl"), -1) << c.what;
        EXPECT_EQ(planes_hash(0, 480), before) << c.what << ": nothing drawn";
    }
}

TEST(GfxByName, FadeAndBlinkWipeEndOnTheClipAndItsPalette) {
    TempDir dir;
    const uint64_t want = drawn_hash(dir);
    for (const bool blink : {false, true}) {
        boot_mode3();
        dir.write("pic.ecl", clip_file());
        if (blink) {
            EXPECT_EQ(blink_wipe("", "pic.ecl"), 0);
            EXPECT_EQ(FADES_ALLOWED, 1) << "fades allowed again afterwards";
        } else {
            ecp_head_type* c = ecp_load("pic.ecl");
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(fade_to_clip(c), 0);
            ecp_kill(c);
        }
        EXPECT_EQ(planes_hash(0, 480), want) << (blink ? "blink_wipe" : "fade_to_clip");
        // The expected palette is a ramp of three values a colour: colour 5 is 15, 16, 17 and
        // colour 15 ends at 47, within the 0..63 of a DAC entry.
        for (int i = 0; i < 16; ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(pc::machine().vga.dac[static_cast<size_t>(i)][static_cast<size_t>(k)],
                          3 * i + k)
                    << "colour " << i;
    }
}

TEST(GfxByName, AMissingClipOfTheCloseAndOpenEndsTheProgram) {
    const struct {
        const char* blank;
        const char* clip;
    } cases[] = {{"", "absent.ecl"}, {"gone.ecl", "pic.ecl"}};
    for (const auto& c : cases) {
        TempDir dir;
        boot_mode3();
        // The good clip exists in both cases. In the second one only gone.ecl is missing, and the
        // program must end on it although pic.ecl could be loaded.
        dir.write("pic.ecl", clip_file());
        try {
            blink_wipe(c.blank, c.clip);
            ADD_FAILURE() << c.blank << " / " << c.clip << ": went on";
        } catch (const pc::ProgramExit& e) {
            EXPECT_EQ(e.code, 1);
        }
        const std::string missing = c.blank[0] != '\0' ? c.blank : c.clip;
        EXPECT_NE(
            console().find("Error.  Unable to load .ECP file: " + missing + ".  Aborting to DOS\n"),
            std::string::npos)
            << console();
        EXPECT_EQ(vmode_ask(), 0) << "text mode for the message";
    }
}
