// The .SET loader, the font registry and the font metrics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "fnt_func.h"
#include "getkey.h"
#include "glibfile.h"
#include "text_support.h"

namespace {

using textsup::FontSpec;
using textsup::make_font;

// Writes .SET files built from a FontSpec, loose or packed into a picture library, and checks how
// fnt_load turns them into a font or ends the program with exit code 1. Later tests put such fonts
// into the ten registry slots, where glob_fnt_ctrl holds the current handle and font that the
// metric functions read. Failed registry calls report on the console, return -1 and leave the
// current font alone. Files go into the fixture's own directory, and a library opened with
// init_glibfile stays open until close_glibfile.
class FntLoad : public textsup::TextTest {};

// A picture library file of its own holding the named items.
std::vector<uint8_t>
make_glib(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& items) {
    // The file starts with a two-byte index size, then 17 bytes per entry and one entry more,
    // which stays zero. Two items give an index of 17 * 3 = 51 bytes, so the first item begins at
    // offset 53.
    const size_t index_size = 17 * (items.size() + 1);
    std::vector<uint8_t> out(2 + index_size, 0);
    out[0] = static_cast<uint8_t>(index_size & 0xFF);
    out[1] = static_cast<uint8_t>(index_size >> 8);
    // Offsets count from the start of the file, so they include the two size bytes and the whole
    // index.
    size_t at = out.size();
    for (size_t i = 0; i < items.size(); ++i) {
        uint8_t* e = out.data() + 2 + 17 * i;
        for (int k = 0; k < 4; ++k) e[k] = static_cast<uint8_t>(at >> (8 * k));
        // At most 12 characters are copied into the 13 bytes left in the entry, so a name always
        // keeps a terminating zero.
        std::memcpy(e + 4, items[i].first.c_str(), std::min<size_t>(12, items[i].first.size()));
        // The 4 is the length written in front of each item below. Both loops must agree on it and
        // on the order of the items, or the offsets point at the wrong bytes.
        at += 4 + items[i].second.size();
    }
    for (const auto& [name, bytes] : items) {
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(bytes.size() >> (8 * k)));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    while (out.size() < 27) out.push_back(0);
    return out;
}

TEST_F(FntLoad, HeaderFieldsAreReadOneByOne) {
    FontSpec s;
    // From these follow last_char 40 + 20 - 1 = 59, an offset table of 20 * 2 = 40 bytes and 20 *
    // 11 * 2 = 440 bytes of glyphs.
    s.first = 40, s.n = 20, s.height = 11, s.cell = 13, s.bwidth = 2, s.proport = 0;
    // The negative v_gap shows whether the field is read as a signed number.
    s.space = 7, s.h_gap = 3, s.v_gap = -2, s.baseline = 9;
    // Three widths for twenty characters: they repeat, so character 19 gets widths[19 % 3] = 6.
    s.widths = {5, 6, 7};
    write("A.SET", make_font(s));
    font_ptr f = fnt_load("A.SET");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->id_byte, 0x10);
    // font_name does not follow the file name, which is A.SET here.
    EXPECT_STREQ(f->font_name, "UNINIT.SET");
    EXPECT_EQ(f->first_char, 40);
    EXPECT_EQ(f->last_char, 59);
    EXPECT_EQ(f->num_chars, 20);
    EXPECT_EQ(f->height, 11);
    EXPECT_EQ(f->width, 13);
    EXPECT_EQ(f->bwidth, 2);
    EXPECT_EQ(f->baseline, 9);
    EXPECT_EQ(f->v_gap, -2);
    EXPECT_EQ(f->h_gap, 3);
    EXPECT_EQ(f->space_size, 7);
    EXPECT_EQ(f->proport, 0);
    EXPECT_EQ(f->offset_table_size, 40);
    EXPECT_EQ(f->width_tab_size, 20);
    EXPECT_EQ(f->data_size, 20 * 11 * 2);
    // The table has room for all 256 codes however few characters the font has.
    ASSERT_EQ(f->width_table.size(), 256u);
    EXPECT_EQ(f->width_table[0], 5);
    EXPECT_EQ(f->width_table[19], 6);
    EXPECT_EQ(f->width_table[20], 52); // beyond n keeps the blank value
    // A block 13 pixels wide fills one whole byte and the top five bits of the next: FF F8.
    EXPECT_EQ(f->data[0], 0xFF);
    EXPECT_EQ(f->data[1], 0xF8);
}

