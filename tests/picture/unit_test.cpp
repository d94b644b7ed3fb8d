// Unit tables of the picture program: options, the state table, the
// 320x200x256 primitives, the 256-colour clip loader and effects, the colour
// data reader, the profile value cut and the help's mode check.
#include <unistd.h>

#include <array>
#include <cstring>

#include "clip13.h"
#include "colors.h"
#include "fnt_func.h"
#include "getkey.h"
#include "gfx13.h"
#include "glibfile.h"
#include "liberrno.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "picture_support.h"
#include "profile.h"
#include "vakoglim.h"
#include "variant.h"
#include "vdb.h"
#include "vidlib.h"
#include "vmode.h"

namespace pictest {
namespace {

// Gives a test a freshly booted machine in 320x200x256. The mode is set in two places:
// bios_mode_set(0x13) switches the adapter, while vmode_tell(4) sets the program's own mode
// number. The two can differ, and the help test below relies on that.
void boot13() {
    pc::Config c;
    c.exit_throws = true;
    c.echo_console = false;
    pc::boot(c);
    lib_set_variant(LibVariant::picture);
    videoid();
    bios_mode_set(0x13);
    vmode_tell(4);
}

// The frame is linear at segment A000h with 320 bytes a row, so (20, 30) is offset 9620. The last
// pixel, (319, 199), is offset 63999 and fits 16 bits. Coordinates are not checked, so callers
// must stay on the screen.
int pixel(int x, int y) {
    return pc::peekb(0xA000, static_cast<uint16_t>(y * 320 + x));
}

// Counts over the 64000 visible bytes only, whoever drew them. Tests therefore use a colour that
// nothing else on the screen has, and clear the screen between cases.
int count_colour(int colour) {
    int n = 0;
    for (long off = 0; off < 64000; ++off)
        if (pc::peekb(0xA000, static_cast<uint16_t>(off)) == colour) ++n;
    return n;
}

TEST(PictureOptions, ArgumentsFromLastToFirst) {
    struct option_case {
        std::vector<std::string> args;
        int state;
        bool line_given;
        long line;
    };
    static const option_case cases[] = {
        {{}, 2, false, 0},
        {{"-n8"}, 8, false, 0},
        {{"-n3", "-n8"}, 3, false, 0},
        {{"x-n5"}, 0, false, 0},  // read from its third character: "n5"
        {{"/e-n4"}, 0, false, 0}, // a game argument still holds "-n": atoi("-n4")
        {{"/h-c3"}, 2, false, 0},
        {{"am-c3"}, 2, false, 0},
        {{"a-c3"}, 2, true, 0}, // "-c" anywhere, read from the third character
        {{"-c3", "-c9"}, 2, true, 3},
        {{"", "m", "/", "-"}, 2, false, 0}, // short and empty arguments
        {{"-c"}, 2, true, 0},
    };
    for (const option_case& c : cases) {
        // The options take writable char pointers, so each case works on its own copy of the
        // strings. The store must not grow once argv points into it.
        std::vector<std::string> store = c.args;
        std::vector<char*> argv{const_cast<char*>("VAKOGLIM")};
        for (std::string& a : store) argv.push_back(a.data());
        const picture_options o = read_options(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(o.start_state, c.state) << testing::PrintToString(c.args);
        EXPECT_EQ(o.line_given, c.line_given) << testing::PrintToString(c.args);
        // The line is compared only when one was given; the 0 in the other rows is just a filler.
        if (c.line_given) {
            EXPECT_EQ(o.line, c.line) << testing::PrintToString(c.args);
        }
    }
}

TEST(PictureOptions, StartLineIsBroughtIntoRange) {
    struct line_case {
        long time_value;
        bool given;
        long option;
        int count;
        int expect;
    };
    // An option from 0 to count - 1 is taken as it is. Otherwise the time value is reduced to its
    // remainder by the count: 20 with 14 lines gives 6, and 26 with 3 lines gives 2 because option
    // 99 is out of range. A count of 0 must give 0 without a division.
    static const line_case cases[] = {
        {20, false, 0, 27, 20}, {20, false, 0, 14, 6}, {20, true, 3, 14, 3}, {20, true, 14, 14, 6},
        {20, true, -1, 14, 6},  {26, true, 99, 3, 2},  {5, false, 0, 0, 0},  {5, true, 0, 1, 0},
    };
    for (const line_case& c : cases)
        EXPECT_EQ(start_line(c.time_value, c.given, c.option, c.count), c.expect)
            << c.time_value << " " << c.option << " of " << c.count;
}

TEST(PictureStateTable, Moves) {
    struct move_case {
        int state, key, next;
    };
    // A result of -1 means that the table has no move for that state and key, as for 'x' in state
    // 1 or for state 25. State 2 takes the small numbers 0 to 4 as well as Esc, so its key column
    // is not only key codes.
    static const move_case cases[] = {
        {1, KEY_SPACE, 2},   {1, KEY_ESC, 24},   {1, 'x', -1},       {2, 0, 3},
        {2, 1, 4},           {2, 2, 5},          {2, 3, 6},          {2, 4, 24},
        {2, KEY_ESC, 24},    {2, 5, -1},         {3, 9, 2},          {3, KEY_ESC, 2},
        {4, KEY_ESC, 2},     {5, KEY_ESC, 2},    {6, 3, 0},          {6, KEY_ESC, 2},
        {7, KEY_ESC, 2},     {8, KEY_PGDN, 9},   {9, KEY_PGDN, 10},  {10, KEY_PGUP, 9},
        {10, KEY_ENTER, 11}, {20, KEY_PGDN, 22}, {21, KEY_PGUP, 20}, {22, KEY_PGUP, 20},
        {22, KEY_ENTER, 23}, {23, KEY_PGUP, 22}, {23, KEY_ESC, 24},  {24, KEY_SPACE, 1},
        {24, KEY_ESC, 0},    {24, 0, 0},         {0, 0, 0},          {25, KEY_ESC, -1},
    };
    for (const move_case& c : cases)
        EXPECT_EQ(
            state_changer(picture_state_pairs(), kPictureStates, kPicturePairs, c.state, c.key),
            c.next)
            << "state " << c.state << " key " << c.key;
}

TEST(Picture13, LinesAndBoxes) {
    boot13();
    struct line_case {
        int x1, y1, x2, y2, pixels;
    };
    // A line has max(|dx|, |dy|) + 1 pixels with both ends drawn, so (0,0)-(9,3) gives 10. The
    // last three rows leave the screen: from x = -5 to 4 only columns 0 to 4 remain, which is 5
    // pixels.
    static const line_case cases[] = {
        {10, 10, 10, 10, 1}, {10, 10, 20, 10, 11},    {20, 10, 10, 10, 11},
        {5, 5, 5, 25, 21},   {0, 0, 9, 3, 10},        {3, 0, 0, 9, 10},
        {-5, 0, 4, 0, 5},    {315, 199, 325, 199, 5}, {0, 199, 0, 205, 1},
    };
    for (const line_case& c : cases) {
        // Setting the mode again clears the screen, so the count holds this line's pixels alone.
        bios_mode_set(0x13);
        EXPECT_EQ(line13(7, c.x1, c.y1, c.x2, c.y2), 7);
        EXPECT_EQ(count_colour(7), c.pixels) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    }
    // Both directions plot the same pixels.
    bios_mode_set(0x13);
    // The second line must cover the first completely. If rounding depended on the direction, some
    // pixels of colour 3 would be left. The count of 39 is columns 2 to 40 inclusive.
    line13(3, 2, 3, 40, 17);
    line13(4, 40, 17, 2, 3);
    EXPECT_EQ(count_colour(3), 0);
    EXPECT_EQ(count_colour(4), 39);

    bios_mode_set(0x13);
    // Both corners belong to the box: columns 10 to 19 by rows 10 to 14 are 10 x 5 = 50 pixels.
    // The last argument chooses between a filled box (1) and a frame (0).
    box13(9, 10, 10, 19, 14, 1);
    EXPECT_EQ(count_colour(9), 50);
    // The frame is two rows of 10 and two columns of 5, less the four shared corners: 20 + 10 - 4
    // = 26.
    box13(8, 10, 20, 19, 24, 0);
    EXPECT_EQ(count_colour(8), 26); // corners drawn twice, counted once
    bios_mode_set(0x13);
    box13(9, 10, 14, 19, 10, 1);
    EXPECT_EQ(count_colour(9), 0); // bottom above top
    // Off-screen pixels are dropped, never wrapped onto the next row.
    put_pixel13(5, 0, 320);
    // The row comes before the column in these calls, so this is row -1 and the next is row 200.
    // The call above uses column 320 of row 0, which as a plain offset would be the first pixel of
    // row 1.
    put_pixel13(5, -1, 0);
    put_pixel13(5, 200, 0);
    put_pixel_offset(5, 64000);
    EXPECT_EQ(count_colour(5), 0);
    EXPECT_EQ(read_pixel13(-1), 0);
}

TEST(Picture13, GlyphBits) {
    boot13();
    // 10 pixels wide: two bytes a row; the second holds two bits.
    static const uint8_t bits[] = {0x80, 0x40, 0xFF, 0xC0, 0x01, 0x00};
    // Bits run from the high end of each byte. Row 0 sets columns 0 and 9 (0x80, then 0x40 in the
    // second byte), row 1 sets all ten, and row 2 sets column 7, which lands at x = 27.
    blit_glyph13(20, 30, 3, 10, 6, bits);
    EXPECT_EQ(pixel(20, 30), 6);
    EXPECT_EQ(pixel(29, 30), 6);
    EXPECT_EQ(pixel(21, 30), 0);
    EXPECT_EQ(count_colour(6), 2 + 10 + 1);
    EXPECT_EQ(pixel(27, 32), 6);
    // Rows past the end of the bits are not read.
    bios_mode_set(0x13);
    // Three bytes hold one whole row and half of the next. Only the first row's two pixels appear;
    // the 0xFF of the unfinished row draws nothing.
    blit_glyph13(0, 0, 50, 10, 6, std::span<const uint8_t>(bits, 3));
    EXPECT_EQ(count_colour(6), 2);
}

// The glyph hook: characters outside the font draw nothing, '|' starts a new
// line, the outline needs shadows on, and shadows come first.
TEST(Picture13, GlyphHook) {
    boot13();
    // The font covers 62 characters from 'A', one byte wide and two rows high. f owns it, and the
    // control block below gets only a raw pointer, which is set to null again before f goes out of
    // scope.
    font_ptr f = new_fnt('A', 62, 1, 2); // 'A'..'~'
    ASSERT_NE(f, nullptr);
    f->width = 3;
    // With 0xE0 in both rows a character is 3 x 2 = 6 pixels, the count expected for each drawn
    // glyph below.
    std::fill(f->data.begin(), f->data.end(), 0xE0); // three pixels a row
    glob_fnt_ctrl.font = f.get();
    text_window_reset13();
    EXPECT_EQ(glob_fnt_ctrl.color, 3);
    EXPECT_EQ(glob_fnt_ctrl.rmarg, 319);

    EXPECT_EQ(draw_char13(10, 10, 5, 'B', 0, nullptr), 0);
    EXPECT_EQ(count_colour(5), 6);
    draw_char13(20, 10, 5, '0', 0, nullptr); // below 'A'
    EXPECT_EQ(count_colour(5), 6);

    // The cursor is placed away from the left margin so that the move shows: '|' must return x to
    // 12 and lower y by the font's height plus its vertical gap.
    glob_fnt_ctrl.cpx = 50, glob_fnt_ctrl.cpy = 30, glob_fnt_ctrl.lmarg = 12;
    draw_char13(50, 30, 5, '|', 0, nullptr);
    EXPECT_EQ(count_colour(5), 6);
    EXPECT_EQ(glob_fnt_ctrl.cpx, 12);
    EXPECT_EQ(glob_fnt_ctrl.cpy, 30 + f->height + f->v_gap);

    bios_mode_set(0x13);
    glob_fnt_ctrl.outl_stat = 1; // outline alone: no outline
    draw_char13(40, 40, 6, 'C', 0, nullptr);
    EXPECT_EQ(count_colour(6), 6);
    glob_fnt_ctrl.shad_stat = 1;
    glob_fnt_ctrl.shadow_count = 1;
    // The entry holds colour 7 and an offset of 1 across and 2 down, so the glyph at (40, 40)
    // casts a shadow from (41, 42). The outline uses colour 7 too. All six pixels of colour 6 must
    // survive, which holds only if the glyph itself is drawn last.
    glob_fnt_ctrl.shad_table[0] = {7, 1, 2};
    bios_mode_set(0x13);
    draw_char13(40, 40, 6, 'C', 0, nullptr);
    EXPECT_EQ(count_colour(6), 6);
    EXPECT_GT(count_colour(7), 0);
    EXPECT_EQ(pixel(39, 40), 7); // outline at x - 1
    EXPECT_EQ(pixel(41, 42), 7); // the shadow below
    glob_fnt_ctrl.font = nullptr;
    EXPECT_EQ(draw_char13(0, 0, 5, 'B', 0, nullptr), 0); // no font: nothing
}

// A 256-colour clip file of w x h pixels, pixel (c, r) = (c + r) & 0xFF,
// palette entry i = (i & 63, 0, 63 - (i & 63)).
std::vector<uint8_t> clip_file(int w, int h, int x = 0, int y = 0) {
    std::vector<uint8_t> f(kClip13HeadSize, 0);
    const uint8_t id[6] = {0x07, 'C', 'L', 'I', 'P', 0x1A};
    std::memcpy(f.data(), id, 6);
    // Header words are stored low byte first.
    auto put16 = [&](size_t at, int v) {
        f[at] = static_cast<uint8_t>(v & 0xFF);
        f[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    };
    put16(8, x);
    put16(10, y);
    put16(12, w);
    put16(14, h);
    put16(800, 0x1234); // replaced on load
    // The palette takes three bytes an entry from byte 32 and ends at 800, where the size word
    // follows. Green, at 33 + 3 * i, keeps the zero from the fill.
    for (size_t i = 0; i < 256; ++i) {
        f[32 + 3 * i] = static_cast<uint8_t>(i & 63);
        f[34 + 3 * i] = static_cast<uint8_t>(63 - (i & 63));
    }
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) f.push_back(static_cast<uint8_t>((c + r) & 0xFF));
    return f;
}

TEST(Picture13Clip, LoaderRefusesDamagedFiles) {
    struct load_case {
        const char* what;
        std::vector<uint8_t> file;
        const char* message; // nullptr: loads
    };
    std::vector<uint8_t> bad_id = clip_file(4, 4);
    // Only the last of the six id bytes is damaged, so a check of the readable letters alone would
    // let the file through.
    bad_id[5] = 0;
    std::vector<uint8_t> short_pixels = clip_file(10, 10);
    short_pixels.resize(short_pixels.size() - 1);
    std::vector<uint8_t> huge = clip_file(1, 1);
    // 300 x 219 is 65700, just over the limit. The file still holds a single pixel, so the size
    // has to be checked before the pixels are read, or the short-pixels message would come
    // instead.
    huge[12] = 0x2C, huge[13] = 0x01, huge[14] = 0xDB, huge[15] = 0x00; // 300 x 219
    std::vector<uint8_t> header_only = clip_file(1, 1);
    header_only.resize(100);
    const load_case cases[] = {
        {"good", clip_file(10, 10), nullptr},
        {"empty rows", clip_file(0, 5), nullptr},
        {"extra bytes after the pixels",
         [] {
             auto f = clip_file(2, 2);
             f.push_back(9);
             return f;
         }(),
         nullptr},
        {"no bytes", {}, "End of file while reading header\n"},
        {"short header", header_only, "Error.  Unable to read in entire header.  100\n"},
        {"wrong id", bad_id, "Error.  Clip ID incomplete or missing\n"},
        {"short pixels", short_pixels, "Error.  Unable to read in clip pixels\n"},
        {"over 65535 pixels", huge, "Error.  Clip pixels pass 65535 bytes\n"},
    };
    for (const load_case& c : cases) {
        boot13();
        ecp256_head_type* clip = load_clip13_image(c.file);
        if (c.message == nullptr) {
            ASSERT_NE(clip, nullptr) << c.what;
            EXPECT_EQ(clip->storage_method, 'D') << c.what;
            // The loader works out the size from width and height; the 0x1234 in the file must not
            // survive.
            EXPECT_EQ(clip->data_size[0], clip->width * clip->height) << c.what;
            for (int i = 1; i < kClip13Blocks; ++i) EXPECT_EQ(clip->data[i], nullptr) << c.what;
            if (clip->width == 10) {
                // Row 3, column 4 is 3 + 4 = 7, which shows that rows are packed with no padding.
                EXPECT_EQ(clip->data[0][3 * 10 + 4], 7) << c.what;
            }
            EXPECT_TRUE(pc::machine().rec.console.empty()) << c.what;
        } else {
            EXPECT_EQ(clip, nullptr) << c.what;
            EXPECT_EQ(pc::machine().rec.console, c.message) << c.what;
        }
        // Refused cases pass a null pointer here, so freeing null has to be harmless.
        free_clip13(clip);
    }
}

// Runs each test in its own temporary folder, made the current one because the library and the
// clips are opened by bare names. The loose clip is copied under a different name from its source.
class Picture13Disk : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = fs::current_path();
        // mkdtemp writes the final name into this buffer, so it has to be a writable array and not
        // a literal.
        char tmpl[] = "/tmp/picture_unit_XXXXXX";
        dir_ = mkdtemp(tmpl);
        fs::copy_file(fs::path(PICTURE_DISK) / "vakoglim.glb", dir_ / "vakoglim.glb");
        fs::copy_file(fs::path(PICTURE_DISK) / "clips" / "tL03.ecl", dir_ / "loose.ecl");
        fs::current_path(dir_);
        boot13();
        liberrno_settings(1, 0); // errors come back to the caller
    }
    void TearDown() override {
        // The library is closed and the old folder restored before the removal, so that neither an
        // open file nor the current directory lies in the deleted folder.
        close_glibfile();
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    fs::path dir_, old_;
};

TEST_F(Picture13Disk, LoaderReadsLibraryItemsAndLooseFiles) {
    ASSERT_NE(init_glibfile("vakoglim.glb"), -1);
    ecp256_head_type* item = load_clip13("bL00.ecl");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->x, 0);
    EXPECT_EQ(item->y, 40);
    EXPECT_EQ(item->width, 320);
    // Offset 20 * 320 + 20 is column 20, row 20 within the clip. Its y of 40 is not part of the
    // index.
    EXPECT_EQ(item->data[0][20 * 320 + 20], 176); // the paint band
    free_clip13(item);
    ecp256_head_type* loose = load_clip13("LOOSE.ECL"); // any case
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->data[0][0], 103);
    free_clip13(loose);
    // A missing clip gives null and leaves the error code to be read. The test gets that far
    // because SetUp asked for errors to be returned.
    EXPECT_EQ(load_clip13("absent.ecl"), nullptr);
    EXPECT_EQ(get_liberrno(), LIBERR_CANNOT_READ);
}

