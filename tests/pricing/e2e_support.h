// Helpers of the pricing program's end-to-end tests: QUOVANTD runs headless
// in a fresh copy of a disk folder with a key script; the test reads its exit
// code, its records (programs started, exits, console, printer) and its
// screenshots.
#pragma once

#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace pricing_test {

namespace fs = std::filesystem;

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Script lines typing `key` `n` times.
inline std::string keys(const std::string& key, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "key " + key + "\n";
    return s;
}

// Keys that move the random start line to line 0 and its first model: the
// model screen, Tab twice to the model-line list, Up past any line count, OK.
inline std::string to_line0(int lines = 40) {
    return "key alt+m\nkey tab\nkey tab\n" + keys("up", lines) + "key alt+o\n";
}

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    bool operator==(const Image&) const = default;
};

inline std::optional<Image> load_png(const std::string& path) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return std::nullopt;
    img.format = PNG_FORMAT_RGB;
    Image out;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.rgb.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.rgb.data(), 0, nullptr)) return std::nullopt;
    return out;
}

// True when process `pid` is gone, or goes within `ms` milliseconds.
inline bool process_ends(pid_t pid, int ms) {
    for (int waited = 0; ::kill(pid, 0) == 0; waited += 10) {
        if (waited >= ms) return false;
        ::usleep(10000);
    }
    return true;
}

// One run of QUOVANTD in its own copy of a disk folder.
struct Disk {
    std::string dir; // the disk copy, the program's current directory
    std::string shots;
    int exit_code = -1;
    std::string records;

    explicit Disk(const std::string& disk = PRICING_FIXTURE) {
        char tmpl[] = "/tmp/quovantd-test-XXXXXX";
        const char* made = mkdtemp(tmpl);
        dir = made ? made : "/tmp";
        shots = dir + "/shots";
        fs::create_directories(shots);
        for (const auto& e : fs::directory_iterator(disk))
            if (e.is_regular_file()) fs::copy(e.path(), dir + "/" + e.path().filename().string());
    }
    ~Disk() {
        std::error_code ec;
        if (!std::getenv("PRICING_KEEP")) fs::remove_all(dir, ec);
    }
    Disk(const Disk&) = delete;
    Disk& operator=(const Disk&) = delete;

    std::string file(const std::string& name) const { return dir + "/" + name; }
    std::string shot(const std::string& name) const { return shots + "/" + name + ".png"; }
    std::string printer() const { return read_file(file("PRN.TXT")); }

    // Runs the program with the script (empty: no script) and extra settings.
    int start(const std::string& script, const std::vector<std::string>& args = {},
              const std::vector<std::string>& settings = {}) {
        write_file(file("script.txt"), script);
        std::vector<std::string> env_store{"VPC_HOST=headless",
                                           "VPC_ECHO=0",
                                           "VPC_SCRIPT=" + file("script.txt"),
                                           "VPC_SHOTS=" + shots,
                                           "VPC_RECORD=" + file("run.rec"),
                                           "VPC_PRINTER=" + file("PRN.TXT")};
        // A setting given by the test replaces the default of the same name.
        for (const std::string& s : settings) {
            const std::string key = s.substr(0, s.find('=') + 1);
            std::erase_if(env_store, [&](const std::string& e) { return e.rfind(key, 0) == 0; });
            env_store.push_back(s);
        }
        std::vector<char*> envp;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "VPC_", 4) != 0) envp.push_back(*e);
        for (std::string& s : env_store) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::vector<std::string> argv_store{"QUOVANTD"};
        for (const std::string& a : args) argv_store.push_back(a);
        std::vector<char*> argv;
        for (std::string& a : argv_store) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
        pid_t pid;
        const int rc = posix_spawn(&pid, QUOVANTD_PATH, &fa, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) return exit_code = -1;
        int status = 0;
        waitpid(pid, &status, 0);
        exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        records = read_file(file("run.rec"));
        return exit_code;
    }

    // Record lines that begin with `kind` and a tab.
    std::vector<std::string> lines(const std::string& kind) const {
        std::vector<std::string> out;
        std::istringstream in(records);
        for (std::string l; std::getline(in, l);)
            if (l.rfind(kind + "\t", 0) == 0) out.push_back(l.substr(kind.size() + 1));
        return out;
    }
    std::string console() const {
        std::string all;
        for (const std::string& c : lines("console")) all += c;
        return all;
    }
};

} // namespace pricing_test
