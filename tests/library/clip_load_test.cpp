// The clip loader: header fields, plane order, storage methods, the picture
// library file before loose files, and every refusal with its message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "decode.h"
#include "gfx_test_util.h"

using namespace gfx_test;

namespace {

// Bytes step by 7 and wrap at 256, so a shifted or swapped plane shows up: seed 50 gives 50, 57,
// 64 and so on.
std::vector<uint8_t> plane_of(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
    return v;
}

// Run-length encodes a plane as literals and runs the loader can read.
std::vector<uint8_t> rle(const std::vector<uint8_t>& p) {
    // A run is stored as 0xC0 | count followed by the value, so twenty bytes of 0x33 become 0xD4
    // 0x33. The count has six bits, hence the limit of 63. A single byte of 0xC0 or more would be
    // read as a count, so it is written as a run of one: 0xC1, then the byte.
    std::vector<uint8_t> out;
    for (size_t i = 0; i < p.size();) {
        size_t n = 1;
        while (i + n < p.size() && p[i + n] == p[i] && n < 63) ++n;
        if (n > 1 || p[i] >= 0xC0) {
            out.push_back(static_cast<uint8_t>(0xC0 | n));
        }
        out.push_back(p[i]);
        i += n;
    }
    return out;
}

// Null means the loader refused the bytes; otherwise the caller owns the clip and gives it back
// with ecp_kill.
ecp_head_type* load_bytes(const std::vector<uint8_t>& file) {
    return ecp_load_image(file);
}

} // namespace

TEST(ClipLoad, HeaderFieldsAreReadLittleEndianOneByOne) {
    boot_plain();
    // Two bytes by three rows: 16 pixels wide and 6 bytes per plane. The header words written next
    // have two different bytes each where order matters, so 0x1234 read the wrong way round would
    // come out as 0x3412.
    ClipFile f(2, 3);
    put16(f.head, 8, 0x1234);
    put16(f.head, 10, 0x0102);
    put16(f.head, 26, 0xAFDE);
    put16(f.head, 30, 0x0000);
    for (int p = 0; p < 4; ++p) f.planes.push_back(plane_of(6, static_cast<uint8_t>(p * 50)));
    ecp_head_type* c = load_bytes(f.bytes());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->x, 0x1234);
    EXPECT_EQ(c->y, 0x0102);
    EXPECT_EQ(c->width, 16);
    EXPECT_EQ(c->height, 3);
    EXPECT_EQ(c->bwidth, 2);
    EXPECT_EQ(c->max_y, 480);
    EXPECT_EQ(c->reserved_word_1, 0xAFDE);
    EXPECT_EQ(c->rgb_palette[47], 47);
    EXPECT_EQ(c->storage_method, 'D');
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(c->data_size[p], 6);
        const auto want = plane_of(6, static_cast<uint8_t>(p * 50));
        EXPECT_TRUE(std::equal(want.begin(), want.end(), c->data[p])) << "plane " << p;
    }
    ecp_kill(c);
}

// Planes are ordered by falling size, and of equal sizes the higher plane number comes first: 900,
// 1200, 900, 1200 gives 3, 1, 2, 0. The sizes must be compared unsigned, since 40000 taken as a
// signed 16-bit value would be negative and sort last instead of first.
TEST(ClipLoad, PlaneOrderRunsFromTheLargestStoredPlane) {
    const struct {
        uint16_t sizes[4];
        int order[4];
    } cases[] = {{{900, 1200, 900, 1200}, {3, 1, 2, 0}},
                 {{10, 10, 10, 10}, {3, 2, 1, 0}},
                 {{1, 2, 3, 4}, {3, 2, 1, 0}},
                 {{4, 3, 2, 1}, {0, 1, 2, 3}},
                 {{40000, 5, 40000, 7}, {2, 0, 3, 1}}};
    for (const auto& c : cases) {
        int order[4];
        ecp_plane_order(c.sizes, order);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(order[i], c.order[i]) << "position " << i;
    }
}