TEST_F(Picture13Disk, PaletteUploadReachesTheDac) {
    std::array<rgb_node, 256> table{};
    ecp256_head_type* clip = load_clip13_image(clip_file(2, 2));
    clip_palette_to_table(clip, table);
    color_palette paint{};
    for (int i = 0; i < kPaintEntries; ++i) paint.rgb[i][0] = static_cast<int16_t>(i % 64);
    // The paint entries replace the clip's from 176 on. Entry 245 would have blue 10 from the
    // clip, so a blue of 0 shows the replacement. Entry 246 keeps the clip's 54, where one more
    // paint entry would have given 6.
    copy_colour_entries(&paint, table);
    upload_palette(table);
    const auto& dac = pc::machine().vga.dac;
    EXPECT_EQ(dac[5][0], 5);
    EXPECT_EQ(dac[5][2], 58);
    EXPECT_EQ(dac[176 + 69][0], 69 % 64);
    EXPECT_EQ(dac[176 + 69][2], 0);
    EXPECT_EQ(dac[246][0], 246 & 63);
    // Not a VGA: the DAC image keeps its earlier contents and is sent again.
    VideoCard1 = VC_EGA;
    // Entry 5 changes only in the table. Red must stay 5 both in the DAC and in dac_buffer, where
    // entry 5 starts at byte 15.
    table[5] = {1, 2, 3};
    upload_palette(table);
    EXPECT_EQ(dac[5][0], 5);
    EXPECT_EQ(dac_buffer[15], 5);
    VideoCard1 = VC_VGA;
    free_clip13(clip);
}

