// The printed pricing report, section by section, on a small fixture database:
// the printer stream is compared byte for byte with golden files, and the
// formatter of the data file's summary lines and the character wrap by tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "egacrit.h"
#include "model.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "print.h"
#include "quoved.h"
#include "resfile.h"
#include "vdb.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The summary's wording as a resource node (CR LF lines).
const char* const kPrompts[] = {
    "*PrintPromts",
    "  PRICE SUMMARY: %s",
    "  Suggested retail prices.",
    "  Base price (MSRP) ........ $%s",
    "  Package %s ............... $%s",
    "  Individual options ....... $%s",
    "  Additional charges ....... $%s",
    "  Sales tax rate ........... %.2f percent",
    "  Sales tax ................ $%s",
    "  Down payment ............. $%s",
    "  --------------------------------",
    "  Total amount ............. $%s",
    "  Lease term ............... %d months",
    "  Monthly lease payment .... $%s",
    "  Loan term ................ %d months",
    "  Monthly loan payment ..... $%s",
};

// A folder with the fixture tables and a resource file, the working
// directory of a fresh machine whose printer writes PRN.TXT there.
class ReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/report_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        old_ = fs::current_path();
        for (const auto& e : fs::directory_iterator(fs::path(REPORT_FIXTURE))) {
            const std::string cmd = std::string("\"") + DBFMAKE_PATH + "\" \"" + e.path().string() +
                                    "\" \"" + dir_.string() + "\" > /dev/null";
            ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        }
        fs::current_path(dir_);
    }
    void TearDown() override {
        res_close();
        kill_char_array(&model_line_names, num_modline);
        VDBDeInitVakoDb();
        std::error_code ec;
        fs::current_path(old_, ec);
        fs::remove_all(dir_, ec);
    }

    void write_res(bool with_prompts) {
        std::ofstream f(dir_ / "quovantd.res", std::ios::binary);
        f << "*Other node\r\nText\r\n";
        if (with_prompts)
            for (const char* l : kPrompts) f << l << "\r\n";
    }

    // Boots the machine, opens the database and the resource file and
    // chooses the vehicle `line_name`, model `model_index`.
    void start(const std::string& line_name, int model_index, bool with_prompts = true) {
        write_res(with_prompts);
        pc::Config c;
        c.exit_throws = true;
        c.echo_console = false;
        c.script_text = "wait 600000\n";
        pc::boot(c);
        VDBSetVariant(VdbVariant::pricing);
        ASSERT_EQ(VDBInitVakoDb(0), 0);
        ASSERT_EQ(res_open("quovantd.res"), 0);
        num_modline = get_num_model_line_records();
        model_line_names = get_model_line_strs();
        ASSERT_NE(model_line_names, nullptr);
        MODEL_LINE = -1;
        for (int i = 0; i < num_modline; ++i)
            if (line_name == model_line_names[i]) MODEL_LINE = i;
        ASSERT_GE(MODEL_LINE, 0) << line_name;
        get_model_text();
        MODEL = model_index;
        package_update();
        set_price_defaults(glob_info);
        std::snprintf(glob_info.msrp_text, sizeof glob_info.msrp_text, "15,995");
        glob_info.msrp = 15995;
        glob_info.addl_charges = 1250;
        glob_info.sales_tax = 1012.5;
        glob_info.total = 18257.5;
        glob_info.lease_payment = 289;
        glob_info.loan_payment = 454.35;
    }

    std::string print_with(std::initializer_list<int> flags) {
        int i = 0;
        for (int f : flags) print_flags[i++] = f;
        EXPECT_TRUE(report_open());
        all_print();
        report_close();
        return slurp(dir_ / "PRN.TXT");
    }

    // Compares with a golden file; with UPDATE_GOLDEN set, rewrites it.
    void expect_golden(const std::string& got, const char* name) {
        const fs::path golden = fs::path(REPORT_GOLDEN) / name;
        if (std::getenv("UPDATE_GOLDEN") != nullptr) {
            std::ofstream(golden, std::ios::binary) << got;
            return;
        }
        const std::string want = slurp(golden);
        if (got != want) {
            const fs::path out = fs::path(::testing::TempDir()) / name;
            std::ofstream(out, std::ios::binary) << got;
            ADD_FAILURE() << "printer stream differs from " << golden << "; written to " << out;
        }
    }

    fs::path dir_, old_;
};

