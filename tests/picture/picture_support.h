// Test support: databases of n model lines written by dbfmake, a folder with
// the test disk for a run, and whole runs of VAKOGLIM headless with a key
// script, its record file and screenshots.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pictest {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, just as an empty file does; use
// has_errors_log() where that difference matters.
inline std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Replaces whatever the file held before, so a second run in the same folder starts from its own
// script.
inline void spit(const fs::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
}

// The paint value of entry i (channel k) of colour c of model line `line`.
inline int paint_value(int line, int c, int i, int k) {
    return (line * 7 + c * 11 + i * (k + 1) + k * 17) % 64;
}

inline std::string stem_of(int line) {
    char s[16];
    std::snprintf(s, sizeof s, "L%02d", line % 27);
    return s;
}

// What a test database holds.
struct db_shape {
    int lines = 27;
    std::vector<int> colours;          // colours per line (default 2)
    int profile_labels = 9;            // MODLILAB rows
    std::vector<std::string> profile7; // field 7 per line (default "Engine text")
    // The default of -1 matches no line, since write_db() counts from 0.
    int k240f_line = -1;               // line whose stem is K240F
    std::string missing_colour_line;   // a line code whose COLORM rows name an unknown colour
};

// Lines past the end of the vector get two colours. An explicit 0 gives a line without COLORM
// rows.
inline int colours_of(const db_shape& s, int line) {
    return line < static_cast<int>(s.colours.size()) ? s.colours[static_cast<size_t>(line)] : 2;
}

inline std::string line_code(int line) {
    char s[16];
    std::snprintf(s, sizeof s, "C%02d", line);
    return s;
}

// Writes one text description per table into a scratch folder, then has dbfmake turn each into a
// table in dir. It must return void because ASSERT_EQ leaves by a plain return; after such a
// failure the caller carries on, and the scratch folder stays behind.
inline void write_db(const fs::path& dir, const db_shape& s) {
    const fs::path src = dir / "dbsrc";
    fs::create_directories(src);
    spit(src / "CONFIG.txt", "TABLE CONFIG\nVERSION 03\nFIELD VAKO L 1\nFIELD SELVANE L 1\n"
                             "FIELD CORLASK L 1\nFIELD FOREIGN L 1\nROW T|T|T|F\n");
    std::string lab = "TABLE MODLILAB\nVERSION 03\nFIELD LAB_NO C 2\nFIELD LABEL C 30\n"
                      "TAG MODLILAB LAB_NO\n";
    // Label numbers start at 1, so i = 0 gives "ROW 01|Label 1".
    for (int i = 0; i < s.profile_labels; ++i) {
        char row[64];
        std::snprintf(row, sizeof row, "ROW %02d|Label %d\n", i + 1, i + 1);
        lab += row;
    }
    spit(src / "MODLILAB.txt", lab);
    std::string ml = "TABLE MODELLIN\nVERSION 03\nFIELD MAKE C 8\nFIELD MODLINECOD C 3\n"
                     "FIELD MODLINENAM C 30\nFIELD STYLEFLAG L 1\nFIELD LOBASEPRIC N 10 2\n"
                     "FIELD HIBASEPRIC N 10 2\nFIELD BODY C 45\nFIELD SEATING C 45\n"
                     "FIELD ENGINES C 60\nFIELD TRANSMISS C 45\nFIELD FUELECON C 45\n"
                     "FIELD WARRANTY C 45\nFIELD ASSEMBLY C 45\nFIELD CARCLIP C 8\n"
                     "FIELD SHWRM_CODE C 8\nTAG MLL_MAKE MAKE\nTAG MLL_CODE MODLINECOD\n";
    std::string cm = "TABLE COLORM\nVERSION 03\nFIELD MLL_CODE C 3\nFIELD CLR_CODE C 4\n";
    // Declares R00 to R69, then G00 to G69, then B00 to B69. The rows below append their values
    // channel by channel in this same order, so both loops have to change together.
    for (const char* ch : {"R", "G", "B"})
        for (int i = 0; i < 70; ++i) {
            char f[32];
            std::snprintf(f, sizeof f, "FIELD %s%02d N 2 0\n", ch, i);
            cm += f;
        }
    cm += "TAG COLORM MLL_CODE\n";
    std::string co = "TABLE COLOR\nVERSION 03\nFIELD CLR_CODE C 4\nFIELD CLR_NAME C 30\n"
                     "TAG COLOR CLR_CODE\n";
    // Codes run from P000 to P039; a line with more than 40 colours would refer to codes that have
    // no row here.
    for (int c = 0; c < 40; ++c) {
        char row[64];
        std::snprintf(row, sizeof row, "ROW P%03d|Paint %d\n", c, c);
        co += row;
    }
    for (int line = 0; line < s.lines; ++line) {
        const std::string engines = line < static_cast<int>(s.profile7.size())
                                        ? s.profile7[static_cast<size_t>(line)]
                                        : "Engine text";
        const std::string stem = line == s.k240f_line ? "K240F" : stem_of(line);
        // Values stand in the order of the FIELD lines above. The bar separates fields and the
        // newline ends the row, so a profile7 text must contain neither.
        ml += "ROW VAKO|" + line_code(line) + "|Line " + std::to_string(line) +
              "|F|10000.00|12000.00|Sedan|5|" + engines + "|Auto|30|3 years|Plant|" + stem + "|S" +
              stem + "\n";
        for (int c = 0; c < colours_of(s, line); ++c) {
            char code[16];
            std::snprintf(code, sizeof code, "P%03d", c);
            // Each colour row of the chosen line gets ZZZZ, which the COLOR table lacks because
            // its codes all start with P. The default empty missing_colour_line equals no line
            // code, so then no row is affected.
            std::string row = "ROW " + line_code(line) + "|" +
                              (line_code(line) == s.missing_colour_line ? "ZZZZ" : code);
            for (int k = 0; k < 3; ++k)
                for (int i = 0; i < 70; ++i)
                    row.append("|").append(std::to_string(paint_value(line, c, i, k)));
            cm += row + "\n";
        }
    }
    spit(src / "MODELLIN.txt", ml);
    spit(src / "COLORM.txt", cm);
    spit(src / "COLOR.txt", co);
    for (const char* t : {"CONFIG", "MODLILAB", "MODELLIN", "COLORM", "COLOR"}) {
        const std::string cmd = std::string("\"") + DBFMAKE_PATH + "\" \"" +
                                (src / (std::string(t) + ".txt")).string() + "\" \"" +
                                dir.string() + "\" > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    fs::remove_all(src);
}

// An RGB screenshot.
struct shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    bool ok() const { return width > 0; }
    // The caller must check ok() and keep x and y inside the picture, as nothing is checked here.
    // Rows are packed without padding: in a picture 320 wide, (160, 20) starts at byte (20 * 320 +
    // 160) * 3 = 19680.
    std::array<uint8_t, 3> at(int x, int y) const {
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Width and height are set only after the whole picture is decoded, so any failure returns a shot
// whose ok() is false.
inline shot read_shot(const fs::path& p) {
    shot s;
    png_image im;
    // libpng's simplified API needs a zeroed structure with the version filled in before the first
    // call.
    std::memset(&im, 0, sizeof im);
    im.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&im, p.string().c_str())) return s;
    // The format has to be chosen before PNG_IMAGE_SIZE, which computes the buffer size from it.
    im.format = PNG_FORMAT_RGB;
    s.rgb.resize(PNG_IMAGE_SIZE(im));
    if (!png_image_finish_read(&im, nullptr, s.rgb.data(), 0, nullptr)) return {};
    s.width = static_cast<int>(im.width);
    s.height = static_cast<int>(im.height);
    return s;
}

