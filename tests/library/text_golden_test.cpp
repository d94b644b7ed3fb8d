// Nodes drawn on the 640x480x16 screen with the committed fixture fonts,
// compared with golden screenshots. VPC_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <optional>

#include "ecp_func.h"
#include "egabox.h"
#include "new_ecp.h"
#include "pc/host.h"
#include "pc/vga.h"
#include "res_support.h"
#include "vgastart.h"
#include "vmode.h"

namespace {

// The tests draw these nodes, or single glyphs, on the emulated 16-colour screen. Node tests
// render the whole screen and compare it with a stored picture; glyph tests read the bit planes
// directly and work out each expected pixel from the font data. The set-up registers the fonts
// before it opens these lines, because the `.FONT` commands refer to them by slot number. `Boxes`
// runs the eight nodes after it through its parenthesised lines, so one picture covers all the box
// styles.
const std::vector<std::string> kNodes = {
    "*Boxes",
    ".FONT 0",
    ".BOXCLR4 13",
    ".(Box0)",
    ".(Box1)",
    ".(Box2)",
    ".(Box3)",
    ".(Box4)",
    ".(Box5)",
    ".(Box6)",
    ".(Box7)",
    "*Box0",
    ".BOXX 16",
    ".BOXY 20",
    ".BOXW 136",
    ".BOXH 90",
    ".BOXCLR1 1",
    ".BOXCLR2 15",
    ".BOXCLR3 8",
    ".CBOX 0",
    ".XPOS 30",
    ".YPOS 40",
    "Style 0",
    "*Box1",
    ".BOXX 176",
    ".BOXY 20",
    ".BOXW 136",
    ".BOXH 90",
    ".BOXCLR1 2",
    ".BOXCLR2 14",
    ".BOXCLR3 0",
    ".CBOX 1",
    ".XPOS 190",
    ".YPOS 40",
    "Style 1",
    "*Box2",
    ".BOXX 336",
    ".BOXY 20",
    ".BOXW 136",
    ".BOXH 90",
    ".BOXCLR1 3",
    ".BOXCLR2 12",
    ".BOXCLR3 0",
    ".CBOX 2",
    ".XPOS 350",
    ".YPOS 40",
    "Style 2",
    "*Box3",
    ".BOXX 496",
    ".BOXY 20",
    ".BOXW 128",
    ".BOXH 90",
    ".BOXCLR1 7",
    ".BOXCLR2 15",
    ".BOXCLR3 8",
    ".CBOX 3",
    ".XPOS 510",
    ".YPOS 40",
    ".COLOR 0",
    "Style 3",
    "*Box4",
    ".BOXX 16",
    ".BOXY 150",
    ".BOXW 136",
    ".BOXH 90",
    ".BOXCLR1 7",
    ".BOXCLR2 15",
    ".BOXCLR3 8",
    ".CBOX 4",
    ".XPOS 30",
    ".YPOS 170",
    ".COLOR 1",
    "Style 4",
    "*Box5",
    ".BOXX 176",
    ".BOXY 150",
    ".BOXW 136",
    ".BOXH 90",
    ".BOXCLR1 5",
    ".BOXCLR2 11",
    ".BOXCLR3 0",
    ".CBOX 5",
    ".XPOS 190",
    ".YPOS 170",
    ".COLOR 15",
    "Style 5",
    "*Box6",
    ".BOXX 336",
    ".BOXY 150",
    ".BOXW 136",
    ".BOXH 90",
    ".BOXCLR1 4",
    ".BOXCLR2 14",
    ".BOXCLR3 0",
    ".CBOX 6",
    ".XPOS 350",
    ".YPOS 170",
    "Style 6",
    "*Box7",
    ".BOXX 496",
    ".BOXY 150",
    ".BOXW 128",
    ".BOXH 90",
    ".BOXCLR1 6",
    ".BOXCLR2 15",
    ".BOXCLR3 8",
    ".CBOX 7",
    ".XPOS 510",
    ".YPOS 170",
    "Style 7",
    "*Shadows",
    ".FONT 0",
    ".BOXX 0",
    ".BOXY 0",
    ".BOXW 640",
    ".BOXH 480",
    ".BOXCLR1 9",
    ".CBOX 0",
    ".XPOS 40",
    ".YPOS 40",
    ".COLOR 15",
    ".SHADOW 1",
    ".OUT_COL 0",
    "A shadow one pixel right and two down.",
    ".XPOS 40",
    ".YPOS 100",
    ".COLOR 14",
    ".OUTLINE 1",
    ".OUT_COL 4",
    "Outlined text with its shadow.",
    ".FONT 1", // the font change resets the pen: the position follows it
    ".XPOS 40",
    ".YPOS 160",
    ".COLOR 10",
    ".SHADOW 0",
    "Fixed pitch font, no shadow.",
    "*Paragraphs",
    ".FONT 0",
    ".LM 40",
    ".RM 600",
    ".XPOS 40",
    ".YPOS 30",
    ".COLOR 15",
    ".ALIGN 1",
    "Right-justified lines",
    "end at the right margin.",
    ".ALIGN 2",
    "Centred lines sit between",
    "the two margins.",
    ".ALIGN 0",
    ".RM 300",
    "A paragraph flows on from line to line.",
    "Words that pass the right margin start a new line",
    "at the left margin, with \\c12\\red\\c\\ and back.",
};

// Holds decoded pixels at three bytes each, so a comparison depends on the colours and not on how
// the PNG was compressed.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// Reads a PNG through libpng's simplified interface and returns no value if the header or the
// pixel data cannot be read. The caller can then report a missing golden as a test failure.
std::optional<Image> load_png(const std::string& path) {
    png_image img{};
    // libpng checks this field before it reads anything, so it has to be set first.
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return std::nullopt;
    // Set between the two read calls: the header read fills in the file's own format, and both the
    // buffer size and the conversion follow the value chosen here.
    img.format = PNG_FORMAT_RGB;
    Image out;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.rgb.resize(PNG_IMAGE_SIZE(img));
    // A row stride of 0 means rows packed without gaps, which matches the buffer size computed
    // above.
    if (!png_image_finish_read(&img, nullptr, out.rgb.data(), 0, nullptr)) return std::nullopt;
    return out;
}

class TextGolden : public textsup::ResTest {
  protected:
    void SetUp() override {
        ResTest::SetUp();
        copy_fixture("SANS14.SET");
        copy_fixture("MONO12.SET");
        // The result is the slot number, so the order matters: `.FONT 0` and `.FONT 1` in the
        // nodes, and `set_fnt(1)` in the glyph tests, rely on it.
        ASSERT_EQ(register_fnt("SANS14.SET"), 0);
        ASSERT_EQ(register_fnt("MONO12.SET"), 1);
        context_vga();
        vmode_tell(-1); // a new machine: the mode is set again
        vmode(3);
        fnt_reset();
        open_res(kNodes);
    }
    void TearDown() override {
        // Both thicknesses go back to 3 after each test, so a changed value cannot alter the boxes
        // drawn by a later one.
        set_box_bevel_thickness(3);
        set_box_shadow_thickness(3);
        ResTest::TearDown();
    }