TEST(ClipLoad, StorageMethodsDecodeToRawPlanes) {
    boot_plain();
    const unsigned bw = 4, h = 5, ps = bw * h;
    std::vector<std::vector<uint8_t>> planes;
    for (int p = 0; p < 4; ++p) planes.push_back(plane_of(ps, static_cast<uint8_t>(p * 9)));
    // Run-length encoding shrinks this plane from 20 bytes to 2, so its stored size is far from
    // its decoded size.
    planes[1].assign(ps, 0x33); // a plane of one run

    struct Case {
        uint8_t storage;
        uint16_t raw_bits;
        bool stored_sizes_ignored;
        const char* what;
    } cases[] = {{'D', 0, true, "raw"},
                 {1, 0, true, "storage byte 1 is raw"},
                 {'C', 0, false, "run-length"},
                 {'C', 0x04, false, "run-length with plane 2 stored raw"}};
    for (const auto& cs : cases) {
        ClipFile f(bw, h, cs.storage);
        put16(f.head, 30, cs.raw_bits);
        for (int p = 0; p < 4; ++p) {
            // Each bit of raw_bits marks one plane stored as it is inside a run-length clip: 0x04
            // is 1 << 2, so only plane 2 skips rle(). Outside method 'C' every plane is raw. There
            // the size written is 7 although a plane has 20 bytes, which shows that the loader
            // takes the length from the clip's dimensions.
            const bool raw = cs.storage != 'C' || (cs.raw_bits & (1 << p));
            f.planes.push_back(raw ? planes[p] : rle(planes[p]));
            f.set_size(p,
                       cs.stored_sizes_ignored ? 7 : static_cast<uint16_t>(f.planes.back().size()));
        }
        ecp_head_type* c = load_bytes(f.bytes());
        ASSERT_NE(c, nullptr) << cs.what;
        // Whatever the file used, the loaded clip reports 'D' and full plane sizes, because its
        // data has been decoded by then.
        EXPECT_EQ(c->storage_method, 'D') << cs.what;
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(c->data_size[p], ps) << cs.what;
            EXPECT_TRUE(std::equal(planes[p].begin(), planes[p].end(), c->data[p]))
                << cs.what << ", plane " << p;
        }
        ecp_kill(c);
    }
}

TEST(ClipLoad, LzwClipFromCompressDecodes) {
    // The test data is made by the system's compress tool, so the test is skipped where that is
    // not installed.
    if (std::system("command -v compress >/dev/null 2>&1") != 0) GTEST_SKIP() << "no compress";
    boot_plain();
    // A full-screen plane: stored sizes above 32767 must decode too.
    const unsigned bw = 80, h = 480, ps = bw * h;
    std::vector<std::vector<uint8_t>> planes, stored;
    for (int p = 0; p < 4; ++p) {
        std::vector<uint8_t> v(ps);
        uint32_t x = 12345u + static_cast<uint32_t>(p);
        // Pseudo-random bytes, seeded differently per plane, hardly compress, which keeps the
        // stored size large. Plane 0 is overwritten with runs of 640 equal bytes (values 0 to 59
        // over 38400 bytes) to cover the well-compressed case too.
        for (auto& b : v) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
        if (p == 0)
            for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i / 640);
        planes.push_back(v);
        TempDir dir;
        dir.write("p.raw", v);
        // The 12-bit limit matches what the loader can decode, and -f asks for output even when
        // the data does not get smaller.
        ASSERT_EQ(std::system("compress -f -c -b 12 p.raw > p.Z"), 0);
        std::ifstream in(dir.file("p.Z"), std::ios::binary);
        stored.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Guards the premise of the test: above 32767 a stored size held in a signed 16-bit value
    // would turn negative.
    ASSERT_GT(stored[1].size(), 32767u);
    ClipFile f(bw, h, 'Z');
    for (int p = 0; p < 4; ++p) {
        f.planes.push_back(stored[p]);
        f.set_size(p, static_cast<uint16_t>(stored[p].size()));
    }
    ecp_head_type* c = load_bytes(f.bytes());
    ASSERT_NE(c, nullptr);
    for (int p = 0; p < 4; ++p)
        EXPECT_TRUE(std::equal(planes[p].begin(), planes[p].end(), c->data[p])) << "plane " << p;
    ecp_kill(c);
}

