// CPU time of the pricing program from its start to the main menu drawn,
// headless, on the demo disk and (when `large_db` has written it) on the
// large generated database, in the same run. Each iteration runs QUOVANTD as
// a process of its own and takes the CPU time it used (user + system):
//
//   StartToMainMenu  start-up, the main menu drawn, then the menu's wait for
//                    input until the scripted Alt-F5 arrives (ends it at once)
//   StartUpOnly      the same start-up with "-n0": the driver ends at once, no
//                    menu is drawn (shut-down included)
//   StartToMainMenuLongWait  as the first, with the key arriving after twice the
//                    machine time of waiting: the difference is the cost of
//                    that much idle waiting
//
// So the main menu's drawing costs about
//   StartToMainMenu - StartUpOnly - (StartToMainMenuLongWait - StartToMainMenu).
//
// Counters of the last run: bytes_read (bytes the process read through read
// calls, program loading included), peak_memory (its largest resident set)
// and db_size (bytes of the disk's tables, indexes and memo files).
//
//   pricing_startup_bench --compare=PATH   also runs the QUOVANTD at PATH, e.g.
//                                          an earlier build (benchmarks named
//                                          ".../<file name of PATH>"); may be
//                                          given more than once
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "large_disk.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A key arrives only after the screen has polled this long (machine time),
// so that it is not taken during the menu's fades.
constexpr long kSettleUs = 3000000;

struct Run {
    int exit_code = -1;
    double cpu_seconds = 0;
    double bytes_read = 0;
    double peak_memory = 0;
};

// The bytes a finished (not yet reaped) child read.
double child_bytes_read(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    double value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

// Runs `program` in `disk` with the headless settings.
Run run_quovantd(const std::string& program, const fs::path& disk,
                 const std::vector<std::string>& args, const std::string& script, long settle) {
    std::vector<std::string> env_store{"VPC_HOST=headless", "VPC_ECHO=0",
                                       "VPC_SETTLE_US=" + std::to_string(settle),
                                       "VPC_SCRIPT=" + script, "VPC_SHOTS=/tmp"};
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VPC_", 4) != 0) envp.push_back(*e);
    for (std::string& s : env_store) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv_store{"QUOVANTD"};
    argv_store.insert(argv_store.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_store) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addchdir_np(&fa, disk.c_str());
    pid_t pid;
    const int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    Run r;
    if (rc != 0) return r;
    siginfo_t info{};
    waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    r.bytes_read = child_bytes_read(pid);
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.cpu_seconds = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                    static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    r.peak_memory = static_cast<double>(use.ru_maxrss) * 1024;
    return r;
}

std::string script_file(const char* name, const char* text) {
    const std::string path = std::string("/tmp/") + name;
    FILE* f = std::fopen(path.c_str(), "w");
    if (f) {
        std::fputs(text, f);
        std::fclose(f);
    }
    return path;
}

struct Target {
    std::string program;
    fs::path disk;
};

void measure(benchmark::State& state, const Target& target, const std::vector<std::string>& args,
             int expect, long settle) {
    const std::string script = script_file("quovantd_bench.vpc", "key alt+f5\n");
    Run r;
    for (auto _ : state) {
        r = run_quovantd(target.program, target.disk, args, script, settle);
        state.SetIterationTime(r.cpu_seconds);
        if (r.exit_code != expect) {
            state.SkipWithError("QUOVANTD ended with an unexpected exit code");
            break;
        }
    }
    state.counters["bytes_read"] = r.bytes_read;
    state.counters["peak_memory"] = r.peak_memory;
    state.counters["db_size"] = static_cast<double>(benchdisk::database_bytes(target.disk));
}

struct Kind {
    const char* name;
    std::vector<std::string> args;
    int expect; // Alt-F5 ends the menu with 0; "-n0" ends the driver at once with 1
    long settle;
};

void register_target(const std::string& suffix, const Target& target) {
    static const Kind kinds[] = {{"StartToMainMenu", {}, 0, kSettleUs},
                                 {"StartUpOnly", {"-n0"}, 1, kSettleUs},
                                 {"StartToMainMenuLongWait", {}, 0, 2 * kSettleUs}};
    for (const Kind& k : kinds)
        benchmark::RegisterBenchmark((k.name + suffix).c_str(),
                                     [target, k](benchmark::State& state) {
                                         measure(state, target, k.args, k.expect, k.settle);
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(30);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> compare;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--compare=", 10) == 0)
            compare.emplace_back(argv[i] + 10);
        else
            args.push_back(argv[i]);
    }
    std::vector<std::pair<std::string, fs::path>> disks{{"demo", DEMO_DISK}};
    if (benchdisk::make_large_disk(LARGE_DB, DEMO_DISK))
        disks.emplace_back("large", LARGE_DB);
    else
        std::fprintf(stderr, "no large database in %s (target large_db writes it)\n", LARGE_DB);
    for (const auto& [name, disk] : disks) {
        register_target("/" + name, {QUOVANTD_PATH, disk});
        for (const fs::path& other : compare)
            register_target("/" + name + "/" + other.filename().string(), {other.string(), disk});
    }
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