    // Compares the current screen with the named golden picture. With the update variable set, the
    // golden is rewritten first, so the comparison then only proves that the file can be written
    // and read back.
    void expect_golden(const std::string& name) {
        pc::Frame frame;
        pc::vga_render(pc::machine().vga, frame);
        // The folder is taken from the path of this source file, while the fresh screenshot goes
        // to the test's own directory.
        const std::string golden =
            (std::filesystem::path(__FILE__).parent_path() / "golden" / ("text_" + name + ".png"))
                .string();
        if (std::getenv("VPC_UPDATE_GOLDEN")) {
            ASSERT_TRUE(pc::write_png(golden, frame));
        }
        const std::string shot = (dir_ / "shot.png").string();
        ASSERT_TRUE(pc::write_png(shot, frame));
        // The fresh frame is read back from disk too, so both pictures pass through the same
        // decoder and end up in the same pixel format.
        auto got = load_png(shot);
        auto want = load_png(golden);
        ASSERT_TRUE(got);
        ASSERT_TRUE(want) << "no golden " << golden << " (VPC_UPDATE_GOLDEN=1 writes it)";
        // With equal sizes established, a later mismatch can only come from the pixels.
        ASSERT_EQ(got->width, want->width);
        ASSERT_EQ(got->height, want->height);
        EXPECT_TRUE(got->rgb == want->rgb) << "differs from " << golden;
    }
};

TEST_F(TextGolden, EachCopyBoxStyle) {
    EXPECT_EQ(do_node("Boxes"), 1);
    expect_golden("boxes");
}

TEST_F(TextGolden, ShadowsAndOutline) {
    EXPECT_EQ(do_node("Shadows"), 1);
    expect_golden("shadows");
}

TEST_F(TextGolden, ParagraphRightJustifiedAndCentred) {
    EXPECT_EQ(do_node("Paragraphs"), 1);
    expect_golden("paragraphs");
}

TEST_F(TextGolden, RendererLeavesTheGraphicsControllerAtDefaults) {
    do_node("Shadows");
    // These registers affect later writes to the planes. A leftover bit mask, for example, would
    // keep part of each byte from changing.
    const auto& gc = pc::machine().vga.gc;
    EXPECT_EQ(gc[8], 0xFF);  // bit mask
    EXPECT_EQ(gc[5] & 3, 0); // write mode 0
    EXPECT_EQ(gc[3], 0);     // replace
    EXPECT_EQ(gc[1], 0);     // set/reset disabled
}

TEST_F(TextGolden, GlyphBitsLandInThePlanes) {
    // One '|' glyph of the fixed font in colour 15 at (100, 100), shadows off.
    set_fnt(1);
    // With shadows off, the glyph's own bits should be the only ones set in its cell.
    glob_fnt_ctrl.shad_stat = 0;
    fnt_disp_ch(100, 100, 15, 'I', 0);
    const uint8_t* bits = fnt_data('I');
    ASSERT_NE(bits, nullptr);
    const font_stru* f = glob_fnt_ctrl.font;
    for (int row = 0; row < f->height; ++row)
        for (int x = 0; x < f->width; ++x) {
            // Each glyph row takes `bwidth` bytes with the leftmost pixel in the top bit: x = 9 is
            // bit 0x40 of the second byte.
            const bool set = bits[row * f->bwidth + x / 8] & (0x80 >> (x % 8));
            // A screen row takes 640 / 8 = 80 bytes. The pixel at (100, 100) is in byte 100 * 80 +
            // 12 = 8012, under mask 0x80 >> 4 = 0x08.
            const unsigned px = 100 + x, at = (100 + row) * 80 + px / 8;
            // Colour 15 has all four bits set, so every plane must hold the same pattern as the
            // glyph.
            for (int p = 0; p < 4; ++p) {
                const bool on = pc::machine().vga.planes[p][at] & (0x80 >> (px % 8));
                EXPECT_EQ(on, set) << "row " << row << " x " << x << " plane " << p;
            }
        }
}

// Rebuilds a colour number from the planes, with plane p supplying bit p. A pixel set only in
// planes 1 and 2 gives 2 + 4 = 6.
int pixel_colour(unsigned x, unsigned y) {
    int c = 0;
    for (int p = 0; p < 4; ++p)
        if (pc::machine().vga.planes[p][y * 80 + x / 8] & (0x80 >> (x % 8))) c |= 1 << p;
    return c;
}

TEST_F(TextGolden, ShadowsAndOutlineAreDrawnAroundTheGlyph) {
    set_fnt(1);
    const font_stru* f = glob_fnt_ctrl.font;
    const uint8_t* bits = fnt_data('I');
    // Positions outside the glyph count as clear, so the checks below can ask for neighbours and
    // shifted pixels without reading past the bitmap.
    auto bit = [&](int x, int row) {
        return x >= 0 && x < f->width && row >= 0 && row < f->height &&
               (bits[row * f->bwidth + x / 8] & (0x80 >> (x % 8)));
    };
    glob_fnt_ctrl.shad_stat = 1;
    glob_fnt_ctrl.outl_stat = 0;
    glob_fnt_ctrl.shadow_count = 2;
    // An entry holds a colour, then the offsets right and down: colour 4 three pixels to the right
    // here, and colour 2 twenty pixels down in the next.
    glob_fnt_ctrl.shad_table[0] = shad_type{4, 3, 0};
    glob_fnt_ctrl.shad_table[1] = shad_type{2, 0, 20};
    fnt_disp_ch(200, 100, 15, 'I', 0);
    glob_fnt_ctrl.outl_stat = 1;
    glob_fnt_ctrl.shadow_count = 0;
    // With no shadows counted, the outline still takes its colour from the first table entry. The
    // second glyph is drawn at x = 300, clear of the first one.
    glob_fnt_ctrl.shad_table[0].color = 6;
    fnt_disp_ch(300, 100, 15, 'I', 0);
    for (int row = 0; row < f->height; ++row)
        for (int x = -3; x < f->width + 3; ++x) {
            SCOPED_TRACE(testing::Message() << "row " << row << " x " << x);
            // The glyph is tested first because it covers its shadow: where both fall on one
            // pixel, 15 is expected and not 4.
            const int shadowed = bit(x, row) ? 15 : bit(x - 3, row) ? 4 : 0;
            EXPECT_EQ(pixel_colour(200 + x, 100 + row), shadowed);
            EXPECT_EQ(pixel_colour(200 + x, 120 + row), bit(x, row) && !bit(x, row + 20) ? 2
                                                        : bit(x, row + 20)               ? 15
                                                                                         : 0);
            // The outline reaches only the four direct neighbours. A pixel that touches the glyph
            // just at a corner stays 0.
            const bool ring =
                bit(x - 1, row) || bit(x + 1, row) || bit(x, row - 1) || bit(x, row + 1);
            EXPECT_EQ(pixel_colour(300 + x, 100 + row), bit(x, row) ? 15 : ring ? 6 : 0);
        }
}

TEST_F(TextGolden, GlyphsIntoAClipLeaveTheScreenAlone) {
    set_fnt(1);
    glob_fnt_ctrl.shad_stat = 0;
    ecp_head_type* clip = new_ecp_clip(3, 0, 0, 64, 32);
    ASSERT_NE(clip, nullptr);
    // Taken before drawing, so equal planes afterwards show that the text went into the clip
    // alone.
    const auto before = pc::machine().vga.planes;
    fnt_clip_disp_str(0, 0, 15, "I#", 0, clip);
    EXPECT_TRUE(pc::machine().vga.planes == before);
    bool any = false;
    for (int p = 0; p < 4; ++p)
        for (unsigned i = 0; i < clip->data_size[p]; ++i) any = any || clip->data[p][i] != 0;
    EXPECT_TRUE(any);
    // A clip of no height takes nothing.
    clip->height = 0;
    // Clears what the first string left, so any byte found set afterwards would come from drawing
    // into the clip of zero height.
    for (int p = 0; p < 4; ++p) std::fill_n(clip->data[p], clip->data_size[p], 0);
    fnt_clip_disp_str(0, 0, 15, "I", 0, clip);
    for (int p = 0; p < 4; ++p)
        for (unsigned i = 0; i < clip->data_size[p]; ++i) EXPECT_EQ(clip->data[p][i], 0);
    // The height is put back before the release, so `ecp_kill` gets the clip with the dimensions
    // it was created with.
    clip->height = 32;
    ecp_kill(clip);
}

} // namespace
