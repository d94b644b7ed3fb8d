// Context start, make switches, price texts, string lists and the error log.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "vdb_test_util.h"

using namespace vdbtest;
using namespace vdb;

namespace {

// The text is compared in full, padding included. Amounts below a thousand fill six characters and
// those from 1,000 to 999,999 fill seven, so 995 has three leading blanks and 1000 has two.
struct CommaCase {
    long value;
    const char* text;
};

class MakeCommaString : public ::testing::TestWithParam<CommaCase> {};

TEST_P(MakeCommaString, GivesThePriceText) {
    EXPECT_EQ(make_comma_string(GetParam().value), GetParam().text);
}

// A minus sign stands before the padding, not next to the digits: -1500 gives a minus, two blanks
// and 1,500. Three values give words instead of amounts: 0 is n/a, -1 is n/c and -2 is inc., so
// -500 is the small negative amount tested. From a million up there is no padding left and the
// text simply grows.
INSTANTIATE_TEST_SUITE_P(
    Amounts, MakeCommaString,
    ::testing::Values(CommaCase{995, "   995"}, CommaCase{1000, "  1,000"},
                      CommaCase{25995, " 25,995"}, CommaCase{123456, "123,456"},
                      CommaCase{5, "     5"}, CommaCase{100, "   100"}, CommaCase{10000, " 10,000"},
                      CommaCase{999999, "999,999"}, CommaCase{-1500, "-  1,500"},
                      CommaCase{-500, "-   500"}, CommaCase{-1, "   n/c"}, CommaCase{0, "   n/a"},
                      CommaCase{-2, "  inc."},
                      // amounts of a million and more keep all their digits
                      CommaCase{1000000, "1,000,000"}, CommaCase{1234567, "1,234,567"},
                      CommaCase{12345678, "12,345,678"}, CommaCase{1234567890, "1,234,567,890"},
                      CommaCase{-2500000, "-2,500,000"}));

// Entry 1 is never assigned, so the test relies on new_char_array leaving unused entries null. The
// second half passes a null list with a count of 5: the count must not lead to any entry being
// read.
TEST(StringList, KillCharArraySkipsNullEntriesAndClearsThePointer) {
    char** list = new_char_array(3);
    list[0] = new_c_string("one");
    list[2] = new_c_string("three");
    EXPECT_EQ(kill_char_array(&list, 3), nullptr);
    EXPECT_EQ(list, nullptr);
    char** none = nullptr;
    EXPECT_EQ(kill_char_array(&none, 5), nullptr);
    EXPECT_EQ(none, nullptr);
}

TEST(StringList, TrimsOnlyBlanks) {
    struct Case {
        const char* in;
        const char* trailing;
        const char* leading;
    };
    // A text of blanks alone must end up empty from either side, and an empty one must stay so.
    // The tabs show that other white space is kept.
    for (const Case& c : {Case{"  ab c  ", "  ab c", "ab c  "}, Case{"    ", "", ""},
                          Case{"", "", ""}, Case{"\tx\t", "\tx\t", "\tx\t"}}) {
        // Both functions edit the text in place, so each gets its own copy.
        char a[16], b[16];
        std::strcpy(a, c.in);
        std::strcpy(b, c.in);
        remove_trailing_spaces(a);
        remove_leading_spaces(b);
        EXPECT_STREQ(a, c.trailing) << c.in;
        EXPECT_STREQ(b, c.leading) << c.in;
    }
}

class ErrorLog : public VdbTest {};

// The standard 24-character form of a time, made independently of the log writer.
std::string standard_time(const pc::DateTime& t) {
    // The C calendar structure counts years from 1900 and months from 0, hence the two
    // subtractions; January 2026 becomes year 126, month 0.
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // strftime prints the weekday it is given and does not work it out from the date, so it has to
    // be copied as well.
    tm.tm_wday = t.weekday;
    char buf[64];
    // The %e pads a one-digit day with a blank, which keeps the result at 24 characters on every
    // day of the month.
    std::strftime(buf, sizeof buf, "%a %b %e %H:%M:%S %Y", &tm);
    return buf;
}

TEST_F(ErrorLog, EachEntryIsDateLineMessageLineAndEmptyLine) {
    db.build(fixtures() / "base");
    // The clock may tick while the entries are written. Taking the time on both sides lets the
    // logged date match either reading.
    const std::string before = standard_time(pc::now());
    file_append_error_msg("first \x82 message");
    file_append_error_msg("second");
    const std::string after = standard_time(pc::now());
    const std::string log = db.log();
    EXPECT_EQ(log_messages(log), (std::vector<std::string>{"first \x82 message", "second"}));
    // The heading takes 19 characters and the date 24, so the date starts at 19 and its line end
    // stands at 43.
    const std::string date = log.substr(19, 24);
    EXPECT_TRUE(date == before || date == after) << date;
    // Day, month, day of the month, time, year: "Mon Jan  2 15:04:05 2026".
    const std::string shape = "Aaa Aaa _9 99:99:99 9999";
    // The length is compared first because the loop indexes the date by the positions of the
    // shape. The loop ends at the first character that does not fit.
    bool shaped = date.size() == shape.size();
    for (size_t i = 0; shaped && i < shape.size(); ++i) {
        // The character tests of the C library take values of unsigned char; a negative char would
        // be undefined behaviour.
        const auto c = static_cast<unsigned char>(date[i]);
        switch (shape[i]) {
        case 'A':
            shaped = std::isupper(c);
            break;
        case 'a':
            shaped = std::islower(c);
            break;
        case '9':
            shaped = std::isdigit(c);
            break;
        case '_':
            shaped = c == ' ' || std::isdigit(c);
            break;
        default:
            shaped = date[i] == shape[i];
            break;
        }
    }
    EXPECT_TRUE(shaped) << date;
    EXPECT_EQ(log.substr(0, 19), "Date and time are: ");
    EXPECT_EQ(log.substr(43, 2), "\r\n");
}

TEST_F(ErrorLog, AppendsToAnExistingLog) {
    db.build(fixtures() / "base");
    {
        // The inner block closes the stream, so the old text is on disk before the append. Binary
        // mode keeps the line end as written.
        std::ofstream f(db.dir() / "ERRORS.LOG", std::ios::binary);
        f << "old\r\n";
    }
    file_append_error_msg("new");
    const std::string log = db.log();
    ASSERT_EQ(log.substr(0, 5), "old\r\n");
    // The old text is no valid entry and log_messages would fail on it, so its five characters are
    // cut off first.
    EXPECT_EQ(log_messages(log.substr(5)), std::vector<std::string>{"new"});
}

TEST_F(ErrorLog, AnUnwritableLogDropsTheEntryAndTheQueryGoesOn) {
    ASSERT_EQ(open_db(), 0);
    // A folder with the log's name makes opening the log as a file fail, whatever rights the test
    // runs with.
    fs::create_directory(db.dir() / "ERRORS.LOG");
    // Starting at -1 shows that the query itself stores the 0, even when it returns null.
    int n = -1;
    // the Gamma van has no packages: the build logs and still loads its prices
    EXPECT_EQ(get_option_pack_data(4, 0, 0, &n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(MSRP, 18000);
    EXPECT_TRUE(fs::is_directory(db.dir() / "ERRORS.LOG"));
    EXPECT_EQ(take(get_model_line_strs(), Num_Model_Lines).size(), 5u);
}

class Context : public VdbTest {};

// The counts are those of the base fixture with flag 0. Max_Spec_Lines in particular depends on
// the flag, as the Variant cases show.
TEST_F(Context, InitReadsCountsAndTables) {
    ASSERT_EQ(open_db(), 0);
    EXPECT_EQ(VDBGetVer(), 200);
    EXPECT_EQ(Num_Profile_Lines, 4);
    EXPECT_EQ(Max_Spec_Lines, 4);
    EXPECT_EQ(Num_Model_Lines, 5);
    EXPECT_EQ(Code_Base.read_only, 1);
    EXPECT_EQ(Code_Base.access_exclusive, 1);
    EXPECT_EQ(Foreign_Flag, 0);
    EXPECT_TRUE(Code_Base.tables.empty()) << "no table stays open between queries";
    EXPECT_FALSE(db.has_log());
}

TEST_F(Context, ConfigurationSwitchesMakes) {
    struct Case {
        const char* overlay;
        std::vector<bool> on;
        int foreign;
    };
    for (const Case& c :
         {Case{"base", {true, true, true}, 0}, Case{"selvane_off", {true, false, true}, 0},
          Case{"all_off", {false, false, false}, 1}}) {
        // Each case gets its own folder instead of the fixture's, so an overlay of one case cannot
        // reach the next.
        DbFolder folder;
        // The base is itself the fixture being built, so it is not also passed as an overlay.
        if (std::string(c.overlay) == "base")
            folder.build(fixtures() / "base");
        else
            folder.build(fixtures() / "base", {c.overlay});
        ASSERT_EQ(VDBInitVakoDb(0), 0);
        // A make keeps its position when another is off: with selvane_off, entry 1 of make_strs is
        // null and CORLASK stays at entry 2. The codes are padded with blanks to eight characters.
        const int flags[3] = {Vako_Flag, Selvane_Flag, Corlask_Flag};
        const char* codes[3] = {"VAKO    ", "SELVANE ", "CORLASK "};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(flags[i], c.on[i] ? 1 : 0) << c.overlay << " " << i;
            if (c.on[i])
                EXPECT_STREQ(make_strs[i], codes[i]) << c.overlay;
            else
                EXPECT_EQ(make_strs[i], nullptr) << c.overlay;
        }
        EXPECT_EQ(Foreign_Flag, c.foreign) << c.overlay;
        // The context is closed while its folder still exists. TearDown closes it once more, so a
        // second call has to be harmless.
        VDBDeInitVakoDb();
    }
}

// What the queries over every table but the option tables give, as texts.
std::vector<std::string> other_tables_read() {
    std::vector<std::string> out;
    auto add = [&out](const std::vector<std::string>& v) {
        out.insert(out.end(), v.begin(), v.end());
    };
    add(take(get_model_line_strs(), Num_Model_Lines));
    add(take(get_profile_labels(), Num_Profile_Lines));
    add(take(get_profile_data(0), Num_Profile_Lines));
    int n = 0;
    // The query stores the count in n, so it runs in a statement of its own. Nested in the call to
    // take, n could be read before it was set, as C++ leaves the order of arguments open.
    char** models = get_model_strs(0, 0, &n);
    add(take(models, n));
    for (const feature_record& f : VDBGetFeatures(0, 0, 0)) out.push_back(f.feat_text);
    add(take(get_specification_data(0, 0, 0), Max_Spec_Lines));
    out.push_back(std::to_string(get_num_model_line_records()));
    out.push_back(std::to_string(get_num_records("MODEL.DBF")));
    return out;
}

// Counts the reports in the captured console text by their "File Name:" label, searching on from
// one character past the last match.
size_t kit_reports(const std::string& console) {
    size_t reports = 0;
    for (size_t at = console.find("File Name:"); at != std::string::npos;
         at = console.find("File Name:", at + 1))
        ++reports;
    return reports;
}

// A table that cannot be read, whichever of its files fails: the kit reports
// it once; every query that needs it yields nothing, again without a report,
// while the queries of the other tables read after it as they did before.
TEST_F(Context, AnUnreadableTableIsReportedOnceAndTheOtherTablesStillRead) {
    const struct {
        const char* file; // removed, or failed by the disk
        bool disk_fault;
        const char* reported;
    } cases[] = {{"OPTION.DBF", false, "File Name: OPTION.DBF"},
                 {"OPTION.CDX", false, "File Name: OPTION.CDX"},
                 {"OPTION.FPT", true, "File Name: OPTION.FPT"},
                 {"option.dbf", true, "File Name: OPTION.DBF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The tables are built anew for each case, which brings back a file that the case before
        // removed.
        ASSERT_EQ(open_db(), 0);
        const std::vector<std::string> before = other_tables_read();
        // Guards the comparisons below: two empty lists would be equal too and prove nothing.
        ASSERT_GT(before.size(), 10u);
        // The failure is set up only after the context is open and the reference texts are read,
        // so it first shows in a query.
        if (c.disk_fault)
            pc::machine().config.fault = std::string("disk:") + c.file;
        else
            fs::remove(db.dir() / c.file);
        // One report is expected. The spare keys let a repeated report get past its wait and show
        // up in the count.
        press_keys(3);
        ::testing::internal::CaptureStdout();
        int n = -1;
        EXPECT_EQ(get_option_pack_data(0, 0, 0, &n), nullptr);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(other_tables_read(), before);
        // The second round checks that the failure is remembered: the result is again null and 0,
        // but the number of reports stays at one.
        EXPECT_EQ(get_option_pack_data(0, 0, 0, &n), nullptr);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(other_tables_read(), before);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(kit_reports(out), 1u) << out;
        EXPECT_NE(out.find(c.reported), std::string::npos) << out;
        EXPECT_FALSE(db.has_log()) << "the kit's report is not a data error";
        pc::machine().config.fault.clear();
        VDBDeInitVakoDb();
    }
}

// A new context forgets the tables an earlier one could not read.
TEST_F(Context, ANewContextTriesAnUnreadableTableAgain) {
    ASSERT_EQ(open_db(), 0);
    pc::machine().config.fault = "disk:OPTION.DBF";
    press_keys(1);
    ::testing::internal::CaptureStdout();
    int n = -1;
    EXPECT_EQ(get_option_pack_data(0, 0, 0, &n), nullptr);
    EXPECT_EQ(kit_reports(::testing::internal::GetCapturedStdout()), 1u);
    pc::machine().config.fault.clear();
    VDBDeInitVakoDb();
    // Opens the context directly instead of through open_db, which would rebuild the tables and
    // restart the machine. The fault is gone by now, but only a new context looks at the table
    // again.
    ASSERT_EQ(VDBInitVakoDb(0), 0);
    EXPECT_NE(get_option_pack_data(0, 0, 0, &n), nullptr);
    EXPECT_EQ(n, 3);
}

// Both builds from one table: the picture program's init always runs as with
// a nonzero flag, and its picture-name list can read the showroom field.
struct VariantCase {
    VdbVariant variant;
    int flag;
    int max_spec_lines;
    bool styles_built;
    const char* clip_one; // get_model_line_clip_strs(1) of line 0
    // 1 if the second init prints a report at all, 0 if not; the number of reports is not checked.
    int reports_without_colorm;
};

class Variant : public VdbTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(Variant, InitAndPictureNames) {
    const VariantCase& c = GetParam();
    db.build(fixtures() / "base");
    // The variant has to be chosen before the init, which reads it to decide what to load.
    VDBSetVariant(c.variant);
    ASSERT_EQ(VDBInitVakoDb(c.flag), 0);
    EXPECT_EQ(Max_Spec_Lines, c.max_spec_lines);
    EXPECT_EQ(Num_Profile_Lines, 4);
    EXPECT_EQ(Num_Model_Lines, 5);
    EXPECT_EQ(!Glob_Model_Style_Table.empty(), c.styles_built);
    EXPECT_EQ(take(get_model_line_clip_strs(0), Num_Model_Lines).front(), "ALPH");
    EXPECT_EQ(take(get_model_line_clip_strs(1), Num_Model_Lines).front(), c.clip_one);
    EXPECT_EQ(take(get_profile_data(0), Num_Profile_Lines).front(), "$15,995");
    VDBDeInitVakoDb();
    EXPECT_EQ(Glob_Mod_Line_Table, nullptr);

    // the probe table of the init: COLORM with a nonzero flag, SPEC without
    db.remove_table("COLORM");
    press_keys(2);
    ::testing::internal::CaptureStdout();
    // The result is left unchecked, since only the console output tells which table was probed.
    VDBInitVakoDb(c.flag);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("File Name:") != std::string::npos ? 1 : 0, c.reports_without_colorm) << out;
}

// Only pricing with flag 0 loads specification lines and styles, and only it does without COLORM.
// The picture rows give the same results for both flags.
INSTANTIATE_TEST_SUITE_P(
    Builds, Variant,
    ::testing::Values(VariantCase{VdbVariant::pricing, 0, 4, true, "ALPH", 0},
                      VariantCase{VdbVariant::pricing, 1, 0, false, "ALPH", 1},
                      VariantCase{VdbVariant::picture, 0, 0, false, "SALPH", 1},
                      VariantCase{VdbVariant::picture, 1, 0, false, "SALPH", 1}));

TEST_F(Context, ExitFunctionLogsAndEndsWithCodeOne) {
    ASSERT_EQ(open_db(), 0);
    // The machine is booted with exit_throws, so the exit arrives here as an exception instead of
    // ending the test program.
    try {
        dbu_exit_func("fatal data error");
        FAIL() << "no exit";
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_EQ(log_messages(db.log()), std::vector<std::string>{"fatal data error"});
}

} // namespace
