// Whole-program runs for the end-to-end tests: a program of the disk run
// headless in a folder of its own with settings in its environment, its exit
// code, and the record file's lines read back.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A fresh temporary folder, removed with the object.
struct Folder {
    fs::path dir;
    explicit Folder(const char* prefix = "/tmp/vako-e2e-XXXXXX") {
        std::string tmpl = prefix;
        dir = mkdtemp(tmpl.data());
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
};

// Runs `program` with `args` in `dir`, headless, with VPC_* settings `env`
// (VPC_HOST=headless and VPC_ECHO=0 unless given); the exit code, or -1.
inline int run_program(const fs::path& dir, const std::string& program,
                       const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env) {
    std::map<std::string, std::string> vars = {{"VPC_HOST", "headless"}, {"VPC_ECHO", "0"}};
    for (const auto& [k, v] : env) vars[k] = v;
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(120);
        std::vector<std::string> envs;
        for (const auto& [k, v] : vars) envs.push_back(k + "=" + v);
        std::vector<char*> envp;
        for (auto& e : envs) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> argv_s = {program};
        argv_s.insert(argv_s.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argv_s) argv.push_back(a.data());
        argv.push_back(nullptr);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(121);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A record field with the record's escapes undone.
inline std::string unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size()) {
            const char c = field[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The lines of a record file whose first field is `kind`, without it.
inline std::vector<std::string> record_lines(const std::string& record, const std::string& kind) {
    std::vector<std::string> out;
    std::istringstream in(record);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(kind + "\t", 0) == 0) out.push_back(line.substr(kind.size() + 1));
    return out;
}

} // namespace e2e