TEST_F(FntLoad, CommittedFixtureFontsLoad) {
    for (const char* name : {"SANS14.SET", "MONO12.SET"}) {
        copy_fixture(name);
        font_ptr f = fnt_load(name);
        ASSERT_TRUE(f) << name;
        EXPECT_EQ(f->first_char, 32) << name;
        EXPECT_EQ(f->last_char, 126) << name;
        // Codes 32 to 126 make 95 characters.
        EXPECT_EQ(f->data_size, 95 * f->height * f->bwidth) << name;
    }
}

TEST_F(FntLoad, LooseFileWinsOverLibraryItemAndLibraryIsTheFallback) {
    FontSpec loose, packed;
    // The heights tell the two sources apart: 9 is the loose file, 12 the library item.
    loose.height = 9;
    packed.height = 12;
    write("LIB.GLB", make_glib({{"BOTH.SET", make_font(packed)}, {"ONLY.SET", make_font(packed)}}));
    write("BOTH.SET", make_font(loose));
    ASSERT_EQ(init_glibfile("LIB.GLB"), 0);
    EXPECT_EQ(fnt_load("BOTH.SET")->height, 9);
    // No loose file has this name, and the lower-case request still finds the upper-case library
    // entry.
    EXPECT_EQ(fnt_load("only.set")->height, 12);
    EXPECT_GE(glibfile, 0); // the library file stays open
    close_glibfile();
}

// Takes the bytes by value, so the caller's font stays whole. The cut must not exceed the size,
// since the unsigned subtraction would wrap to a huge length.
std::vector<uint8_t> truncated(std::vector<uint8_t> b, size_t cut) {
    b.resize(b.size() - cut);
    return b;
}

struct BadFont {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* extra_message; // shown before the load error, or ""
};

std::vector<BadFont> bad_fonts() {
    FontSpec s;
    std::vector<BadFont> v;
    // Builds a good font and changes one byte, so a row fails for that byte alone.
    auto with = [&](size_t at, uint8_t value) {
        auto b = make_font(s);
        b[at] = value;
        return b;
    };
    v.push_back({"wrong identifier", with(0, 0x11), "Incorrect font header: Terminating"});
    // The first byte, 0x10, is the accepted identifier, so it is the length that has to be caught.
    v.push_back({"short header", std::vector<uint8_t>(40, 0x10), ""});
    v.push_back({"glyphs shorter than the header says", truncated(make_font(s), 1), ""});
    // Glyphs come last in the file: 95 characters of 8 one-byte rows are 760 bytes, so cutting 10
    // more reaches into the width table before them.
    v.push_back({"width table cut", truncated(make_font(s), 95 * 8 + 10), ""});
    // first character 32 + 200 with 95 characters runs past code 255
    v.push_back({"character range past 255", with(17, 200), ""});
    FontSpec big;
    // 200 characters of 100 rows of 4 bytes make 80000 bytes, more than the 65535 a 16-bit size
    // can hold.
    big.n = 200, big.height = 100, big.bwidth = 4, big.cell = 32;
    v.push_back({"glyph block past 16 bits", make_font(big), ""});
    return v;
}

TEST_F(FntLoad, DamagedFontsEndTheProgramWithTheLoadError) {
    for (const BadFont& bad : bad_fonts()) {
        SCOPED_TRACE(bad.what);
        // Each row boots its own machine, so the console holds the messages of that row only.
        // exit_throws lets the test go on after the program ends.
        pc::Config c;
        c.exit_throws = true;
        c.echo_console = false;
        pc::boot(c);
        // A fresh machine has to be pointed at the test's directory again before the bare name
        // BAD.SET can be found there.
        pc::machine().dos.cwd = dir_.string();
        keys(6);
        write("BAD.SET", bad.bytes);
        EXPECT_EQ(exit_code_of([] { fnt_load("BAD.SET"); }), 1);
        EXPECT_NE(console().find("Error in FNT_LOAD\n"), std::string::npos);
        EXPECT_NE(console().find(bad.extra_message), std::string::npos);
    }
}

TEST_F(FntLoad, MissingEverywhereEndsTheProgram) {
    keys();
    EXPECT_EQ(exit_code_of([] { fnt_load("NONE.SET"); }), 1);
    EXPECT_NE(console().find("Error in FNT_LOAD"), std::string::npos);
}

TEST_F(FntLoad, FontDataMayNotRunPastItsLibraryItem) {
    FontSpec s;
    auto bytes = make_font(s);
    auto cut = bytes;
    // The loss is at the end of the glyphs, so the header still promises 8 bytes more than the
    // item holds. Reading on would succeed with the next item's bytes, so reaching the end of the
    // file cannot be the check.
    cut.resize(cut.size() - 8);
    // The item is short, but the next item's bytes follow it in the file.
    write("LIB.GLB", make_glib({{"CUT.SET", cut}, {"NEXT.SET", bytes}}));
    ASSERT_EQ(init_glibfile("LIB.GLB"), 0);
    keys();
    EXPECT_EQ(exit_code_of([] { fnt_load("CUT.SET"); }), 1);
    close_glibfile();
}

