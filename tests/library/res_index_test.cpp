// The resource text file: the node index, lookups and line reading.
#include <gtest/gtest.h>

#include "memfile.h"
#include "res_support.h"

namespace {

using textsup::res_text;
using Lines = std::vector<std::string>;

// Writes small resource files into a temporary folder and checks how their nodes are indexed,
// found and read line by line. A '*' in the first column starts a node, and the lines up to the
// next such header belong to it. find_node moves one shared read position to the node's first line
// and node_get_next_line advances it, so a lookup must come before the reads and a second lookup
// loses the place. lines_of does both steps, and the fixture closes the resource file before and
// after a test.
class ResIndex : public textsup::ResTest {};

TEST_F(ResIndex, NodesAreFoundByNameInAnyCase) {
    open_res({"lines before any node", "*Zeta", "z1", "*alpha", "a1", "a2", "*Mid", "m1"});
    const struct {
        const char* name;
        Lines lines;
    } cases[] = {
        {"alpha", {"a1", "a2"}},
        {"ALPHA", {"a1", "a2"}},
        {"zeta", {"z1"}},
        {"mId", {"m1"}},
        {"Mi", {}},
        {"Midd", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines_of(c.name), c.lines);
    }
    // lines_of returns an empty list both for a missing node and for one without lines, so the
    // result of find_node is checked on its own.
    EXPECT_EQ(find_node("alpha"), 1);
    EXPECT_EQ(find_node("nothing"), 0);
}

TEST_F(ResIndex, IndexIsSortedByName) {
    open_res({"*c", "*B", "*a", "*D"});
    // The list holds offsets into the loaded file, ordered without regard to case: a plain byte
    // order would put *B and *D before *a. The string comparisons also rely on each header being
    // zero-terminated in memory.
    const auto& list = res_node_list();
    ASSERT_EQ(list.size(), 4u);
    const char* t = reinterpret_cast<const char*>(MemFile->data);
    EXPECT_STREQ(t + list[0], "*a");
    EXPECT_STREQ(t + list[1], "*B");
    EXPECT_STREQ(t + list[2], "*c");
    EXPECT_STREQ(t + list[3], "*D");
}

TEST_F(ResIndex, NodesWithoutLines) {
    open_res({"*First", "*Second", "text", "*Last"});
    EXPECT_EQ(find_node("First"), 1);
    EXPECT_EQ(node_get_pos(), kNoLine);
    EXPECT_TRUE(lines_of("First").empty());
    EXPECT_TRUE(lines_of("Last").empty());
    EXPECT_EQ(lines_of("Second"), Lines{"text"});
    fnt_disp_ch_func = textsup::recording_renderer;
    vmode_tell(3);
    // do_node returns 1 for a node that exists but has nothing to draw, and 0 only when the name
    // is not found.
    EXPECT_EQ(do_node("First"), 1);
    EXPECT_EQ(do_node("Last"), 1);
    EXPECT_EQ(do_node("Missing"), 0);
    EXPECT_TRUE(textsup::draws().empty());
}

TEST_F(ResIndex, StarInsideALineIsText) {
    open_res({"*Node", "a *Other", " *Indented", "*Other"});
    EXPECT_EQ(lines_of("Node"), (Lines{"a *Other", " *Indented"}));
    EXPECT_EQ(find_node("Indented"), 0);
}

TEST_F(ResIndex, EmptyAndCommentLinesAreReturnedAsTheyStand) {
    // The final empty string is a real line and must come back; the CR LF that ends it must not
    // produce one more.
    open_res({"*N", "", "# a comment", ".XPOS 3", ""});
    EXPECT_EQ(lines_of("N"), (Lines{"", "# a comment", ".XPOS 3", ""}));
}

TEST_F(ResIndex, LinesAreCutToTheBuffer) {
    const std::string long_line(600, 'x');
    open_res({"*N", long_line, "next"});
    ASSERT_EQ(find_node("N"), 1);
    // The size passed leaves out the terminating zero, so a limit of 5 needs 6 bytes. The rest of
    // a cut line is skipped, which is why the second read gives "next" and not more x's.
    char small[6];
    ASSERT_EQ(node_get_next_line(small, 5), 1);
    EXPECT_STREQ(small, "xxxxx");
    ASSERT_EQ(node_get_next_line(small, 5), 1);
    EXPECT_STREQ(small, "next");
    EXPECT_EQ(node_get_next_line(small, 5), 0);
    std::string line;
    ASSERT_EQ(find_node("N"), 1);
    ASSERT_EQ(node_get_next_line(line), 1);
    EXPECT_EQ(line, std::string(511, 'x'));
}

TEST_F(ResIndex, PositionCanBeSavedAndRestored) {
    open_res({"*A", "a1", "a2", "*B", "b1"});
    ASSERT_EQ(find_node("A"), 1);
    std::string line;
    node_get_next_line(line);
    // The saved position lies after a1. Reading node B moves the shared position, and restoring it
    // makes a2 the next line.
    const unsigned int pos = node_get_pos();
    EXPECT_EQ(lines_of("B"), Lines{"b1"});
    node_set_pos(pos);
    ASSERT_EQ(node_get_next_line(line), 1);
    EXPECT_EQ(line, "a2");
}

TEST_F(ResIndex, NoNodesAndClosedFilesFindNothing) {
    open_res({"just text", "no headers"});
    EXPECT_TRUE(res_node_list().empty());
    EXPECT_EQ(find_node("just text"), 0);
    open_res({"*A", "a"});
    EXPECT_EQ(find_node("A"), 1);
    // After closing, lookups and reads return 0 instead of touching the released file.
    res_close();
    EXPECT_EQ(MemFile, nullptr);
    EXPECT_EQ(find_node("A"), 0);
    EXPECT_EQ(do_node("A"), 0);
    std::string line;
    EXPECT_EQ(node_get_next_line(line), 0);
}

TEST_F(ResIndex, ReopenReplacesTheFile) {
    open_res({"*A", "one"}, "ONE.RES");
    open_res({"*B", "two"}, "TWO.RES");
    EXPECT_EQ(find_node("A"), 0);
    EXPECT_EQ(lines_of("B"), Lines{"two"});
}

TEST_F(ResIndex, NodeLimitOfEachBuild) {
    const struct {
        LibVariant variant;
        int limit;
    } builds[] = {{LibVariant::pricing, MAXNODES}, {LibVariant::picture, MAXNODES_PICTURE}};
    for (const auto& b : builds) {
        SCOPED_TRACE(b.limit);
        lib_set_variant(b.variant);
        EXPECT_EQ(res_max_nodes(), b.limit);
        Lines lines;
        for (int i = 0; i < b.limit; ++i) lines.push_back("*N" + std::to_string(i));
        open_res(lines);
        EXPECT_EQ(res_node_list().size(), static_cast<size_t>(b.limit));
        // The last name added must still be found when the index is exactly full; one header more
        // ends the program.
        EXPECT_EQ(find_node(std::string("N").append(std::to_string(b.limit - 1)).c_str()), 1);
        lines.push_back("*ONEMORE");
        write("MORE.RES", res_text(lines));
        // The message about too many nodes waits for a key, so keys are queued before the call.
        keys();
        EXPECT_EQ(exit_code_of([] { res_open("MORE.RES"); }), 1);
        EXPECT_NE(console().find("Too many nodes!  Change MAXNODES in resfile.\nRun res_cnt.exe "
                                 "to find out how many you have.\n\n"),
                  std::string::npos);
        EXPECT_LE(res_node_list().size(), static_cast<size_t>(b.limit));
    }
}

TEST_F(ResIndex, SearchStringJoinsLinesWithPadding) {
    open_res({"*J", "One.", "two", "three ", "four!", "", "end"});
    // The old content shows that the result is replaced, not appended to, and a missing node
    // leaves it empty.
    std::string joined = "old";
    EXPECT_EQ(res_srch_str("j", joined), 1);
    // "One." and "four!" get two spaces and "two" gets one; "three " already ends in a space and
    // stays as it is, and the empty line adds nothing.
    EXPECT_EQ(joined, "One.  two three four!  end ");
    EXPECT_EQ(res_srch_str("none", joined), 0);
    EXPECT_EQ(joined, "");
    const struct {
        const char* in;
        const char* out;
    } pads[] = {{"", ""},       {"a ", "a "},   {"a\t", "a\t"}, {"a.", "a.  "},
                {"a;", "a;  "}, {"a?", "a?  "}, {"a!", "a!  "}, {"a,", "a, "}};
    for (const auto& p : pads) {
        std::string s = p.in;
        EXPECT_EQ(last_pad(s), 0);
        EXPECT_EQ(s, p.out);
    }
}

TEST_F(ResIndex, FixtureFileIndexes) {
    copy_fixture("TEXT.RES");
    ASSERT_EQ(res_open("TEXT.RES"), 0);
    EXPECT_EQ(find_node("Greeting"), 1);
    EXPECT_EQ(find_node("NoSuchNode"), 0);
}

} // namespace
