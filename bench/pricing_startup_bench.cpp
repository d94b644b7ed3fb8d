// CPU time of the pricing program from its start to the main menu drawn,
// headless on the demo disk. Each iteration runs QUOVANTD as a process of its
// own and takes the CPU time it used (user + system):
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
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A key arrives only after the screen has polled this long (machine time),
// so that it is not taken during the menu's fades.
constexpr long kSettleUs = 3000000;

double child_cpu_seconds() {
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Runs QUOVANTD in the demo disk folder; its exit code.
int run_quovantd(const std::vector<std::string>& args, const std::string& script, long settle) {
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
    posix_spawn_file_actions_addchdir_np(&fa, DEMO_DISK);
    pid_t pid;
    const int rc = posix_spawn(&pid, QUOVANTD_PATH, &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

void measure(benchmark::State& state, const std::vector<std::string>& args, int expect,
             long settle = kSettleUs) {
    const std::string script = script_file("quovantd_bench.vpc", "key alt+f5\n");
    for (auto _ : state) {
        const double before = child_cpu_seconds();
        const int rc = run_quovantd(args, script, settle);
        state.SetIterationTime(child_cpu_seconds() - before);
        if (rc != expect) {
            state.SkipWithError("QUOVANTD ended with an unexpected exit code");
            break;
        }
    }
}

void StartToMainMenu(benchmark::State& state) {
    measure(state, {}, 0); // Alt-F5 ends it with exit code 0
}

void StartUpOnly(benchmark::State& state) {
    measure(state, {"-n0"}, 1); // the driver ends at once, exit code 1
}

void StartToMainMenuLongWait(benchmark::State& state) {
    measure(state, {}, 0, 2 * kSettleUs);
}

} // namespace

BENCHMARK(StartToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(StartUpOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(StartToMainMenuLongWait)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_MAIN();
