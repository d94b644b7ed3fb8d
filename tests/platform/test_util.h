// Helpers of the platform tests: a fresh machine, a temporary current
// directory, small file reads and writes.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pc/machine.h"

namespace vpc_test {

inline pc::Machine& fresh_machine(pc::Config c = {}) {
    c.exit_throws = true;
    c.echo_console = false;
    return pc::boot(c);
}

// Makes a temporary folder the current directory for the life of the object.
struct TempDir {
    std::string path;
    std::string old_cwd;
    TempDir() {
        char tmpl[] = "/tmp/vpc-test-XXXXXX";
        path = mkdtemp(tmpl);
        char buf[PATH_MAX];
        old_cwd = getcwd(buf, sizeof buf) ? buf : "/";
        EXPECT_EQ(chdir(path.c_str()), 0);
    }
    ~TempDir() {
        (void)!chdir(old_cwd.c_str());
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
};

inline void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

} // namespace vpc_test
