// The memory file: lines cut at CR, signatures, and the loader's failures.
#include <gtest/gtest.h>

#include "gfx_test_util.h"
#include "memfile.h"
#include "memtrap.h"

using namespace gfx_test;

namespace {
// The length comes from the string, so no terminating zero gets into the file.
std::vector<uint8_t> text(const std::string& s) {
    return {s.begin(), s.end()};
}
} // namespace

TEST(MemFile, CutsLinesAtEachCr) {
    const struct {
        std::string content;
        std::vector<std::string> lines;
        const char* what;
    } cases[] = {{"one\r\ntwo\r\n", {"one", "two"}, "CR LF lines"},
                 {"a\r\n\r\nb\r\n", {"a", "", "b"}, "an empty line"},
                 {"only\nlf\n", {}, "LF-only lines are no lines"},
                 {"x\r\nlast", {"x"}, "text after the last CR is not a line"},
                 {"\x1a\r\n", {""}, "Ctrl-Z becomes a zero"}};
    for (const auto& c : cases) {
        boot_plain();
        TempDir dir;
        dir.write("t.res", text(c.content));
        mem_file_stru* m = memf_init("t.res");
        ASSERT_EQ(memf_ok(m), 1) << c.what;
        ASSERT_EQ(m->num_strings, c.lines.size()) << c.what;
        char buf[64];
        for (const auto& want : c.lines) {
            // The result is the length of the line. For the Ctrl-Z case it is 0, because the zero
            // that replaces the character ends the string at once.
            ASSERT_EQ(memf_get_next_line(m, buf, 60), want.size()) << c.what;
            EXPECT_EQ(std::string(buf), want) << c.what;
        }
        // The end is reported as 0xFFFF and not as 0, since 0 is the length of an empty line,
        // which can stand in the middle of a file.
        EXPECT_EQ(memf_get_next_line(m, buf, 60), 0xFFFFu) << c.what;
        EXPECT_EQ(memf_kill(m), nullptr);
    }
}

TEST(MemFile, LineCursorAndCopies) {
    boot_plain();
    TempDir dir;
    dir.write("t.res", text("fifteen chars!!\r\nnext\r\n"));
    mem_file_stru* m = memf_init("t.res");
    char buf[16];
    // The limit counts characters without the terminator, so the buffer needs one byte more. The
    // five characters cut off are lost: the next call goes on with the next line.
    EXPECT_EQ(memf_get_next_line(m, buf, 10), 10u);
    EXPECT_STREQ(buf, "fifteen ch");
    EXPECT_EQ(memf_get_next_line(m, buf, 10), 4u);
    EXPECT_STREQ(buf, "next");
    // Two lines have the numbers 0 and 1, so 2 and -1 are both refused. A seek that works returns
    // the line number.
    EXPECT_EQ(memf_seek_line(m, 2), -1);
    EXPECT_EQ(memf_seek_line(m, -1), -1);
    EXPECT_EQ(memf_seek_line(m, 1), 1);
    // The copy is the caller's to free, and making it moves the cursor on. As this was the last
    // line, the next call finds nothing and gives null.
    unsigned char* copy = memf_dup_next_line(m);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(copy), "next");
    ffreetrap(copy);
    EXPECT_EQ(memf_dup_next_line(m), nullptr);
    EXPECT_EQ(memf_kill(m), nullptr);
    EXPECT_EQ(memf_ok(nullptr), 0);
    EXPECT_EQ(memf_kill(nullptr), nullptr);
}

TEST(MemFile, TakesTheLibraryItemFirst) {
    boot_plain();
    TempDir dir;
    dir.write("t.res", text("loose\r\n"));
    // The item is stored as "T.RES" and asked for as "t.res", so the name's case does not matter.
    // The loose file of that name exists as well and must lose.
    dir.write("p.glb", make_glib({{"T.RES", text("from library\r\n")}}));
    ASSERT_EQ(init_glibfile("p.glb"), 0);
    mem_file_stru* m = memf_init("t.res");
    char buf[32];
    memf_get_next_line(m, buf, 30);
    EXPECT_STREQ(buf, "from library");
    memf_kill(m);
    close_glibfile();
}

TEST(MemFile, FailuresEndTheProgram) {
    const struct {
        size_t size;
        const char* name;
        const char* message;
    } cases[] = {{0, "absent.res", "Error.  Unable to read file on disk \n"},
                 {65536, "big.res", "mem file too big (64K max)\n"}};
    for (const auto& c : cases) {
        boot_plain();
        TempDir dir;
        if (c.size > 0) dir.write(c.name, std::vector<uint8_t>(c.size, 'a'));
        try {
            memf_init(c.name);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const pc::ProgramExit& e) {
            EXPECT_EQ(e.code, 1);
        }
        // Two messages come out in a row: first the cause, then the closing text that both
        // failures share.
        EXPECT_EQ(console(), std::string(c.message) + "Bailing out on error in memf_init!\n");
    }
}

// Short memory: the text buffer's failure is the loader's own, with its size in
// K; the record itself comes from the wrapper that ends the program.
TEST(MemFile, ShortMemoryEndsTheProgram) {
    const struct {
        uint32_t free_memory;
        const char* message;
    } cases[] = {{1000, "Error.  Unable to farmalloc 4K memory for text\n"
                        "Bailing out on error in memf_init!\n"},
                 {8, ""}};
    for (const auto& c : cases) {
        boot_plain();
        TempDir dir;
        dir.write("t.res", std::vector<uint8_t>(5000, 'a'));
        // Memory is made short only after the boot and the file are done, so that the loader is
        // what meets the limit.
        pc::machine().config.free_memory = c.free_memory;
        try {
            memf_init("t.res");
            ADD_FAILURE() << c.free_memory << " bytes free: loaded";
        } catch (const pc::ProgramExit& e) {
            EXPECT_EQ(e.code, 1);
        }
        EXPECT_EQ(console(), c.message) << c.free_memory << " bytes free";
    }
}