// Compress data starts with 0x1F 0x9D, so 0x1F 0x8B is refused by its second byte. In the third
// byte the low five bits give the code width: 0x8D & 0x1F = 13. A bad plane is not a reason to
// refuse the clip, unlike the header and length errors tested further down.
TEST(ClipLoad, ARefusedOrShortCompressedPlaneHoldsZerosAndTheClipIsReturned) {
    boot_plain();
    ClipFile f(2, 2, 'Z');
    const std::vector<uint8_t> bad = {0x1F, 0x8B, 0x00};     // not compress data
    const std::vector<uint8_t> wide = {0x1F, 0x9D, 0x8D, 1}; // 13 bits
    f.planes = {bad, wide, bad, bad};
    for (int p = 0; p < 4; ++p) f.set_size(p, static_cast<uint16_t>(f.planes[p].size()));
    ecp_head_type* c = load_bytes(f.bytes());
    ASSERT_NE(c, nullptr);
    for (int p = 0; p < 4; ++p)
        for (int i = 0; i < 6; ++i) EXPECT_EQ(c->data[p][i], 0) << "plane " << p;
    EXPECT_NE(console().find("data compressed with 13 bits, can only handle 12 bits\n"),
              std::string::npos);
    ecp_kill(c);
}

TEST(ClipLoad, ARawPlaneStoredShorterThanThePlaneIsZeroPadded) {
    boot_plain();
    // Four bytes by four rows make 16 per plane. With method 'C' the stored size of a raw plane
    // does count, so plane 3 supplies 5 bytes and the other 11 must be zero, while data_size still
    // reports 16.
    ClipFile f(4, 4, 'C');
    put16(f.head, 30, 0x0F); // every plane raw, but plane 3 stored with 5 bytes
    for (int p = 0; p < 3; ++p) {
        f.planes.push_back(plane_of(16, 1));
        f.set_size(p, 16);
    }
    f.planes.push_back({9, 9, 9, 9, 9});
    f.set_size(3, 5);
    ecp_head_type* c = load_bytes(f.bytes());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->data_size[3], 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(c->data[3][i], i < 5 ? 9 : 0) << i;
    ecp_kill(c);
}

TEST(ClipLoad, RefusalsCarryTheLoaderMessages) {
    // Starts from a valid clip of 2 bytes by 2 rows and lets each case spoil one thing, so the
    // message can only come from that change.
    auto with = [](auto change) {
        ClipFile f(2, 2);
        for (int p = 0; p < 4; ++p) f.planes.push_back(plane_of(4, 0));
        change(f);
        return f.bytes();
    };
    const struct {
        std::vector<uint8_t> file;
        const char* message;
        const char* what;
    } cases[] = {
        {{}, "End of file while reading header\n", "empty file"},
        {std::vector<uint8_t>(50, 7), "Error.  Unable to read in entire header.  50\n",
         "short header"},
        {with([](ClipFile& f) { f.head[3] = 'X'; }), "Error.  Clip ID incomplete or missing\n",
         "id"},
        {with([](ClipFile& f) { f.head[7] = 'E'; }), "Not ready to load CHUNKY data yet\n",
         "chunky"},
        {with([](ClipFile& f) { f.head[7] = 'Q'; }), "Unknown storage method!\n",
         "unknown storage"},
        {with([](ClipFile& f) { put16(f.head, 12, 24); }),
         "Error.  Clip size does not match its planes\n", "width not 8 x bwidth"},
        {with([](ClipFile& f) {
             // The width still equals 8 x 80, so only the plane size can be at fault: 80 x 820 =
             // 65600, just over the 65535 limit.
             put16(f.head, 12, 640), put16(f.head, 16, 80), put16(f.head, 14, 820);
         }),
         "Error.  Clip size does not match its planes\n", "plane beyond 65535 bytes"},
        {with([](ClipFile& f) { f.planes.pop_back(); }),
         "Unable to read in a full pool\nUnable to read in data plane #3\n",
         "raw clip cut short: plane 3 is read first"},
        {with([](ClipFile& f) {
             f.head[7] = 'C';
             for (int p = 0; p < 4; ++p) f.set_size(p, 4);
             // At 300 this is the largest stored size, so plane 2 is read first and is the one
             // named in the message.
             f.set_size(2, 300);
         }),
         "Unable to read in a full pool\nUnable to read in data plane #2\n",
         "stored size past the end of the file"},
    };
    for (const auto& c : cases) {
        // Started afresh for every case, because the console text is compared as a whole and must
        // hold this case's message alone.
        boot_plain();
        EXPECT_EQ(load_bytes(c.file), nullptr) << c.what;
        EXPECT_EQ(console(), c.message) << c.what;
    }
}

