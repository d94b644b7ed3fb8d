// The picture library file in both forms: index reading, refusals and lookups.
#include <gtest/gtest.h>

#include "far_file.h"
#include "gfx_test_util.h"

using namespace gfx_test;

namespace {

std::vector<uint8_t> item(const std::string& s) {
    return {s.begin(), s.end()};
}

// An MZ program image of `image` bytes followed by "GLIB", two bytes and the library.
std::vector<uint8_t> appended(const std::vector<uint8_t>& lib, size_t image,
                              bool signature = true) {
    // The fill byte is non-zero, so header bytes that are not set below read as 0x90 rather than
    // as an empty field.
    std::vector<uint8_t> out(image, 0x90);
    out[0] = 'M', out[1] = 'Z';
    // The MZ header gives the program's length as a page count and the bytes used in the last
    // page, where 0 means a full page. An image of 1000 gives 2 pages and 488 (512 + 488); 1024
    // gives 2 pages and 0.
    const size_t pages = (image + 511) / 512, last = image % 512;
    put16(out, 2, static_cast<uint16_t>(last));
    put16(out, 4, static_cast<uint16_t>(pages));
    const char* sig = signature ? "GLIB" : "NOPE";
    out.insert(out.end(), sig, sig + 4);
    out.push_back(0xAA), out.push_back(0xBB);
    // Offsets in the library count from its size word, so the items move with it.
    out.insert(out.end(), lib.begin(), lib.end());
    return out;
}

// Relies on look_glib leaving the open library positioned at the item's content, so the read
// follows with no seek. A name that is not found gives an empty string, and a read of the wrong
// length gives "short", which matches no item's content.
std::string read_item(const char* name) {
    const long len = look_glib(name);
    if (len <= 0) return "";
    std::string s(static_cast<size_t>(len), '\0');
    const long n = far_read_checked(glibfile, {reinterpret_cast<uint8_t*>(s.data()), s.size()});
    return n == len ? s : "short";
}

} // namespace

TEST(GlibFile, BothFormsFindItemsByNameInAnyCase) {
    const auto lib = make_glib(
        {{"one.ecl", item("first item")}, {"TWO.SET", item("second")}, {"three.txt", item("3")}});
    const struct {
        std::vector<uint8_t> file;
        // Where the library's size word must be found: the image length plus 4 signature bytes and
        // 2 more, so 1000 gives 1006. A library on its own starts at 0.
        long base;
        const char* what;
    } forms[] = {{lib, 0, "file of its own"},
                 {appended(lib, 1000), 1006, "appended, last page part-used"},
                 {appended(lib, 1024), 1030, "appended, whole pages"}};
    for (const auto& f : forms) {
        boot_plain();
        TempDir dir;
        dir.write("quovantd.glb", f.file);
        ASSERT_EQ(init_glibfile("quovantd.glb"), 0) << f.what;
        EXPECT_EQ(numpics, 3) << f.what;
        EXPECT_EQ(exe2glib_offset, f.base) << f.what;
        EXPECT_EQ(read_item("ONE.ECL"), "first item") << f.what;
        EXPECT_EQ(read_item("two.set"), "second") << f.what;
        // The search position stays on the item last found, index 1 here. The lookups below depend
        // on this order: after the third item, finding the first again needs the wrap.
        EXPECT_EQ(start_pos, 1) << f.what;
        EXPECT_EQ(read_item("Three.Txt"), "3") << f.what;
        EXPECT_EQ(read_item("one.ecl"), "first item") << f.what << ": search wraps round";
        EXPECT_EQ(look_glib("four.ecl"), 0) << f.what;
        EXPECT_EQ(look_glib("C:ONE.ECL"), 0) << f.what;
        EXPECT_EQ(look_glib("pics\\one.ecl"), 0) << f.what;
        close_glibfile();
        EXPECT_EQ(glibfile, -1);
        EXPECT_EQ(look_glib("one.ecl"), 0) << "no library open";
    }
}

