// The picture tools: encoders read back by the library's decoders (and by
// compress), clip files in every storage form, libraries in both forms, and
// runs of the clip maker, viewer and library tool.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "clip256.h"
#include "clipfile.h"
#include "de_lzw.h"
#include "decode.h"
#include "gfx_test_util.h"

using namespace gfxtool;

namespace {
// Builds repeatable test input of three textures: kind 0 gives runs of 50 equal bytes, kind 1
// noise over the full byte range, kind 2 noise of four values. The seed is fixed per kind, so a
// failing size can be run again with the same bytes.
Bytes sample(size_t n, unsigned kind) {
    Bytes v(n);
    uint32_t x = 99 + kind;
    for (size_t i = 0; i < n; ++i) {
        // The modulo 2^32 generator has short cycles in its low bits, so kinds 1 and 2 take their
        // values from the top ones. For kind 0, 300 bytes hold the values 0 to 5, and the value
        // wraps to 0 after 12800 bytes.
        x = x * 1103515245u + 12345u;
        v[i] = kind == 0   ? static_cast<uint8_t>(i / 50)
               : kind == 1 ? static_cast<uint8_t>(x >> 24)
                           : static_cast<uint8_t>((x >> 28) & 3);
    }
    return v;
}

// Rows are made of three-pixel runs, and each row starts one colour further than the one above.
// The 16 palette entries all differ and stay within 0 to 63, so a pixel's index can be recovered
// from its colour alone.
Indexed picture(int w, int h) {
    Indexed img;
    img.width = w, img.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.pixels.push_back(static_cast<uint8_t>((x / 3 + y) & 15));
    for (int i = 0; i < 16; ++i)
        img.palette[static_cast<size_t>(i)] = {
            static_cast<uint8_t>(i * 4), static_cast<uint8_t>(63 - i), static_cast<uint8_t>(i)};
    return img;
}

// Writes the indexes as a colour-mapped PNG with 16 entries, so pixel values must be below 16.
// Returns true on success.
bool write_palette_png(const std::string& path, const Indexed& img) {
    png_image im;
    std::memset(&im, 0, sizeof im);
    im.version = PNG_IMAGE_VERSION;
    im.width = static_cast<png_uint_32>(img.width);
    im.height = static_cast<png_uint_32>(img.height);
    im.format = PNG_FORMAT_RGB_COLORMAP;
    im.colormap_entries = 16;
    uint8_t cmap[48];
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 3; ++k) {
            // Widens a 6-bit level to 8 bits by repeating its top two bits at the bottom, so the
            // ends of the range are kept: 63 becomes 252 | 3 = 255, 60 becomes 243 and 0 stays 0.
            const int v = img.palette[static_cast<size_t>(i)][static_cast<size_t>(k)];
            cmap[3 * i + k] = static_cast<uint8_t>((v << 2) | (v >> 4));
        }
    // A row stride of 0 lets libpng take rows as packed without gaps, which is how picture() fills
    // them.
    return png_image_write_to_file(&im, path.c_str(), 0, img.pixels.data(), 0, cmap) != 0;
}

// Returns the raw status of the shell, so callers compare it with zero and nothing finer. Relative
// names in a command resolve against the current folder, and the redirection is added at the end,
// so it applies to the last command of a chain.
int run(const std::string& cmd) {
    return std::system((cmd + " 2>/dev/null").c_str());
}
} // namespace

TEST(GfxTools, EncodersAreReadBackByTheLibraryDecoders) {
    gfx_test::boot_plain();
    for (unsigned kind : {0u, 1u, 2u})
        for (size_t n : {size_t{1}, size_t{300}, size_t{38400}, size_t{65535}}) {
            const Bytes in = sample(n, kind);
            for (int bits : {9, 10, 12}) {
                const Bytes z = lzw_encode(in, bits);
                // Two spare bytes leave room for a decoder that yields too much, so that its count
                // differs from n instead of being hidden by the end of the buffer. The decoder is
                // not told the bit count, so it has to work from the stream alone.
                Bytes out(n + 2, 0);
                ASSERT_EQ(lzw_decompress(z, out), static_cast<int>(n))
                    << kind << "/" << n << "/" << bits;
                EXPECT_TRUE(std::equal(in.begin(), in.end(), out.begin()));
            }
            const Bytes c = rle_encode(in);
            Bytes out(n + 2, 0);
            EXPECT_EQ(pcx_decode(c, out), n);
            EXPECT_TRUE(std::equal(in.begin(), in.end(), out.begin()));
        }
}

