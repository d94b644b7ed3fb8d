// Test support: fixture databases written by dbfmake into a temporary folder
// that becomes the working directory, and a fresh machine per test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "vdb.h"

namespace vdbtest {

namespace fs = std::filesystem;

inline fs::path fixtures() {
    return fs::path(VDB_FIXTURES);
}

// Writes the tables of `texts` (table description files) into `dir`.
inline void write_tables(const std::vector<fs::path>& texts, const fs::path& dir) {
    for (const fs::path& t : texts) {
        std::string cmd = std::string("\"") + DBFMAKE_PATH + "\" \"" + t.string() + "\" \"" +
                          dir.string() + "\" > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
}

// The description texts of a folder, by table name.
inline std::map<std::string, fs::path> texts_in(const fs::path& folder) {
    std::map<std::string, fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".txt") out[e.path().stem().string()] = e.path();
    return out;
}

inline std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void boot_machine() {
    pc::Config c;
    c.exit_throws = true;
    pc::boot(c);
}

// A folder of tables built from the base fixture with the named overlays
// (each a fixture folder whose texts replace the base's tables of that name).
class DbFolder {
  public:
    DbFolder() {
        char tmpl[] = "/tmp/vdb_test_XXXXXX";
        const char* d = mkdtemp(tmpl);
        if (d != nullptr) dir_ = d;
        old_cwd_ = fs::current_path();
    }
    ~DbFolder() {
        std::error_code ec;
        fs::current_path(old_cwd_, ec);
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    DbFolder(const DbFolder&) = delete;
    DbFolder& operator=(const DbFolder&) = delete;

    void build(const fs::path& base, std::initializer_list<const char*> overlays = {}) {
        auto texts = texts_in(base);
        for (const char* o : overlays)
            for (auto& [name, path] : texts_in(fixtures() / o)) texts[name] = path;
        std::vector<fs::path> list;
        for (auto& [name, path] : texts) list.push_back(path);
        write_tables(list, dir_);
        fs::current_path(dir_);
        boot_machine(); // the DOS layer takes its directory from the cwd at boot
    }
    // Copies the tables of a built database folder instead (only the tables:
    // a run of a program there may have left an error log beside them).
    void copy_from(const fs::path& built) {
        for (const auto& e : fs::directory_iterator(built)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".DBF" || ext == ".CDX" || ext == ".FPT"))
                fs::copy_file(e.path(), dir_ / e.path().filename());
        }
        fs::current_path(dir_);
        boot_machine();
    }
    const fs::path& dir() const { return dir_; }
    std::string log() const { return slurp(dir_ / "ERRORS.LOG"); }
    bool has_log() const { return fs::exists(dir_ / "ERRORS.LOG"); }
    void remove_table(const std::string& name) {
        for (const char* ext : {".DBF", ".CDX", ".FPT"}) fs::remove(dir_ / (name + ext));
    }

  private:
    fs::path dir_;
    fs::path old_cwd_;
};

// The messages of the ERRORS.LOG entries, in order; fails on a malformed entry.
inline std::vector<std::string> log_messages(const std::string& log) {
    std::vector<std::string> out;
    const std::string head = "Date and time are: ";
    size_t at = 0;
    while (at < log.size()) {
        const size_t l1 = log.find("\r\n", at);
        EXPECT_NE(l1, std::string::npos);
        if (l1 == std::string::npos) break;
        EXPECT_EQ(log.compare(at, head.size(), head), 0);
        EXPECT_EQ(l1 - at, head.size() + 24) << log.substr(at, l1 - at);
        const size_t l2 = log.find("\r\n", l1 + 2);
        EXPECT_NE(l2, std::string::npos);
        if (l2 == std::string::npos) break;
        EXPECT_EQ(log.compare(l1 + 2, 4, "***\t"), 0);
        out.push_back(log.substr(l1 + 6, l2 - l1 - 6));
        EXPECT_EQ(log.compare(l2 + 2, 2, "\r\n"), 0);
        at = l2 + 4;
    }
    return out;
}

// The texts of a string list of n entries.
inline std::vector<std::string> strings(char** list, int n) {
    std::vector<std::string> out;
    if (list == nullptr) return out;
    for (int i = 0; i < n; ++i) out.emplace_back(list[i] != nullptr ? list[i] : "<null>");
    return out;
}

// Takes the strings of a list and frees it.
inline std::vector<std::string> take(char** list, int n) {
    std::vector<std::string> out = strings(list, n);
    kill_char_array(&list, n);
    return out;
}

// A fresh machine and a fixture folder; the context is closed at the end.
class VdbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        boot_machine();
        VDBSetVariant(VdbVariant::pricing);
    }
    void TearDown() override {
        VDBDeInitVakoDb();
        VDBSetVariant(VdbVariant::pricing);
    }
    // Builds the base fixture with overlays and opens the context.
    int open_db(std::initializer_list<const char*> overlays = {}, int flag = 0) {
        db.build(fixtures() / "base", overlays);
        return VDBInitVakoDb(flag);
    }
    // Keys for the kit's "Press a key" waits.
    static void press_keys(int n) {
        for (int i = 0; i < n; ++i) pc::kbd_push(pc::machine(), 0x1C0D);
    }
    DbFolder db;
};

} // namespace vdbtest