// Shows a clip by each effect on a cleared screen; every effect that draws
// ends with the clip's pixels in place and nothing outside them.
TEST(Picture13Clip, EffectsEndWithTheWholeClip) {
    struct effect_case {
        int w, h, x, y;
    };
    // The sizes pick out the edges: a clip smaller than an effect's steps may be, single columns
    // and rows, one that runs off the right and bottom (only 4 x 5 of its 7 x 9 pixels show), and
    // the whole screen.
    static const effect_case sizes[] = {{40, 30, 10, 20},  {3, 3, 0, 0},     {1, 17, 5, 5},
                                        {17, 1, 300, 199}, {7, 9, 316, 195}, {320, 200, 0, 0}};
    for (const effect_case& c : sizes) {
        // 0 and 101 are this test's own marks for the two reveal functions it calls directly; the
        // others are effect numbers for show_clip13.
        for (int effect : {1, 2, 9, 10, 0, 101}) {
            boot13();
            ecp256_head_type* clip = load_clip13_image(clip_file(c.w, c.h, c.x, c.y));
            ASSERT_NE(clip, nullptr);
            if (effect == 0)
                reveal_from_centre(clip, 0);
            else if (effect == 101)
                reveal_inward(clip, 0);
            else
                show_clip13(clip, 0, effect);
            // Mismatches are counted and checked once, since a broken effect could otherwise
            // report up to 64000 failures for one clip.
            int wrong = 0;
            for (int yy = 0; yy < 200; ++yy)
                for (int xx = 0; xx < 320; ++xx) {
                    const bool inside = xx >= c.x && xx < c.x + c.w && yy >= c.y && yy < c.y + c.h;
                    const int want = inside ? ((xx - c.x) + (yy - c.y)) & 0xFF : 0;
                    if (pixel(xx, yy) != want) ++wrong;
                }
            EXPECT_EQ(wrong, 0) << c.w << "x" << c.h << " effect " << effect;
            free_clip13(clip);
        }
    }
    boot13();
    ecp256_head_type* clip = load_clip13_image(clip_file(8, 8));
    show_clip13(clip, 0, 11); // no such effect: nothing drawn
    EXPECT_EQ(count_colour(0), 64000 - 0);
    show_clip13(nullptr, 0, 9);
    reveal_from_centre(nullptr, 0);
    free_clip13(clip);
}