TEST(GfxTools, CompressReadsTheLzwStreams) {
    // The compress program is not installed everywhere, and without it there is nothing to compare
    // with, so the test is skipped rather than failed.
    if (std::system("command -v compress >/dev/null 2>&1") != 0) GTEST_SKIP() << "no compress";
    gfx_test::TempDir dir;
    const Bytes in = sample(38400, 2);
    ASSERT_TRUE(write_file(dir.file("p.Z"), lzw_encode(in, 12)));
    // With -c the output goes to standard output, which lets the test choose the name p.raw.
    ASSERT_EQ(run("compress -d -c p.Z > p.raw"), 0);
    EXPECT_EQ(read_file(dir.file("p.raw")), in);
}

TEST(GfxTools, ClipsInEveryStorageLoadToTheSamePlanes) {
    gfx_test::boot_plain();
    const Indexed img = picture(93, 40); // padded to 96 pixels
    int bwidth = 0;
    const auto planes = to_planes(img, bwidth);
    // One plane holds one bit a pixel: 93 pixels round up to 96, and 96 / 8 is 12 bytes a row.
    EXPECT_EQ(bwidth, 12);
    for (char s : {'D', 'C', 'Z'}) {
        const Bytes file = make_clip(img, s, 16, 24);
        ecp_head_type* c = ecp_load_image(file);
        ASSERT_NE(c, nullptr) << s;
        EXPECT_EQ(c->x, 16);
        EXPECT_EQ(c->width, 96);
        // The palette is stored three bytes an entry, so index 3 is the red of colour 1, which
        // picture() sets to 1 * 4.
        EXPECT_EQ(c->rgb_palette[3], 4);
        // The planes were split from the picture before storage, so the comparison covers plane
        // order as well as the decoding of the three forms.
        for (int p = 0; p < 4; ++p)
            EXPECT_TRUE(std::equal(planes[static_cast<size_t>(p)].begin(),
                                   planes[static_cast<size_t>(p)].end(), c->data[p]))
                << s << " plane " << p;
        ecp_kill(c);
    }
}

// A noisy full-height picture: run-length and LZW planes grow past the 16-bit
// plane size of the header, so no clip is made in those forms; raw fits.
TEST(GfxTools, StoredPlanePastSixtyFourKilobytesMakesNoClip) {
    gfx_test::boot_plain();
    // The height is chosen for the raw form: 640 pixels are 80 bytes a row in one plane, and 80 *
    // 819 = 65520 still fits 16 bits, while one more row would give 65600.
    Indexed img = picture(640, 819);
    uint32_t x = 7;
    for (auto& px : img.pixels) {
        x = x * 1103515245u + 12345u;
        // The top four bits give noise over all 16 colours, which leaves run-length and LZW coding
        // little to shorten.
        px = static_cast<uint8_t>(x >> 28);
    }
    EXPECT_TRUE(make_clip(img, 'C').empty());
    EXPECT_TRUE(make_clip(img, 'Z').empty());
    const Bytes raw = make_clip(img, 'D');
    ecp_head_type* c = ecp_load_image(raw);
    ASSERT_NE(c, nullptr);
    ecp_kill(c);

    // The same picture goes through the command line tool, which has to fail with a non-zero
    // status and leave no output file behind.
    gfx_test::TempDir dir;
    ASSERT_TRUE(write_palette_png(dir.file("noise.png"), img));
    EXPECT_NE(run(std::string(ECL_MAKE) + " -s C noise.png n.ecl"), 0);
    EXPECT_FALSE(read_file(dir.file("n.ecl")).has_value());
    EXPECT_EQ(run(std::string(ECL_MAKE) + " -s D noise.png n.ecl"), 0);
}

