// A headless run of the test screen with its two screenshots, process and
// all, beside `true` started the same way as the floor. The screenshots go
// to a temporary folder removed when the program ends.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ShotDir {
    fs::path path = fs::temp_directory_path() / ("headless_bench_" + std::to_string(::getpid()));
    ShotDir() { fs::create_directories(path); }
    ~ShotDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const ShotDir& shot_dir() {
    static const ShotDir d;
    return d;
}

// Runs `program` with the headless settings; its exit code, -1 when it did
// not run.
int run(const std::string& program) {
    std::vector<std::string> env{"VPC_HOST=headless", "VPC_ECHO=0",
                                 "VPC_SHOTS=" + shot_dir().path.string()};
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).substr(0, 4) != "VPC_") envp.push_back(*e);
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::string argv0 = program;
    char* argv[] = {argv0.data(), nullptr};
    pid_t pid = 0;
    int status = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &fa, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0 || waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_True(benchmark::State& state) {
    for (auto _ : state)
        if (run("true") != 0) return state.SkipWithError("true did not run");
}
BENCHMARK(BM_True)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeadlessTestScreenTwoShots(benchmark::State& state) {
    for (auto _ : state)
        if (run(VPC_TESTSCREEN) != 0) return state.SkipWithError("the test screen failed");
    if (!fs::exists(shot_dir().path / "testscreen.png") ||
        !fs::exists(shot_dir().path / "textscreen.png"))
        state.SkipWithError("the screenshots are missing");
}
BENCHMARK(BM_HeadlessTestScreenTwoShots)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