TEST(Picture13Clip, ClosingWipeFillsTheScreen) {
    boot13();
    closing_wipe(77, 0);
    EXPECT_EQ(count_colour(77), 64000);
}

TEST(Picture13Clip, HelpSaveAreaHoldsTheScreenInPlanes) {
    boot13();
    ecp256_head_type* save = new_clip13(4, 0, 0, 320, 200);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->x, 0);
    EXPECT_EQ(save->bwidth, 40);
    EXPECT_EQ(save->width, 320);
    // One bit a pixel makes 320 / 8 = 40 bytes a row, and 200 rows make 8000 bytes a plane. Eight
    // planes hold all 256 colours.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(save->data_size[i], 8000);
    EXPECT_EQ(save->reserved_word_1, 0xAFDE);
    free_clip13(save);
    // The left edge moves down to a multiple of 8, from 13 to 8. Pixels 13 to 22 touch the bytes
    // that start at 8 and 16, so the width is two bytes.
    ecp256_head_type* odd = new_clip13(4, 13, 5, 10, 2);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->x, 8);
    EXPECT_EQ(odd->bwidth, 2);
    free_clip13(odd);
}

TEST(Picture13Clip, HelpOnlyIn320x200x256) {
    boot13();
    // Only the program's mode number changes; the adapter stays in 320x200, so pixels can still be
    // counted. The help must return 0 and leave the one pixel alone.
    vmode_tell(3);
    put_pixel13(9, 50, 50);
    EXPECT_EQ(help_overlay(), 0);
    EXPECT_EQ(count_colour(9), 1);
    EXPECT_EQ(count_colour(248), 0); // no panel drawn
}