// Extracting without an output name writes only plain names into the
// current folder; a stored name with a path is refused.
TEST(GfxTools, ExtractWritesNoStoredPathOutsideTheFolder) {
    gfx_test::TempDir dir;
    // The library sits one folder down, so that a file written to ../evil.ecl would land in the
    // temporary folder, where the test can look for it.
    std::filesystem::create_directory(dir.file("in"));
    const std::vector<LibItem> items = {{"../evil.ecl", sample(10, 0)},
                                        {"/tmp/x.ecl", sample(10, 1)},
                                        {"a\\b.ecl", sample(10, 2)},
                                        {"good.ecl", sample(10, 0)}};
    write_file(dir.file("in/x.glb"), make_glib(items));
    // The folder change happens in the shell started for the command, so it ends there and the
    // test's own current folder stays as it was.
    const std::string tool = "cd in && " + std::string(GLIB_TOOL) + " extract x.glb ";
    for (const char* name : {"../evil.ecl", "/tmp/x.ecl", "a\\b.ecl"}) {
        SCOPED_TRACE(name);
        // The single quotes keep the shell from taking the backslash in a\b.ecl as an escape.
        EXPECT_NE(run(tool + "'" + name + "'"), 0);
    }
    EXPECT_FALSE(read_file(dir.file("evil.ecl")).has_value());
    EXPECT_EQ(run(tool + "good.ecl"), 0);
    EXPECT_EQ(read_file(dir.file("in/good.ecl")), sample(10, 0));
    // The refusal concerns where a file is written, not what is read: the same item can still be
    // extracted under a name of the user's choosing.
    EXPECT_EQ(run(tool + "'../evil.ecl' safe.ecl"), 0) << "an output name given by the user";
    EXPECT_EQ(read_file(dir.file("in/safe.ecl")), sample(10, 0));
}

TEST(GfxTools, LibrariesOfBothFormsReadByTheLibrary) {
    gfx_test::boot_plain();
    gfx_test::TempDir dir;
    const std::vector<LibItem> items = {{"A.ECL", sample(100, 0)}, {"font1.set", sample(7, 1)}};
    Bytes prog(1500, 0x90);
    prog[0] = 'M', prog[1] = 'Z', prog[2] = 1500 % 512 & 0xFF, prog[3] = 1500 % 512 >> 8,
    prog[4] = 3;
    for (const Bytes& f : {make_glib(items), append_glib(prog, items)}) {
        write_file(dir.file("x.glb"), f);
        ASSERT_EQ(init_glibfile("x.glb"), 0);
        EXPECT_EQ(numpics, 2);
        // The item was stored as font1.set, so this also checks that lookups ignore case. The
        // result is the length of the item's content.
        EXPECT_EQ(look_glib("FONT1.SET"), 7);
        // The library is closed before the next pass, which writes x.glb anew and opens it again.
        close_glibfile();
        std::string error;
        auto back = read_glib(f, error);
        ASSERT_TRUE(back.has_value()) << error;
        ASSERT_EQ(back->size(), 2u);
        EXPECT_EQ((*back)[1].content, items[1].content);
    }
}

