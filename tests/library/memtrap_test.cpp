// Allocation wrappers and the memory probes.
#include "libbase_fixture.h"
#include "memchk.h"
#include "memtrap.h"

namespace {

TEST(MemTrap, ShortMemoryGivesNullToCallersThatTest) {
    pc::Config c;
    c.free_memory = 1000;
    boot_machine(c);
    EXPECT_EQ(try_fmalloctrap(5000), nullptr);
    // 100 x 100 is 10000 bytes, well over the 1000 that are free, although each factor alone would
    // fit.
    EXPECT_EQ(try_fcalloctrap(100, 100), nullptr);
    EXPECT_EQ(try_fcalloctrap(~0UL, 16), nullptr); // the product overflows
    EXPECT_EQ(try_malloctrap(2000), nullptr);
    // The refused requests must not have used up memory, so a block that fits is still given.
    void* p = try_fmalloctrap(500);
    ASSERT_NE(p, nullptr);
    ffreetrap(p);
    auto* z = static_cast<unsigned char*>(fcalloctrap(10, 10));
    for (int i = 0; i < 100; ++i) ASSERT_EQ(z[i], 0);
    freetrap(z);
}

TEST(MemTrap, ShortMemoryElsewhereReportsAndExitsOne) {
    pc::Config c;
    c.free_memory = 1000;
    boot_machine(c);
    push_keys({key_word("space")});
    EXPECT_EQ(exit_code_of([] { (void)fmalloctrap(5000); }), 1);
    EXPECT_EQ(pc::machine().rec.console, "ZAQ Error (memory allocation): No buffer space");
    // During start-up the error is silent, and the program still ends.
    boot_machine(c);
    // The boot put the settings back to fatal and reported, so silence has to be asked for after
    // it. The wrapper exits with 1 even though this setting lets errors return, so its callers
    // never receive null.
    liberrno_settings(1, 0);
    EXPECT_EQ(exit_code_of([] { (void)calloctrap(100, 100); }), 1);
    EXPECT_EQ(pc::machine().rec.console, "");
}

TEST(MemTrap, StrdupCopies) {
    boot_machine();
    char* s = strduptrap("text");
    EXPECT_STREQ(s, "text");
    freetrap(s);
}

TEST(MemChk, Probes) {
    boot_machine();
    psp_segment = 0x1000;
    // Memory is counted from the PSP up to segment A000h: 0xA000 - 0x1000 = 0x9000 paragraphs of
    // 16 bytes, which is 589824.
    EXPECT_EQ(get_sysmem(), 589824);
    EXPECT_EQ(emm_installed(), 0);
    EXPECT_EQ(emm_available(), -1);
    EXPECT_EQ(emm_free(), -1);
}

} // namespace