TEST(GlibFile, RefusesDamagedFiles) {
    auto lib = make_glib({{"a.ecl", item("x")}});
    // Two entries take 34 bytes, but the size word says 17, so the terminating entry falls outside
    // the stated index.
    auto two_more = make_glib({{"a.ecl", item("x")}}, true, -17); // size word one entry short
    auto cut_entry = make_glib({{"a.ecl", item("x")}});
    cut_entry.resize(27); // the terminating entry is cut after 8 of its 17 bytes
    // The header claims 9 full pages, 4608 bytes, while the file ends at 27. That length meets the
    // minimum size, so the refusal has to come from the program header.
    std::vector<uint8_t> cut_program = {'M', 'Z', 0, 0, 9, 0};
    cut_program.resize(27, 0);
    std::vector<uint8_t> tiny = make_glib({}); // a correct empty index: 19 bytes
    const struct {
        std::vector<uint8_t> file;
        int err;
        const char* what;
    } cases[] = {{tiny, 7, "shorter than 27 bytes"},
                 {two_more, 7, "size word does not match the entries"},
                 {appended(lib, 700, false), 7, "program without GLIB"},
                 {cut_entry, 7, "an index entry cut short"},
                 {cut_program, 7, "program cut short"}};
    for (const auto& c : cases) {
        boot_plain();
        TempDir dir;
        dir.write("x.glb", c.file);
        EXPECT_EQ(init_glibfile("x.glb"), -1) << c.what;
        EXPECT_EQ(glibfile, -1) << c.what;
        EXPECT_EQ(get_liberrno(), c.err) << c.what;
    }
    // A missing file gives its own error, 4, distinct from the 7 of a file that opens but is
    // damaged.
    boot_plain();
    EXPECT_EQ(init_glibfile("absent.glb"), -1);
    EXPECT_EQ(get_liberrno(), 4);
}

TEST(GlibFile, AFullIndexHasNoTerminatorAndNamesAreCutAtTwelve) {
    boot_plain();
    TempDir dir;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> items;
    for (int i = 0; i < 320; ++i)
        items.push_back({std::string("P").append(std::to_string(i)).append(".ECL"), item("i")});
    items[5].first = "LONGNAME.ECLXYZ"; // 13 bytes stored without a terminator
    auto lib = make_glib(items, false);
    // 320 entries of 17 bytes, with no terminating entry added to the size.
    ASSERT_EQ(lib[0] | (lib[1] << 8), 5440);
    dir.write("full.glb", lib);
    ASSERT_EQ(init_glibfile("full.glb"), 0);
    EXPECT_EQ(numpics, 320);
    EXPECT_STREQ(lib_index[5].item_name, "LONGNAME.ECL");
    EXPECT_EQ(look_glib("LONGNAME.ECL"), 1);
    // The last entry must be found even though no terminator follows it.
    EXPECT_EQ(look_glib("P319.ECL"), 1);
    close_glibfile();
}

TEST(GlibFile, FarReadTellsAFailureFromAFullRead) {
    boot_plain();
    TempDir dir;
    dir.write("big.dat", std::vector<uint8_t>(70000, 1));
    const int h = far_open("big.dat", 0);
    ASSERT_GE(h, 0);
    std::vector<uint8_t> buf(65535);
    // 65535 has the same 16 bits as -1, so a count kept in a 16-bit int could not be told from the
    // failure value. The file is larger than the buffer so that the read can be full.
    EXPECT_EQ(far_read_checked(h, buf), 65535);
    far_close(h);
    // The handle is closed by now, so the same call has to fail.
    EXPECT_EQ(far_read_checked(h, buf), -1);
    EXPECT_NE(far_file_error, 0);
    EXPECT_EQ(far_open("nothere.dat", 0), -1);
    // DOS error 2 is "file not found".
    EXPECT_EQ(far_file_error, 2);
}
