// Each picture of a program's picture library taken out (from the library
// and from the folder) in turn, and the program's tour run on the demo disk:
// once a screen asks for the picture the run ends with the library's report
// naming it and exit code 1; a picture the tour never asks for leaves the
// tour's own end. Never a signal, a hang or a sanitizer report.
#include <gtest/gtest.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "clipfile.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One way of running a program over its pictures.
struct Tour {
    const char* name;
    const char* program;
    const char* library;
    std::vector<std::string> args;
    std::string script;            // a file of the source tree, or the lines themselves
    std::vector<const char*> only; // the pictures this tour is run without; empty: all
};

const std::vector<Tour>& tours() {
    static const std::vector<Tour> t = {
        {"pricing", "QUOVANTD.EXE", "quovantd.glb", {}, QUOVANTD_TOUR, {}},
        {"showroom", "VAKOGLIM.EXE", "vakoglim.glb", {"-c13"}, VAKOGLIM_TOUR, {}},
        {"intro",
         "VAKOGLIM.EXE",
         "vakoglim.glb",
         {"-n1", "-c0"},
         "wait 3000\nkey space\nwait 3000\nkey space\nkey space\nkey space\nkey esc\n",
         {"vakobg.ecp", "vakofin1.ecl", "corlfin1.ecl", "selvfin1.ecl"}},
        {"questionnaire",
         "VAKOGLIM.EXE",
         "vakoglim.glb",
         {"-n8", "-c0"},
         "wait 3000\nkey pgdn\nwait 3000\nkey pgdn\nkey pgdn\nkey esc\n",
         {"wheelbx.ecp"}},
    };
    return t;
}

struct Case {
    size_t tour;
    std::string picture;
};

std::vector<gfxtool::LibItem> library_items(const char* library) {
    auto file = gfxtool::read_file((fs::path(DEMO_DISK) / library).string());
    std::string error;
    auto items = file ? gfxtool::read_glib(*file, error) : std::nullopt;
    return items ? *items : std::vector<gfxtool::LibItem>{};
}

std::vector<Case> cases() {
    std::vector<Case> out;
    for (size_t t = 0; t < tours().size(); ++t) {
        const Tour& tour = tours()[t];
        if (!tour.only.empty()) {
            for (const char* p : tour.only) out.push_back({t, p});
            continue;
        }
        for (const auto& item : library_items(tour.library)) out.push_back({t, item.name});
    }
    return out;
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << tours()[c.tour].name << " without " << c.picture;
}

std::string case_name(const testing::TestParamInfo<Case>& info) {
    std::string n = std::string(tours()[info.param.tour].name) + "_" + info.param.picture;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

// A copy of the demo disk without one picture.
struct DiskWithout {
    fs::path dir;
    DiskWithout(const Tour& tour, const std::string& picture) {
        char tmpl[] = "/tmp/vako-nopic-XXXXXX";
        dir = mkdtemp(tmpl);
        for (const auto& e : fs::directory_iterator(DEMO_DISK)) {
            const std::string name = e.path().filename().string();
            if (e.is_regular_file() && strcasecmp(name.c_str(), picture.c_str()) != 0)
                fs::copy_file(e.path(), dir / name);
        }
        std::vector<gfxtool::LibItem> kept;
        for (auto& item : library_items(tour.library))
            if (strcasecmp(item.name.c_str(), picture.c_str()) != 0) kept.push_back(item);
        gfxtool::write_file((dir / tour.library).string(), gfxtool::make_glib(kept));
    }
    ~DiskWithout() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    DiskWithout(const DiskWithout&) = delete;
    DiskWithout& operator=(const DiskWithout&) = delete;
};

class MissingPicture : public testing::TestWithParam<Case> {};

TEST_P(MissingPicture, EndsWithTheLibraryReportOrLeavesTheTourAlone) {
    const Tour& tour = tours()[GetParam().tour];
    const std::string& picture = GetParam().picture;
    DiskWithout disk(tour, picture);
    const fs::path script = disk.dir / "script.vpc";
    // A key after the tour, for a report that comes up on its last screen.
    std::ofstream(script) << (fs::exists(tour.script) ? slurp(tour.script) : tour.script)
                          << "\nkey space\n";
    std::string cmd = "cd '" + disk.dir.string() +
                      "' && env VPC_HOST=headless VPC_ECHO=0 VPC_SCRIPT=script.vpc "
                      "VPC_END_US=3000000 VPC_SHOTS=. "
                      "VPC_RECORD=record.txt ./" +
                      tour.program;
    for (const std::string& a : tour.args) cmd += " '" + a + "'";
    cmd += " > out.txt 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
    const int code = WEXITSTATUS(status);
    const std::string out = slurp(disk.dir / "out.txt");
    const std::string record = slurp(disk.dir / "record.txt");
    EXPECT_EQ(out.find("runtime error"), std::string::npos) << out;
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
    const std::string report = "ZAQ Error (" + picture + "): Cannot read file";
    if (code == 1) {
        // The program's own spelling of the name: compared in any case, as DOS does.
        EXPECT_NE(lower(record).find(lower(report)), std::string::npos) << record;
    } else {
        // Not asked for on this tour: it ran to its end (the script used up,
        // or the hand-over after the last screen).
        EXPECT_TRUE(code == 86 || code == 0) << code << "\n" << record;
        EXPECT_EQ(record.find("ZAQ Error"), std::string::npos) << record;
    }
    if (!tour.only.empty()) {
        EXPECT_EQ(code, 1) << "the tour's own screen asks for it";
    }
}

// The questionnaire's wheel picture there but not loadable: the library's
// report and exit code 1, where the first page used to show a null picture.
TEST(WheelPicture, ThatDoesNotLoadEndsWithTheLibraryReport) {
    const struct {
        const char* what;
        bool short_library;
        const char* free_memory;
    } cases[] = {{"library one byte short", true, nullptr},
                 {"little memory", false, "20000"},
                 {"just too little memory", false, "38000"}};
    const Tour& tour = tours()[3];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DiskWithout disk(tour, "wheelbx.ecp");
        std::vector<gfxtool::LibItem> items;
        for (auto& item : library_items(tour.library))
            if (strcasecmp(item.name.c_str(), "wheelbx.ecp") != 0) items.push_back(item);
        for (auto& item : library_items(tour.library))
            if (strcasecmp(item.name.c_str(), "wheelbx.ecp") == 0) items.push_back(item);
        auto bytes = gfxtool::make_glib(items); // the wheel last
        if (c.short_library) bytes.pop_back();
        gfxtool::write_file((disk.dir / tour.library).string(), bytes);
        std::ofstream(disk.dir / "script.vpc") << "key space\n" << tour.script;
        std::string cmd = "cd '" + disk.dir.string() +
                          "' && env VPC_HOST=headless VPC_ECHO=0 VPC_SCRIPT=script.vpc "
                          "VPC_END_US=3000000 VPC_RECORD=record.txt ";
        if (c.free_memory) cmd += std::string("VPC_FREEMEM=") + c.free_memory + " ";
        cmd += "./VAKOGLIM.EXE -n8 -c0 > out.txt 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
        EXPECT_EQ(WEXITSTATUS(status), 1) << slurp(disk.dir / "out.txt");
        EXPECT_NE(slurp(disk.dir / "record.txt").find("ZAQ Error (wheelbx.ecp): Cannot read file"),
                  std::string::npos)
            << slurp(disk.dir / "record.txt");
        EXPECT_EQ(slurp(disk.dir / "out.txt").find("runtime error"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(DemoDisk, MissingPicture, testing::ValuesIn(cases()), case_name);

} // namespace