TEST(PictureProfile, ValuesAreCut) {
    const std::string blank30 = std::string(30, 'a') + " " + std::string(29, 'b');
    struct cut_case {
        std::string value, shown;
    };
    // Up to 41 characters pass whole. A longer value is cut at a blank if there is one at index 1
    // to 40, and otherwise after 41 characters. The blank at index 40 in the fourth row is the
    // last place that counts.
    const cut_case cases[] = {
        {std::string(41, 'x'), std::string(41, 'x')},
        {std::string(60, 'x'), std::string(41, 'x')},
        {blank30, std::string(30, 'a')},
        {std::string(40, 'a') + " tail", std::string(40, 'a')},
        {"a " + std::string(50, 'b'), "a"},
        {" " + std::string(50, 'b'), " " + std::string(40, 'b')}, // index 0 is not searched
        {"", ""},
    };
    for (const cut_case& c : cases) EXPECT_EQ(profile_value_cut(c.value), c.shown) << c.value;
}

class PictureColours : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = fs::current_path();
        char tmpl[] = "/tmp/picture_colours_XXXXXX";
        dir_ = mkdtemp(tmpl);
        fs::current_path(dir_);
    }
    void TearDown() override {
        // The database is closed before its files are removed, and the variant is put back because
        // it is global and would carry over into later tests.
        VDBDeInitVakoDb();
        VDBSetVariant(VdbVariant::pricing);
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    // The files must be in the current folder before the database is opened, and the picture
    // variant is chosen before the opening too.
    void open(const db_shape& s) {
        write_db(dir_, s);
        boot13();
        VDBSetVariant(VdbVariant::picture);
        ASSERT_EQ(VDBInitVakoDb(1), 0);
    }
    std::string log() const { return slurp(dir_ / "ERRORS.LOG"); }
    fs::path dir_, old_;
};