TEST(ClipLoad, LibraryItemComesFirstAndLooseNamesStayInTheFolder) {
    boot_plain();
    TempDir dir;
    // The fill byte tells where a clip came from: 1 for the library's item, 2 for a loose file.
    // CAR.ECL exists in both places, so reading 1 proves that the library wins.
    ClipFile in_lib(1, 1), loose(1, 1);
    in_lib.planes = {{1}, {1}, {1}, {1}};
    loose.planes = {{2}, {2}, {2}, {2}};
    dir.write("pics.glb", make_glib({{"car.ecl", in_lib.bytes()}}));
    dir.write("CAR.ECL", loose.bytes());
    dir.write("only.ecl", loose.bytes());
    std::filesystem::create_directory(dir.file("sub"));
    dir.write("sub/deep.ecl", loose.bytes());
    ASSERT_EQ(init_glibfile("pics.glb"), 0);
    // Both spellings of a name must find the same file. Names with a folder or drive part fail
    // with error 4, even where such a file exists, as sub/deep.ecl does.
    const struct {
        const char* name;
        int plane0; // -1: not found
    } cases[] = {{"CAR.ECL", 1},       {"car.ecl", 1},      {"only.ecl", 2},   {"ONLY.ECL", 2},
                 {"sub/deep.ecl", -1}, {"..\\CAR.ECL", -1}, {"C:CAR.ECL", -1}, {"missing.ecl", -1}};
    for (const auto& c : cases) {
        ecp_head_type* clip = ecp_load(c.name);
        if (c.plane0 < 0) {
            EXPECT_EQ(clip, nullptr) << c.name;
            EXPECT_EQ(get_liberrno(), 4) << c.name;
        } else {
            ASSERT_NE(clip, nullptr) << c.name;
            EXPECT_EQ(clip->data[0][0], c.plane0) << c.name;
        }
        // clip is null for the names not found, which ecp_kill accepts.
        ecp_kill(clip);
    }
    close_glibfile();
}

TEST(ClipLoad, ALibraryItemIsReadNoFurtherThanItsLength) {
    boot_plain();
    TempDir dir;
    ClipFile f(1, 1);
    f.planes = {{1}, {2}, {3}}; // one plane short: the next item's bytes follow
    ClipFile other(1, 1);
    other.planes = {{7}, {7}, {7}, {7}};
    // With one plane missing, a reader that went by the library file's length would take the first
    // byte of next.ecl as the fourth plane. The load must fail instead, and the following item
    // must still load afterwards.
    dir.write("pics.glb", make_glib({{"short.ecl", f.bytes()}, {"next.ecl", other.bytes()}}));
    ASSERT_EQ(init_glibfile("pics.glb"), 0);
    EXPECT_EQ(ecp_load("short.ecl"), nullptr);
    EXPECT_NE(console().find("Unable to read in a full pool\n"), std::string::npos);
    ecp_head_type* c = ecp_load("next.ecl");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->data[3][0], 7);
    ecp_kill(c);
    close_glibfile();
}