// A 6-bit DAC value as the screenshot shows it.
inline uint8_t dac8(int v) {
    // Repeating the top two bits at the bottom stretches 0 to 63 over the full 0 to 255: 63
    // becomes 252 | 3 = 255, and 40 becomes 160 | 2 = 162.
    v &= 63;
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// The fixture palette's colour of entry i (see fixture/make_disk.sh).
inline std::array<int, 3> fixture_colour(int i) {
    int r = i % 64, g = i / 64 * 16 + 5, b = 40;
    static const int fixed[][4] = {{0, 0, 0, 0},      {1, 63, 63, 0},    {20, 8, 8, 16},
                                   {247, 56, 56, 58}, {248, 24, 26, 34}, {249, 40, 44, 60},
                                   {255, 63, 63, 63}};
    // The fixed entries are looked up first and win over the computed colours.
    for (const auto& f : fixed)
        if (f[0] == i) return {f[1], f[2], f[3]};
    // Entries 176 to 245 have a ramp of their own, 70 long like the COLORM channels. Entry 245 has
    // k = 69, giving red 5, green 28 and blue 58.
    if (i >= 176 && i <= 245) {
        const int k = i - 176;
        r = k % 64, g = 20 + k / 64 * 8, b = 63 - k % 64;
    }
    return {r, g, b};
}

// One run of VAKOGLIM in a fresh folder holding the test disk.
class DiskRun {
  public:
    // A folder with the test disk's files, or those of `disk` with its tables.
    explicit DiskRun(const fs::path& disk = PICTURE_DISK) {
        // mkdtemp writes the final name over the X characters, so this must be a writable array.
        char tmpl[] = "/tmp/vakoglim_test_XXXXXX";
        if (const char* d = mkdtemp(tmpl)) dir_ = d;
        for (const char* f :
             {"vakoglim.glb", "vakoglim.res", "TINY7.SET", "SMALL9.SET", "SYSSET.SET"})
            fs::copy_file(disk / f, dir_ / f);
        for (const auto& e : fs::directory_iterator(disk)) {
            // The comparison is case-sensitive: only upper-case extensions count as tables.
            const std::string ext = e.path().extension().string();
            if (ext == ".DBF" || ext == ".CDX" || ext == ".FPT")
                fs::copy_file(e.path(), dir_ / e.path().filename());
        }
        fs::create_directories(dir_ / "shots");
    }
    ~DiskRun() {
        std::error_code ec;
        // Setting PICTURE_KEEP to any value leaves the folder for inspection. The error_code
        // overload reports a failed removal without throwing, which a destructor must not do.
        if (!dir_.empty() && std::getenv("PICTURE_KEEP") == nullptr) fs::remove_all(dir_, ec);
    }
    DiskRun(const DiskRun&) = delete;
    DiskRun& operator=(const DiskRun&) = delete;

    const fs::path& dir() const { return dir_; }
    void database(const db_shape& s) { write_db(dir_, s); }
    void standin() {
        fs::copy_file(STANDIN_PATH, dir_ / "VAKOINTE.EXE");
        // Owner permissions include execute, so the copy can be started as a program.
        fs::permissions(dir_ / "VAKOINTE.EXE", fs::perms::owner_all);
    }
    // Loose copies of the disk's pictures beside an empty library.
    void loose_pictures() {
        for (const auto& e : fs::directory_iterator(fs::path(PICTURE_DISK) / "clips"))
            fs::copy_file(e.path(), dir_ / e.path().filename());
    }
    void env(const std::string& name, const std::string& value) {
        // Settings stay for all later runs of this object. They follow the built-in variables on
        // the command line, so one with the same name overrides it. The shell still expands the
        // value inside its double quotes.
        env_.push_back(name + "=" + value);
    }

    // Runs with the script lines; returns the exit code.
    int run(const std::vector<std::string>& args, const std::string& script) {
        spit(dir_ / "script.txt", script);
        // The relative names for script, shots and record resolve because the shell first changes
        // into the run's folder.
        std::string cmd = "cd \"" + dir_.string() +
                          "\" && env VPC_HOST=headless VPC_SCRIPT=script.txt "
                          "VPC_SHOTS=shots VPC_RECORD=record.txt VPC_ECHO=0 "
                          "VPC_STANDIN_LOG=\"" +
                          (dir_ / "standin.log").string() + "\" ";
        for (const std::string& e : env_) cmd.append("\"").append(e).append("\" ");
        cmd.append("\"").append(VAKOGLIM_PATH).append("\"");
        // Single quotes keep the shell from expanding an argument, which therefore can't contain a
        // single quote itself.
        for (const std::string& a : args) cmd.append(" '").append(a).append("'");
        cmd += " > \"" + (dir_ / "out.txt").string() + "\" 2>&1";
        const int status = std::system(cmd.c_str());
        // Gives -1 when the shell could not be started or did not exit normally.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string record() const { return slurp(dir_ / "record.txt"); }
    std::string standin_log() const { return slurp(dir_ / "standin.log"); }
    std::string output() const { return slurp(dir_ / "out.txt"); }
    std::string errors_log() const { return slurp(dir_ / "ERRORS.LOG"); }
    bool has_errors_log() const { return fs::exists(dir_ / "ERRORS.LOG"); }
    shot screenshot(const std::string& name) const {
        return read_shot(dir_ / "shots" / (name + ".png"));
    }
    // The undecoded file, for comparing two screenshots byte for byte.
    std::string shot_bytes(const std::string& name) const {
        return slurp(dir_ / "shots" / (name + ".png"));
    }
    // The exec lines of the record: name, result and arguments, tab-separated.
    std::vector<std::string> execs() const {
        std::vector<std::string> out;
        std::istringstream in(record());
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("exec\t", 0) != 0) continue;
            std::vector<std::string> f;
            std::istringstream fields(line);
            for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
            // Keeps the second field and everything from the fourth on, leaving out the third:
            // fields exec, A, B, C become A, tab, C.
            std::string e = f.size() > 1 ? f[1] : "";
            for (size_t i = 3; i < f.size(); ++i) e += "\t" + f[i];
            out.push_back(e);
        }
        return out;
    }

  private:
    fs::path dir_;
    std::vector<std::string> env_;
};

// The model line that a main-menu screenshot shows: its top picture's colour.
inline int shown_line(const shot& s) {
    // -2 means there is no readable screenshot, -1 a picture whose colour matches no line.
    if (!s.ok()) return -2;
    const auto c = s.at(160, 20);
    // Entries 100 to 126 differ only in red, so at most one matches. Entry 103 is (39, 21, 40),
    // shown as (158, 85, 162), and gives 3. As with stem_of(), lines count modulo 27.
    for (int i = 0; i < 27; ++i) {
        const auto f = fixture_colour(100 + i);
        if (c[0] == dac8(f[0]) && c[1] == dac8(f[1]) && c[2] == dac8(f[2])) return i;
    }
    return -1;
}

} // namespace pictest