TEST_F(PictureColours, RowsOfTheLineInOrder) {
    db_shape s;
    s.lines = 3;
    // Three lines with 23, 45 and 0 colours cover an ordinary list, one that is cut short and an
    // empty one.
    s.colours = {23, 45, 0};
    open(s);
    char** names = nullptr;
    int n = -1;
    color_palette* p = get_model_line_colors(0, &names, &n);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(n, 23);
    EXPECT_STREQ(names[22], "Paint 22");
    // The list ends with a null entry after the n names, so it can be walked without the count.
    EXPECT_EQ(names[23], nullptr);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(p[22].rgb[69][k], paint_value(0, 22, 69, k));
    // The names and the palettes are separate allocations, and the caller releases both. The names
    // need n for it.
    kill_char_array(&names, n);
    kill_color_palettes(p);

    p = get_model_line_colors(1, &names, &n);
    EXPECT_EQ(n, kMaxColours); // at most two pages
    EXPECT_EQ(p[39].rgb[0][0], paint_value(1, 39, 0, 0));
    kill_char_array(&names, n);
    kill_color_palettes(p);

    // A line without colours gives null and also resets n and names, which still carry the last
    // call's results.
    EXPECT_EQ(get_model_line_colors(2, &names, &n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(names, nullptr);
    EXPECT_EQ(get_model_line_colors(7, &names, &n), nullptr); // no such line
    EXPECT_EQ(n, 0);
    EXPECT_NE(log().find("Error locating model line C02 in colorm.dbf for colors module (#2)."),
              std::string::npos);
    // The name is a heap copy that the caller releases with free.
    char* name = get_color_name("P007");
    EXPECT_STREQ(name, "Paint 7");
    std::free(name);
    EXPECT_EQ(get_color_name("QQQQ"), nullptr);
    EXPECT_NE(log().find("Error locating color code QQQQ in color.dbf (#1)."), std::string::npos);
}

TEST_F(PictureColours, UnknownColourCodeGivesNothing) {
    db_shape s;
    s.lines = 2;
    // Lines count from 0, so index 1 below is C01. One unknown code drops the whole result instead
    // of giving a shorter list, and the code is named in the log.
    s.missing_colour_line = "C01";
    open(s);
    char** names = nullptr;
    int n = -1;
    EXPECT_EQ(get_model_line_colors(1, &names, &n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(names, nullptr);
    EXPECT_NE(log().find("Error locating color code ZZZZ in color.dbf for colors module (#4)."),
              std::string::npos);
}

} // namespace
} // namespace pictest