TEST_F(ReportTest, EverySectionOfAModelWithPackages) {
    start("Vako Alpha", 0);
    ASSERT_FALSE(HasFatalFailure());
    CURRENT_PEP = OLD_PEP = 1; // 950 less 300
    std::snprintf(glob_info.package_name, sizeof glob_info.package_name, "222A");
    glob_info.package_price = 650;
    expect_golden(print_with({1, 1, 1, 1}), "report_all_sections.txt");
}

// Marks, price words and the committed total of the individual options: the
// selections go through the option rules as the screen makes them.
TEST_F(ReportTest, OptionsWithSelectedItems) {
    start("Vako Alpha", 0);
    ASSERT_FALSE(HasFatalFailure());
    CURRENT_PEP = 0;
    const int n = get_num_variable_list(0);
    char** texts = get_variable_list(0);
    const auto item = [&](const char* text) {
        for (int i = 0; i < n; ++i)
            if (std::string(texts[i]) == text) return i;
        ADD_FAILURE() << text;
        return 0;
    };
    handle_option_menu_interaction(0, item("3.0L engine"));    // 895, raises the cassette by 150
    handle_option_menu_interaction(0, item("Moonroof"));       // 595, offers its two added items
    handle_option_menu_interaction(0, item("Wind deflector")); // added item, lowers the seat by 40
    handle_option_menu_interaction(0, item("Manual gearbox")); // no charge
    glob_info.options_total = 895 + 595 + 60;
    expect_golden(print_with({0, 0, 0, 1}), "report_options_selected.txt");
}

// Savings that take the whole price print a net price of "n/c", as the
// summary and the packages screen write it.
TEST_F(ReportTest, PackageWhoseSavingsEqualItsPrice) {
    start("Vako Alpha", 0);
    ASSERT_FALSE(HasFatalFailure());
    CURRENT_PEP = 2;
    const std::string got = print_with({0, 0, 0, 1});
    EXPECT_NE(got.find("\n\n Retail Price: $1,200       \n\n Discount: $1,200       \n\n Net "
                       "Price: $    n/c    "),
              std::string::npos)
        << got;
}

