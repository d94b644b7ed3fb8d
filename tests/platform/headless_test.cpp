// Whole runs of the test-screen program on the headless host.
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cstring>

#include "pc/host.h"
#include "pc/pc.h"
#include "pc/recorder.h"
#include "test_util.h"

// POSIX leaves the declaration of environ to the program. run() builds the child's environment
// from it.
extern char** environ;

using namespace vpc_test;

namespace {

// A decoded picture: rows from top to bottom, three bytes per pixel, no padding between rows.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::array<uint8_t, 3> at(int x, int y) const {
        // Widened before multiplying, so a large picture cannot overflow int. In a 640 wide
        // picture, pixel (20, 200) starts at (200 * 640 + 20) * 3 = 384060. Nothing checks the
        // bounds, so callers assert the size first.
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

std::optional<Image> load_png(const std::string& path) {
    png_image img{};
    // libpng's simplified interface requires a zeroed structure with the version filled in before
    // the first call.
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return std::nullopt;
    // Asking for RGB makes libpng expand palette images, so pictures stored in different forms can
    // be compared pixel by pixel. It must be set before PNG_IMAGE_SIZE, which depends on the
    // format.
    img.format = PNG_FORMAT_RGB;
    Image out;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.rgb.resize(PNG_IMAGE_SIZE(img));
    // A row stride of 0 means tightly packed rows, the layout that Image::at expects.
    if (!png_image_finish_read(&img, nullptr, out.rgb.data(), 0, nullptr)) return std::nullopt;
    return out;
}

// Runs the program with extra environment settings; its exit code.
int run(const std::string& program, const std::vector<std::string>& settings) {
    std::vector<std::string> env_store{"VPC_HOST=headless", "VPC_ECHO=0"};
    for (const std::string& s : settings) env_store.push_back(s);
    std::vector<char*> envp;
    // VPC_ settings of the test runner are dropped so that they cannot change the child's
    // behaviour; everything else is passed on.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VPC_", 4) != 0) envp.push_back(*e);
    // The pointers are taken only after env_store is complete, because a later push_back could
    // move the strings and leave them dangling.
    for (std::string& s : env_store) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string argv0 = program;
    char* argv[] = {argv0.data(), nullptr};
    pid_t pid;
    // posix_spawn returns an error number directly, with 0 for success.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, which no ordinary exit code from 0 to 255 can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

#ifdef VPC_TESTSCREEN

TEST(HeadlessRun, TestScreenMatchesTheGoldenScreenshot) {
    TempDir dir;
    // The child writes its screenshots into the temporary folder, where they are picked up below.
    ASSERT_EQ(run(VPC_TESTSCREEN, {"VPC_SHOTS=" + dir.path}), 0);
    auto shot = load_png(dir.file("testscreen.png"));
    auto golden = load_png(std::string(VPC_GOLDEN_DIR) + "/testscreen.png");
    ASSERT_TRUE(shot);
    ASSERT_TRUE(golden);
    ASSERT_EQ(shot->width, 640);
    ASSERT_EQ(shot->height, 480);
    // The sixteen bars in the default palette of mode 12h.
    static constexpr std::array<uint32_t, 16> palette{
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int c = 0; c < 16; ++c) {
        SCOPED_TRACE(c);
        // Each bar is 40 pixels wide (16 * 40 = 640) and is sampled in its middle, away from the
        // grid lines: bar 3 at x = 140.
        const auto p = shot->at(c * 40 + 20, 200);
        EXPECT_EQ(uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2],
                  palette[static_cast<size_t>(c)]);
    }
    EXPECT_EQ(shot->at(40, 200), (std::array<uint8_t, 3>{255, 255, 255})); // grid line
    EXPECT_TRUE(shot->rgb == golden->rgb) << "differs from tests/platform/golden/testscreen.png";
    auto text = load_png(dir.file("textscreen.png"));
    ASSERT_TRUE(text);
    // 80 columns of 9 pixels and 25 rows of 16 make 720 by 400.
    EXPECT_EQ(text->width, 720);
    EXPECT_EQ(text->height, 400);
}

TEST(HeadlessRun, UsedUpScriptEndsWithItsExitCodeAndRecords) {
    TempDir dir;
    write_file(dir.file("script.txt"), "shot first\nkey enter\n");
    const std::string record = dir.file("run.rec");
    ASSERT_EQ(run(VPC_TESTSCREEN, {"VPC_SHOTS=" + dir.path, "VPC_SCRIPT=" + dir.file("script.txt"),
                                   "VPC_RECORD=" + record}),
              pc::kScriptEndExit);
    EXPECT_TRUE(exists(dir.file("first.png")));
    auto final_shot = load_png(dir.file("final.png"));
    ASSERT_TRUE(final_shot);
    EXPECT_EQ(final_shot->width, 720); // it waits on the text screen
    const std::string rec = read_file(record);
    EXPECT_EQ(rec.rfind("run\t", 0), 0u) << rec;
    EXPECT_NE(rec.find("console\tVirtual PC text mode 03h, 80x25\\n\\n"), std::string::npos) << rec;
    EXPECT_NE(rec.find("\ninput\t2\t"), std::string::npos) << rec; // the key, line 2
    EXPECT_NE(rec.find("shot\t" + dir.file("final.png") + "\n"), std::string::npos) << rec;
    EXPECT_NE(rec.find("exit\t86\nend\n"), std::string::npos) << rec;
}

TEST(HeadlessRun, BadScriptIsReportedAndNothingRuns) {
    TempDir dir;
    write_file(dir.file("script.txt"), "key nosuchkey\n");
    // Exit code 2 sets a bad script apart from kScriptEndExit, and no final.png means the run
    // never reached its ending.
    EXPECT_EQ(
        run(VPC_TESTSCREEN, {"VPC_SHOTS=" + dir.path, "VPC_SCRIPT=" + dir.file("script.txt")}), 2);
    EXPECT_FALSE(exists(dir.file("final.png")));
}

#endif

TEST(HeadlessRun, RecordFieldsEscapeAndUnescape) {
    // Covers each character that is escaped. The backslash has to be among them, or a literal
    // backslash followed by n would read back as a line end.
    const std::string s = "a\tb\\c\r\nd";
    EXPECT_EQ(pc::record_escape(s), "a\\tb\\\\c\\r\\nd");
    EXPECT_EQ(pc::record_unescape(pc::record_escape(s)), s);
}

TEST(HeadlessRun, RecordFileHoldsEveryKindOfRecord) {
    TempDir dir;
    pc::Recorder rec;
    rec.program = "VAKO.EXE";
    rec.processes.push_back({false, "ZOOMRA.EXE", "/d/ZOOMRA.EXE", {"/abcd"}, 7});
    rec.processes.push_back({true, "VAKOGLIM.EXE", "", {"-n2", "a b"}, -1});
    rec.sound = {{100, 50}, {0, 10}};
    rec.printer = "line 1\n\f";
    rec.console = "Sorry.\tx\\";
    rec.inputs = {{3, 2500000}};
    rec.screenshots = {"shots/a.png"};
    rec.exits = {1};
    ASSERT_TRUE(pc::write_records(rec, dir.file("r.rec")));
    ASSERT_TRUE(pc::write_records(rec, dir.file("r.rec"))); // appended
    const std::string one = "run\tVAKO.EXE\n"
                            "spawn\tZOOMRA.EXE\t/d/ZOOMRA.EXE\t7\t/abcd\n"
                            "exec\tVAKOGLIM.EXE\t\t-1\t-n2\ta b\n"
                            "sound\t100\t50\n"
                            "sound\t0\t10\n"
                            "printer\tline 1\\n\f\n"
                            "console\tSorry.\\tx\\\\\n"
                            "input\t3\t2500000\n"
                            "shot\tshots/a.png\n"
                            "exit\t1\n"
                            "end\n";
    EXPECT_EQ(read_file(dir.file("r.rec")), one + one);
}

TEST(HeadlessRun, FinalScreenshotOnAnOrdinaryExitWhenAsked) {
    TempDir dir;
    pc::Config c;
    c.shot_at_exit = true;
    c.record = dir.file("r.rec");
    fresh_machine(c);
    // The records and the screenshot are complete by the time the exception reaches the test.
    EXPECT_THROW(pc::exit(5), pc::ProgramExit);
    EXPECT_TRUE(exists(dir.file("final.png")));
    EXPECT_NE(read_file(dir.file("r.rec")).find("exit\t5\nend\n"), std::string::npos);

    // Removed first, as otherwise the old picture would hide whether the second exit took one.
    std::filesystem::remove(dir.file("final.png"));
    fresh_machine(); // not asked: an ordinary exit takes no screenshot
    EXPECT_THROW(pc::exit(0), pc::ProgramExit);
    EXPECT_FALSE(exists(dir.file("final.png")));
}

TEST(HeadlessRun, TraceFileListsServiceCalls) {
    TempDir dir;
    pc::Config c;
    c.trace = dir.file("trace.txt");
    fresh_machine(c);
    pc::Regs r;
    r.ax = 0x0012;
    pc::int86(0x10, r);
    EXPECT_EQ(pc::spawn("NOSUCH.EXE", {}, true), -1);
    // Read while the machine is still up, so trace lines must reach the file without waiting for a
    // shutdown.
    const std::string t = read_file(c.trace);
    EXPECT_NE(t.find("int 10h ax=0012"), std::string::npos) << t;
    EXPECT_NE(t.find("spawn NOSUCH.EXE -> (not found)"), std::string::npos) << t;
}

// Screenshots keep every pixel and choose the smallest form: a 4-bit palette
// up to 16 colours, 8-bit up to 256, RGB beyond; odd widths pack the last
// nibble alone.
TEST(HeadlessRun, ScreenshotsArePaletteImagesThatKeepEveryPixel) {
    struct Case {
        int width, height, colours;
        int bit_depth, colour_type; // IHDR bytes 24 and 25
    };
    // The colour counts sit on both sides of each limit: 16 and 17, 256 and 257. Every picture has
    // at least as many pixels as colours, so the ordered first pass uses them all.
    const Case cases[] = {
        {640, 480, 2, 4, 3},   {641, 3, 16, 4, 3},  {7, 5, 17, 8, 3},
        {320, 200, 256, 8, 3}, {33, 17, 257, 8, 2}, {1, 1, 1, 4, 3},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colours);
        pc::Frame f;
        f.width = c.width;
        f.height = c.height;
        uint32_t seed = 99;
        for (int i = 0; i < c.width * c.height; ++i) {
            // A fixed seed gives the same picture on each run. The low bits of such a generator
            // repeat quickly, so the index is taken from the bits above the lowest eight.
            seed = seed * 1664525u + 1013904223u;
            // Each colour once in order, then at random.
            const uint32_t k = static_cast<uint32_t>(i < c.colours ? i : (seed >> 8) % c.colours);
            // The multiplier is odd, so different k give different 24-bit colours. Red is the low
            // byte: k = 1 gives red 7, green 3, blue 1.
            f.rgba.push_back(0xFF000000u | (k * 0x010307u & 0xFFFFFF) | (k & 1));
        }
        const std::string path = dir.file("shot.png");
        ASSERT_TRUE(pc::write_png(path, f));
        const std::string bytes = read_file(path);
        ASSERT_GT(bytes.size(), 26u);
        // The eight signature bytes, the chunk's length and type (4 + 4) and width and height (4 +
        // 4) come first, which puts the bit depth at offset 24.
        EXPECT_EQ(static_cast<uint8_t>(bytes[24]), c.bit_depth);
        EXPECT_EQ(static_cast<uint8_t>(bytes[25]), c.colour_type);
        auto img = load_png(path);
        ASSERT_TRUE(img);
        ASSERT_EQ(img->width, c.width);
        ASSERT_EQ(img->height, c.height);
        for (int i = 0; i < c.width * c.height; ++i) {
            const uint32_t p = f.rgba[static_cast<size_t>(i)];
            const auto got = img->at(i % c.width, i / c.width);
            ASSERT_EQ(got,
                      (std::array<uint8_t, 3>{static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8),
                                              static_cast<uint8_t>(p >> 16)}))
                << i;
        }
    }
    // The size promises 16 pixels but the buffer is empty; write_png has to refuse instead of
    // reading past its end.
    pc::Frame bad;
    bad.width = 4;
    bad.height = 4; // no pixels
    EXPECT_FALSE(pc::write_png(dir.file("bad.png"), bad));
}