TEST(GfxTools, MakerViewerAndLibraryToolRunEndToEnd) {
    gfx_test::TempDir dir;
    // A width of 64 is a multiple of 8 and needs no padding, so the pixels that come back can be
    // compared whole with the original.
    const Indexed img = picture(64, 20);
    ASSERT_TRUE(write_palette_png(dir.file("in.png"), img));
    for (const char* s : {"D", "C", "Z"}) {
        ASSERT_EQ(run(std::string(ECL_MAKE) + " -s " + s + " in.png pic.ecl"), 0) << s;
        ASSERT_EQ(run(std::string(GLIB_TOOL) + " pack pics.glb pic.ecl"), 0);
        // The clip was packed as pic.ecl and is asked for in capitals, so the viewer's lookup has
        // to ignore case too.
        ASSERT_EQ(run(std::string(ECL_VIEW) + " -l pics.glb PIC.ECL out.png"), 0);
        std::string error;
        // Given the palette, the reader turns colours back into indexes, which makes the result
        // comparable with the source pixels.
        auto back = read_png(dir.file("out.png"), &img.palette, error);
        ASSERT_TRUE(back.has_value()) << error;
        EXPECT_EQ(back->pixels, img.pixels) << s;
    }
    // A PNG in other colours matched to a palette file.
    write_file(dir.file("pal.txt"), Bytes{'0', ' ', '0', ' ', '0', '\n'});
    // The file holds a single colour line, and the maker must reject it rather than fill in the
    // other entries.
    EXPECT_NE(run(std::string(ECL_MAKE) + " -p pal.txt in.png bad.ecl"), 0)
        << "a short palette file";
    std::string pal;
    for (const auto& c : img.palette)
        pal +=
            std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + "\n";
    write_file(dir.file("pal.txt"), Bytes(pal.begin(), pal.end()));
    // No storage form is given here, so this run covers the maker's default, and the next shows
    // the viewer reading a clip directly instead of from a library.
    EXPECT_EQ(run(std::string(ECL_MAKE) + " -p pal.txt in.png q.ecl"), 0);
    EXPECT_EQ(run(std::string(ECL_VIEW) + " q.ecl q.png"), 0);
    EXPECT_EQ(run(std::string(GLIB_TOOL) + " list pics.glb > list.txt"), 0);
    auto list = read_file(dir.file("list.txt"));
    ASSERT_TRUE(list.has_value());
    // The listing shows the name as it was stored, in lower case, although lookups accept
    // capitals.
    EXPECT_NE(std::string(list->begin(), list->end()).find("pic.ecl"), std::string::npos);
    EXPECT_EQ(run(std::string(GLIB_TOOL) + " extract pics.glb PIC.ECL got.ecl"), 0);
    EXPECT_EQ(read_file(dir.file("got.ecl")), read_file(dir.file("pic.ecl")));
    EXPECT_NE(run(std::string(GLIB_TOOL) + " extract pics.glb none.ecl"), 0);
    EXPECT_NE(run(std::string(ECL_VIEW) + " in.png x.png"), 0) << "not a clip";
}

// A full-colour PNG near the palette's colours is matched to the palette
// file's entries; a library appended to a program serves the viewer as well.
TEST(GfxTools, QuantisedPngAndAProgramLibraryThroughTheTools) {
    gfx_test::TempDir dir;
    const Indexed img = picture(48, 10);
    std::vector<uint8_t> rgb;
    for (uint8_t px : img.pixels)
        for (int k = 0; k < 3; ++k) {
            const int v = img.palette[px][static_cast<size_t>(k)];
            // Red is raised by 2 and blue lowered by 2 after widening to 8 bits. Neighbouring
            // entries lie about 16 apart in red, so the intended entry remains the nearest; the
            // clamp holds blue at 0 where lowering it would go negative.
            const int full = (v << 2) | (v >> 4);
            rgb.push_back(static_cast<uint8_t>(std::clamp(full + (k == 0   ? 2
                                                                  : k == 2 ? -2
                                                                           : 0),
                                                          0, 255)));
        }
    ASSERT_TRUE(write_png_rgb(dir.file("rgb.png"), img.width, img.height, rgb));
    std::string pal;
    for (const auto& c : img.palette)
        pal +=
            std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + "\n";
    write_file(dir.file("pal.txt"), Bytes(pal.begin(), pal.end()));
    ASSERT_EQ(run(std::string(ECL_MAKE) + " -s Z -p pal.txt rgb.png q.ecl"), 0);

    // The header again gives the program's length: 1200 % 512 = 176 fits the low byte, so the high
    // one is 0, and 2 * 512 + 176 = 1200.
    Bytes prog(1200, 0x90);
    prog[0] = 'M', prog[1] = 'Z', prog[2] = 1200 % 512, prog[3] = 0, prog[4] = 3;
    write_file(dir.file("prog.exe"), prog);
    ASSERT_EQ(run(std::string(GLIB_TOOL) + " pack-exe prog.exe out.exe q.ecl"), 0);
    ASSERT_EQ(run(std::string(ECL_VIEW) + " -l out.exe Q.ECL q.png"), 0);
    std::string error;
    auto back = read_png(dir.file("q.png"), &img.palette, error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->pixels, img.pixels) << "each pixel took its nearest palette entry";
    auto exe = read_file(dir.file("out.exe"));
    ASSERT_TRUE(exe.has_value());
    EXPECT_TRUE(std::equal(prog.begin(), prog.end(), exe->begin())) << "the program image stays";
}