TEST_F(ReportTest, ModelWithoutPackagesPrintsAnEmptyPackageName) {
    start("Vako Alphabet", 0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(num_pep, 0);
    expect_golden(print_with({0, 0, 0, 1}), "report_no_packages.txt");
}

// Without the summary's wording the summary is left out and every other
// chosen section still reaches the printer.
TEST_F(ReportTest, MissingPromptsSkipOnlyTheSummary) {
    start("Vako Alpha", 0, false);
    ASSERT_FALSE(HasFatalFailure());
    const std::string got = print_with({1, 1, 0, 0});
    EXPECT_EQ(got.find("PRICE SUMMARY"), std::string::npos);
    EXPECT_EQ(got.rfind("\n-----", 0), 0u) << got.substr(0, 40); // the profile comes first
    EXPECT_NE(got.find("SPECIFICATIONS"), std::string::npos);
}

// A section of more than 50 counted lines: the 51st ends the page with a form
// feed and a newline, the count starts again and the section still ends with
// its own form feed.
TEST_F(ReportTest, FiftyOneCountedLinesEndThePage) {
    start("Vako Alpha", 1);
    ASSERT_FALSE(HasFatalFailure());
    expect_golden(print_with({0, 0, 1, 0}), "report_features_page_break.txt");
}

// The page count: 16 for the summary (its rule line counts 2), then the
// profile continues the page; each later section starts its count at 0.
TEST_F(ReportTest, SummaryCountsSixteenLinesAndSectionsRestartTheCount) {
    start("Vako Alpha", 0);
    ASSERT_FALSE(HasFatalFailure());
    print_flags[0] = 1;
    ASSERT_TRUE(report_open());
    summary_print();
    EXPECT_EQ(print_line_count, 16);
    specs_print();
    const int after_specs = print_line_count;
    specs_print();
    EXPECT_EQ(print_line_count, after_specs);
    report_close();
}

// A closed printer takes nothing: a visit that never pressed OK appends nothing.
TEST_F(ReportTest, NothingIsWrittenWhileThePrinterIsClosed) {
    start("Vako Alpha", 0);
    ASSERT_FALSE(HasFatalFailure());
    std::ofstream(dir_ / "PRN.TXT", std::ios::binary) << "earlier report\f";
    for (int& f : print_flags) f = 1;
    all_print();
    EXPECT_EQ(slurp(dir_ / "PRN.TXT"), "earlier report\f");
    EXPECT_TRUE(report_open());
    summary_print();
    report_close();
    const std::string got = slurp(dir_ / "PRN.TXT");
    EXPECT_EQ(got.rfind("earlier report\f\n\n  PRICE SUMMARY: Vako Alpha, Alpha Sedan", 0), 0u)
        << got;
}

namespace {

int g_boxes = 0;
int g_answer = 0; // 1 retry (the printer is then ready), else a stop as the box's Esc

int box_handler(uint16_t, uint16_t, uint16_t, uint16_t) {
    ++g_boxes;
    if (g_answer == 1) {
        pc::machine().config.fault.clear();
        return 1;
    }
    printer_error_flag = 1;
    return 0;
}

} // namespace

// A printer fault during the report: a retry prints the whole report; a stop
// ends it at that write, and the run is not reported as printed.
TEST_F(ReportTest, PrinterFaultRetriesOrStopsTheWholeRun) {
    start("Vako Alpha", 0);
    ASSERT_FALSE(HasFatalFailure());
    for (int& f : print_flags) f = 1;
    ASSERT_TRUE(report_open());
    all_print();
    ASSERT_TRUE(report_close());
    const std::string full = slurp(dir_ / "PRN.TXT");
    for (const int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        fs::remove(dir_ / "PRN.TXT");
        pc::machine().config.fault = "printer";
        pc::set_int24(&box_handler);
        g_boxes = 0;
        g_answer = answer;
        ASSERT_TRUE(report_open());
        all_print();
        EXPECT_EQ(report_close(), answer == 1);
        EXPECT_EQ(g_boxes, 1);
        EXPECT_EQ(slurp(dir_ / "PRN.TXT"), answer == 1 ? full : "");
    }
    pc::set_int24(nullptr);
}

// ---- the summary's checked formatter ----

struct FormatCase {
    const char* fmt;
    std::vector<report::arg> args;
    const char* want;
};

TEST(ReportFormat, OnlyTheExpectedConversionsAreFormatted) {
    const std::vector<FormatCase> cases = {
        {"Base $%s", {std::string_view("15,995")}, "Base $15,995"},
        {"%-10s|", {std::string_view("abc")}, "abc       |"},
        {"Package %s at $%s",
         {std::string_view("221A"), std::string_view("650")},
         "Package 221A at $650"},
        {"Rate %.2f%%", {6.0}, "Rate 6.00%"},
        {"Rate %5.1lf", {6.25}, "Rate   6.2"},
        {"%d months", {48}, "48 months"},
        {"100%% sure, %s", {std::string_view("x")}, "100% sure, x"},
        {"plain text", {}, "plain text"},
        // Anything else is printed as it stands.
        {"Base $%d", {std::string_view("15,995")}, "Base $%d"},
        {"Rate %s", {6.0}, "Rate %s"},
        {"%s and %s", {std::string_view("one")}, "%s and %s"},
        {"no conversion", {std::string_view("x")}, "no conversion"},
        {"%n%s", {std::string_view("x")}, "%n%s"},
        {"%*s", {std::string_view("x")}, "%*s"},
        {"%1000s", {std::string_view("x")}, "%1000s"},
        {"%.5000f", {1.0}, "%.5000f"},
        {"%ld months", {48}, "%ld months"},
        {"%p", {48}, "%p"},
        {"trailing %", {}, "trailing %"},
        {"text %s", {}, "text %s"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(report::checked_format(c.fmt, c.args), c.want) << c.fmt;
}

struct WrapCase {
    const char* text;
    int left, right;
    const char* prefix;
    bool slash;
    std::vector<std::string> want;
};

TEST(ReportFormat, CharacterWrap) {
    const std::vector<WrapCase> cases = {
        {"", 25, 95, "", false, {""}},
        {"one two", 2, 22, "", false, {"one two"}},
        // The last word counts one more than its length.
        {"abcd efgh", 1, 9, "", false, {"abcd ", "efgh"}},
        {"abcd efg", 1, 9, "", false, {"abcd efg"}},
        // A word longer than the line stands alone on it.
        {"a verylongword b", 1, 5, "", false, {"a ", "verylongword ", "b"}},
        {"aa bb cc", 2, 6, "    ", false, {"aa ", "    bb ", "    cc"}},
        // Labels break after a slash too; the slash stays with its word.
        {"Power mirrors/windows controls", 2, 22, "", true, {"Power mirrors/", "windows controls"}},
        {"Power mirrors/windows", 2, 22, "", false, {"Power ", "mirrors/windows"}},
        {"tab\tseparated", 1, 5, "", false, {"tab\t", "separated"}},
    };
    for (const WrapCase& c : cases)
        EXPECT_EQ(report::char_wrap(c.text, c.left, c.right, c.prefix, c.slash), c.want) << c.text;
    EXPECT_EQ(report::char_wrap("a b c d e f", 1, 2, "", false, 3).size(), 3u);
}

struct LeaderCase {
    const char* line;
    std::size_t column;
    const char* want;
};

// A summary line's dot leader is fitted so that its amount starts in the
// given column: lengthened, shortened down to three dots, or left alone.
TEST(ReportFormat, DotLeaderFittedToTheAmountColumn) {
    const std::size_t none = std::string::npos;
    EXPECT_EQ(report::leader_column("  Base price ....... $15,995"), 21u);
    EXPECT_EQ(report::leader_column("  Sales tax ...... 6.00 percent"), 19u);
    EXPECT_EQ(report::leader_column("  Rule -----------"), none);
    const std::vector<LeaderCase> cases = {
        {"  Package 221A ............... $780", 29, "  Package 221A ............. $780"},
        {"  Package 221A ............... $780", 31, "  Package 221A ............... $780"},
        {"  Package A ........ $780", 25, "  Package A ............ $780"},
        {"  Package 221A-LONG-CODE ..... $780", 20, "  Package 221A-LONG-CODE ... $780"},
        {"  Package ....$780", 12, "  Package ...$780"},
        {"  Package 221A $780", 10, "  Package 221A $780"},
        {"  Package 221A ..... $780", none, "  Package 221A ..... $780"},
    };
    for (const LeaderCase& c : cases)
        EXPECT_EQ(report::align_leader(c.line, c.column), c.want) << c.line;
}

TEST(ReportFormat, LabelColumnAndMoney) {
    EXPECT_EQ(report::label_column("Body style"), "Body style:             ");
    EXPECT_EQ(report::label_column("A profile label of thirty chs"), "A profile label of thirt");
    EXPECT_EQ(report::label_column(""), ":                       ");
    EXPECT_EQ(report::money_text(15995, 7), "15,995  ");
    EXPECT_EQ(report::money_text(300, 6), "300   ");
    EXPECT_EQ(report::money_text(1234567, 7), "1,234,567");
}

} // namespace