TEST(ClipLoad, NewClipsAndKill) {
    boot_plain();
    EXPECT_EQ(ecp_kill(nullptr), nullptr);
    // Pixel column 13 is moved down to the byte boundary at 8, and the width of 10 becomes 2 whole
    // bytes, or 16 pixels. Four rows then give 8 bytes per plane.
    ecp_head_type* c = new_ecp_clip(3, 13, 5, 10, 4);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->x, 8);
    EXPECT_EQ(c->y, 5);
    EXPECT_EQ(c->bwidth, 2);
    EXPECT_EQ(c->width, 16);
    EXPECT_EQ(c->max_y, 480);
    EXPECT_EQ(c->data_size[0], 8);
    EXPECT_EQ(c->reserved_word_2, 0xDEFA);
    EXPECT_EQ(c->rgb_palette[0], 'R');
    EXPECT_EQ(clip_ok(c), 1);
    c->bwidth = 81;
    EXPECT_EQ(clip_ok(c), 0);
    c->bwidth = 0x8001; // negative as a signed width: still too wide
    EXPECT_EQ(clip_ok(c), 0);
    // The real width is put back before the clip is released.
    c->bwidth = 2;
    ecp_kill(c);
    ecp_head_type* two = new_ecp_clip(2, 0, 0, 8, 1);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->max_y, 350);
    ecp_kill(two);
    // 640 pixels are 80 bytes, and 80 x 900 = 72000 bytes do not fit in a 16-bit plane size.
    EXPECT_EQ(new_ecp_clip(3, 0, 0, 640, 900), nullptr) << "planes past 64 KB";
}

// The clip loader's source, as the 256-colour loader reads through it: the
// library item first, reads cut at the item's end, else the loose file.
TEST(ClipSource, LibraryItemBoundedElseLooseFile) {
    boot_plain();
    TempDir dir;
    // The items hold distinct bytes, 1 to 10 in the first and 0xEE in the second, so a read that
    // crosses from one into the other can be seen.
    std::vector<uint8_t> a(10), b(6, 0xEE), loose(300);
    for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint8_t>(i + 1);
    for (size_t i = 0; i < loose.size(); ++i) loose[i] = static_cast<uint8_t>(i);
    dir.write("pics.glb", make_glib({{"a.ecl", a}, {"b.ecl", b}}));
    dir.write("LOOSE.ECL", loose);
    dir.write("A.ECL", loose); // shadowed by the library's item
    ASSERT_EQ(init_glibfile("pics.glb"), 0);

    const struct {
        const char* name;
        long pos;
        size_t want;
        long got;
        // The value -1 stands for reads that deliver nothing, where there is no first byte to
        // check.
        int first; // value of the first byte read
    } cases[] = {
        {"a.ecl", 0, 20, 10, 1},       // cut at the item's end, the next item not read
        {"A.ECL", 8, 20, 2, 9},        // the item before the loose file of that name
        {"a.ecl", 10, 4, 0, -1},       // at the end
        {"a.ecl", 50, 4, 0, -1},       // past the end
        {"b.ecl", 0, 6, 6, 0xEE},      // an item after others
        {"loose.ecl", 0, 400, 300, 0}, // a loose file reads to its end
        {"loose.ecl", 299, 8, 1, 299 & 0xFF},
    };
    for (const auto& c : cases) {
        clip_source src;
        ASSERT_EQ(clip_source_open(c.name, src), 1) << c.name;
        // Pre-filled with 0x55 so that the byte just after the returned count shows whether the
        // read wrote too far. For a.ecl with 20 wanted and 10 got, out[10] must still be 0x55 and
        // not the next item's 0xEE.
        std::vector<uint8_t> out(c.want, 0x55);
        EXPECT_EQ(clip_source_read(src, c.pos, out), c.got) << c.name << " at " << c.pos;
        if (c.first >= 0) {
            EXPECT_EQ(out[0], c.first) << c.name;
        }
        if (c.got >= 0 && static_cast<size_t>(c.got) < out.size()) {
            EXPECT_EQ(out[static_cast<size_t>(c.got)], 0x55)
                << c.name << ": nothing written past the count";
        }
        clip_source_close(src);
        EXPECT_EQ(src.handle, -1);
    }
    EXPECT_GT(look_glib("b.ecl"), 0) << "closing an item's source leaves the library open";

    clip_source src;
    EXPECT_EQ(clip_source_open("none.ecl", src), 0);
    EXPECT_EQ(get_liberrno(), 4);
    // Reading from a source that did not open gives -1, which keeps it apart from the 0 returned
    // at or past an item's end.
    EXPECT_EQ(clip_source_read(src, 0, std::span<uint8_t>()), -1);
    close_glibfile();
}