// The 256-colour clip maker matches a full-colour PNG to a 256-entry palette
// file, stores the picture's place and one byte a pixel, and the viewer shows
// it through the clip's palette; -s stores another palette.
TEST(GfxTools, Clip256MakerAndViewer) {
    gfx_test::TempDir dir;
    std::string pal, grey;
    std::array<std::array<int, 3>, 256> colours{};
    for (int i = 0; i < 256; ++i) {
        // Every entry is a different colour, which makes the match unambiguous: red counts 0 to 63
        // and green steps by 16 after each 64 entries. Entry 200, for example, is 8, 48, 55.
        colours[static_cast<size_t>(i)] = {i % 64, i / 64 * 16, 63 - i % 64};
        const auto& c = colours[static_cast<size_t>(i)];
        pal +=
            std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + "\n";
        // Four neighbouring entries share one grey, so this palette could not identify a pixel; it
        // serves only as the one to be stored.
        grey += std::to_string(i / 4) + " " + std::to_string(i / 4) + " " + std::to_string(i / 4) +
                "\n";
    }
    write_file(dir.file("pal.txt"), Bytes(pal.begin(), pal.end()));
    write_file(dir.file("grey.txt"), Bytes(grey.begin(), grey.end()));
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k) {
            const int v = colours[static_cast<size_t>(i)][static_cast<size_t>(k)];
            // Green is off by one after widening, far less than the distance to another entry, so
            // the maker has to look for the nearest colour and not an equal one.
            rgb.push_back(
                static_cast<uint8_t>(std::clamp(((v << 2) | (v >> 4)) + (k == 1 ? 1 : 0), 0, 255)));
        }
    ASSERT_TRUE(write_png_rgb(dir.file("rgb.png"), 32, 8, rgb));
    ASSERT_EQ(run(std::string(ECL13_MAKE) + " -p pal.txt -x 5 -y 7 rgb.png c.ecl"), 0);
    const auto clip = read_file(dir.file("c.ecl"));
    ASSERT_TRUE(clip.has_value());
    // 848 bytes stand before the pixels, followed by 32 * 8 = 256 bytes, one for each pixel.
    ASSERT_EQ(clip->size(), 848u + 256u);
    EXPECT_EQ((*clip)[8], 5);
    EXPECT_EQ((*clip)[10], 7);
    EXPECT_EQ((*clip)[12], 32);
    EXPECT_EQ((*clip)[14], 8);
    // The picture shows each palette colour once and in order, so pixel i must have been matched
    // to entry i.
    for (size_t i = 0; i < 256; ++i) EXPECT_EQ((*clip)[848 + i], i) << "pixel " << i;
    ASSERT_EQ(run(std::string(ECL_VIEW) + " c.ecl back.png"), 0);
    // Making a clip from the viewer's output closes the circle: equal pixel bytes mean that the
    // colours shown led back to the same entries.
    ASSERT_EQ(run(std::string(ECL13_MAKE) + " -p pal.txt back.png again.ecl"), 0);
    auto again = read_file(dir.file("again.ecl"));
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(std::equal(clip->begin() + 848, clip->end(), again->begin() + 848))
        << "the viewer shows each pixel in its palette colour";
    ASSERT_EQ(run(std::string(ECL13_MAKE) + " -p pal.txt -s grey.txt rgb.png g.ecl"), 0);
    const auto g = read_file(dir.file("g.ecl"));
    ASSERT_TRUE(g.has_value());
    // The stored palette starts at byte 32 with three bytes an entry, so this is the red of entry
    // 200: 200 / 4 = 50. The pixels, checked next, are still those matched through pal.txt, not
    // through the grey palette.
    EXPECT_EQ((*g)[32 + 3 * 200], 50) << "the stored palette";
    EXPECT_TRUE(std::equal(clip->begin() + 848, clip->end(), g->begin() + 848));
    // 300 * 220 is 66000 pixels, just past the limit; the content is plain black because its size
    // alone matters.
    ASSERT_TRUE(write_png_rgb(dir.file("big.png"), 300, 220, std::vector<uint8_t>(300 * 220 * 3)));
    EXPECT_NE(run(std::string(ECL13_MAKE) + " -p pal.txt big.png big.ecl"), 0)
        << "over 65535 pixels";
    EXPECT_NE(run(std::string(ECL13_MAKE) + " rgb.png x.ecl"), 0) << "no palette for an RGB PNG";
}