TEST_F(FntLoad, NewFontIsBlank) {
    // First character 65, 3 characters, 2 bytes per row, 5 rows. The width is then 2 * 8 = 16, the
    // last character 67 and the glyph block 3 * 2 * 5 = 30 bytes.
    font_ptr f = new_fnt(65, 3, 2, 5);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->id_byte, 0xF0);
    EXPECT_EQ(f->width, 16);
    EXPECT_EQ(f->baseline, 5);
    EXPECT_EQ(f->v_gap, 1);
    EXPECT_EQ(f->h_gap, 1);
    EXPECT_EQ(f->space_size, 5);
    EXPECT_EQ(f->last_char, 67);
    EXPECT_EQ(f->width_table, std::vector<uint8_t>(256, 52));
    EXPECT_EQ(f->offset_table, std::vector<uint8_t>(6, 'O'));
    EXPECT_EQ(f->data, std::vector<uint8_t>(30, 'D'));
    EXPECT_EQ(fnt_kill(f), 0);
    // fnt_kill empties the caller's pointer, so the second call sees no font and reports an error
    // instead of freeing twice.
    EXPECT_FALSE(f);
    keys();
    EXPECT_EQ(fnt_kill(f), -1);
    EXPECT_NE(console().find("Error in FNT_KILL for handle"), std::string::npos);
}

// Covers the slot table behind the handles: a handle is a slot number, it stays valid when other
// fonts are ejected, and registering a font also selects it.
class FntRegistry : public textsup::TextTest {};

TEST_F(FntRegistry, TenSlotsThenNoRoom) {
    FontSpec s;
    for (int i = 0; i < 10; ++i) {
        // A different height per font shows that the selected font is the one just loaded.
        s.height = 5 + i;
        EXPECT_EQ(font(s), i);
        EXPECT_EQ(glob_fnt_ctrl.handle, i);
        EXPECT_EQ(glob_fnt_ctrl.font->height, 5 + i);
    }
    EXPECT_EQ(NUM_FONTS, 10);
    keys();
    EXPECT_EQ(font(s, "ELEVEN.SET"), -1);
    EXPECT_NE(console().find("REGISTER_FNT: Error.  No room to register Font ELEVEN.SET.\n"),
              std::string::npos);
    EXPECT_EQ(NUM_FONTS, 10);
    EXPECT_EQ(glob_fnt_ctrl.handle, 9); // the state is unchanged
}

TEST_F(FntRegistry, NameIsCopied) {
    FontSpec s;
    write("KEPT.SET", make_font(s));
    {
        std::string name = "KEPT.SET";
        ASSERT_EQ(register_fnt(name.c_str()), 0);
        // The string is overwritten and then destroyed before the check, so a registry that kept
        // the pointer would not find KEPT.SET.
        name.assign("XXXXXXXX");
    }
    EXPECT_EQ(registered_fonts[0].name, "KEPT.SET");
}

TEST_F(FntRegistry, EjectedAndNeverLoadedAreToldApart) {
    FontSpec s;
    for (int i = 0; i < 10; ++i) font(s);
    // The result is -1 although the eject works, so callers cannot use it to detect failure. The
    // font count is what shows it.
    EXPECT_EQ(fnt_eject(3), -1);
    EXPECT_EQ(NUM_FONTS, 9);
    // Slot 9 is still valid with nine fonts left: ejecting does not move the others, and handles
    // are checked against the slots, not the count.
    EXPECT_EQ(set_fnt(9), 9);
    keys(8);
    EXPECT_EQ(set_fnt(3), -1);
    EXPECT_NE(console().find("SET_FNT: Error.  Font requested was ejected earlier\n"),
              std::string::npos);
    EXPECT_EQ(glob_fnt_ctrl.handle, 9);
    // The freed slot is the first empty one again.
    EXPECT_EQ(font(s), 3);
    EXPECT_EQ(set_fnt(3), 3);
}