// The 256-colour clip tools: a clip is known by its header (bytes after the
// pixels are shown as the program loads them, a clip short of its pixels is
// named as a 256-colour clip), and a place outside the header's 16 bits is
// refused rather than wrapped.
TEST(GfxTools, Clip256ByItsHeaderAndPlacesInSixteenBits) {
    gfx_test::TempDir dir;
    std::string pal;
    for (int i = 0; i < 256; ++i)
        pal += std::to_string(i % 64) + " " + std::to_string(i / 64 * 16) + " 0\n";
    write_file(dir.file("pal.txt"), Bytes(pal.begin(), pal.end()));
    std::vector<uint8_t> rgb;
    // The eight pixels are exactly the first eight palette entries, with red 0 to 7 and no green
    // or blue.
    for (int i = 0; i < 8; ++i)
        for (const int v : {i % 64, 0, 0}) rgb.push_back(static_cast<uint8_t>((v << 2) | (v >> 4)));
    ASSERT_TRUE(write_png_rgb(dir.file("in.png"), 4, 2, rgb));

    // Each row gives the place options, whether a clip should result, and the place it should
    // hold. The refused ones cover a negative number, the first value past 16 bits, trailing
    // letters, an empty argument and a number too large for 32 bits.
    const struct {
        const char* places;
        bool made;
        uint16_t x, y;
    } places[] = {{"-x -5", false, 0, 0},
                  {"-x 65536", false, 0, 0},
                  {"-y 70000", false, 0, 0},
                  {"-x 12abc", false, 0, 0},
                  {"-y ''", false, 0, 0},
                  {"-x 99999999999", false, 0, 0},
                  {"-x 65535 -y 0", true, 65535, 0},
                  {"-x 0 -y 199", true, 0, 199}};
    for (const auto& p : places) {
        SCOPED_TRACE(p.places);
        // All rows write the same name, so the clip of an earlier row must go first; otherwise a
        // refused run would seem to have made one.
        std::filesystem::remove(dir.file("p.ecl"));
        const int rc = run(std::string(ECL13_MAKE) + " -p pal.txt " + p.places + " in.png p.ecl");
        EXPECT_EQ(rc == 0, p.made);
        const auto clip = read_file(dir.file("p.ecl"));
        EXPECT_EQ(clip.has_value(), p.made);
        if (!clip) continue;
        // The place is stored low byte first: 65535 reads back as 0xFF | 0xFF << 8, where the
        // shift binds before the or.
        EXPECT_EQ((*clip)[8] | (*clip)[9] << 8, p.x);
        EXPECT_EQ((*clip)[10] | (*clip)[11] << 8, p.y);
    }

    ASSERT_EQ(run(std::string(ECL13_MAKE) + " -p pal.txt in.png c.ecl"), 0);
    const auto clip = read_file(dir.file("c.ecl"));
    ASSERT_TRUE(clip.has_value());
    // Both variants keep the header of the good clip, so the stated size stays 4 by 2 while the
    // bytes that follow are 16 too many or one too few.
    Bytes longer = *clip, shorter = *clip;
    longer.insert(longer.end(), 16, 0xAB);
    shorter.pop_back();
    write_file(dir.file("longer.ecl"), longer);
    write_file(dir.file("shorter.ecl"), shorter);
    ASSERT_EQ(run(std::string(ECL_VIEW) + " c.ecl c.png"), 0);
    ASSERT_EQ(run(std::string(ECL_VIEW) + " longer.ecl longer.png"), 0) << "bytes after the pixels";
    // Equal PNG files show that the extra bytes had no effect on the picture.
    EXPECT_EQ(read_file(dir.file("longer.png")), read_file(dir.file("c.png")));
    // This calls the shell directly because run() would add its own redirection of standard error
    // after this one, and err.txt would stay empty.
    EXPECT_NE(std::system((std::string(ECL_VIEW) + " shorter.ecl s.png 2> err.txt").c_str()), 0);
    const auto err = read_file(dir.file("err.txt"));
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(std::string(err->begin(), err->end()).find("256-colour clip"), std::string::npos);
}