TEST_F(FntRegistry, SetFontErrors) {
    FontSpec s;
    font(s);
    struct Case {
        int handle;
        int result;
        const char* message;
    } cases[] = {
        {0, 0, ""},
        {5, -1, "SET_FNT: Error: Font requested was never loaded\n"},
        {10, -1, "Error.  Handle (=10) out of range in SET_FONT\n"},
        {-1, -1, "Error.  Handle (=-1) out of range in SET_FONT\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        keys();
        EXPECT_EQ(set_fnt(c.handle), c.result);
        EXPECT_NE(console().find(c.message), std::string::npos);
        // Every failed call leaves the font of the first row selected.
        EXPECT_EQ(glob_fnt_ctrl.handle, 0);
    }
}

TEST_F(FntRegistry, EjectOfTheCurrentFontLeavesNone) {
    FontSpec s;
    font(s);
    fnt_eject(0);
    EXPECT_EQ(glob_fnt_ctrl.handle, -1);
    EXPECT_EQ(glob_fnt_ctrl.font, nullptr);
    keys();
    EXPECT_EQ(fnt_eject(12), -1);
    EXPECT_NE(console().find("Error.  Handle 12 out of range in FNT_EJECT\n"), std::string::npos);
    keys();
    EXPECT_EQ(NUM_FONTS, 0);
    fnt_eject(0); // an empty slot shows the kill message
    EXPECT_NE(console().find("Error in FNT_KILL for handle -1\n"), std::string::npos);
    EXPECT_EQ(NUM_FONTS, 0); // and counts nothing off
}

TEST_F(FntRegistry, DumpFontDataWaitsForKeysByBuild) {
    FontSpec s;
    s.n = 3;
    font(s);
    const struct {
        LibVariant variant;
        int keys_left;
    } cases[] = {{LibVariant::pricing, 0}, {LibVariant::picture, 4}};
    for (const auto& c : cases) {
        lib_set_variant(c.variant);
        // Both runs are compared with the whole console text, so the first run's output must go.
        pc::machine().rec.console.clear();
        keys(5); // one before the list, one per character, one at the end
        // With three characters the pricing build takes 1 + 3 + 1 = 5 keys. The picture build
        // takes one and leaves 4.
        EXPECT_EQ(dump_font_data(glob_fnt_ctrl.font), 0);
        int left = 0;
        while (!pc::kbd_empty(pc::machine())) {
            get_key();
            ++left;
        }
        EXPECT_EQ(left, c.keys_left);
        EXPECT_EQ(console(), "We have a font here \nNum Chars: 3\n0 8\n1 8\n2 8\n");
    }
}

TEST_F(FntRegistry, WidthsAreIndexedFromTheFirstCharacter) {
    FontSpec s;
    // The font covers A to D only. E and @ lie just outside and measure 0, while the space, also
    // outside, takes its width from space_size.
    s.first = 65, s.n = 4, s.space = 9;
    s.widths = {3, 4, 5, 6};
    font(s);
    struct Case {
        unsigned char ch;
        int width;
    } cases[] = {{'A', 3}, {'B', 4}, {'D', 6}, {'E', 0}, {'@', 0}, {' ', 9}, {0x81, 0}};
    for (const Case& c : cases) EXPECT_EQ(fnt_width(c.ch), c.width) << c.ch;
    // The space width is read from the font at each call, so a change after registering counts at
    // once.
    glob_fnt_ctrl.font->space_size = 2;
    EXPECT_EQ(fnt_width(' '), 2);
}

TEST_F(FntRegistry, ResetAndShadowInitialValues) {
    fnt_shadow_init(3, 4, 7);
    EXPECT_EQ(glob_fnt_ctrl.shad_table[0].color, 7);
    EXPECT_EQ(glob_fnt_ctrl.shad_table[0].x, 3);
    EXPECT_EQ(glob_fnt_ctrl.shad_table[0].y, 4);
    EXPECT_EQ(glob_fnt_ctrl.shadow_count, 1);
    EXPECT_EQ(glob_fnt_ctrl.shad_stat, 1);
    EXPECT_EQ(glob_fnt_ctrl.outl_stat, 1);
    // This test registers no font, and without a current font the call leaves the shadow and
    // outline state as it was.
    fnt_reset(); // nothing bound: nothing happens
    EXPECT_EQ(glob_fnt_ctrl.shad_stat, 1);
}

TEST_F(FntRegistry, NewlineUsesHeightAndVerticalGap) {
    FontSpec s;
    s.height = 10, s.v_gap = -3;
    font(s);
    glob_fnt_ctrl.lmarg = 40;
    glob_fnt_ctrl.cpx = 300;
    // The next line is at 100 + height 10 - 3 = 107: a negative gap pulls lines closer together.
    glob_fnt_ctrl.cpy = 100;
    fnt_newline();
    EXPECT_EQ(glob_fnt_ctrl.cpx, 40);
    EXPECT_EQ(glob_fnt_ctrl.cpy, 107);
}

} // namespace
