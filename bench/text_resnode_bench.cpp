// Running one resource node that runs itself: the goal is that any node of a
// resource file finishes within a second (the memory file loader takes files
// up to 64 KB and ends the program on bigger ones, so a 1 MB file never gets
// this far), drawing its text with the 16-colour renderer in 640x480. Cases:
// a 20 KB node running itself twice per level (without a bound on the text
// one run processes, 4096 nested runs), the largest node a file can hold
// running itself twice, and, for scale, the 20 KB node's text drawn once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmdproc.h"
#include "fnt_ega.h"
#include "fnt_func.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "resfile.h"
#include "vmode.h"

namespace {

std::filesystem::path work_dir() {
    static const auto d = [] {
        auto p = std::filesystem::temp_directory_path() /
                 ("resnode_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return d;
}

void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream out(work_dir() / name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A font of solid 8x8 blocks, characters 32..126.
std::string block_font() {
    std::string b(62, '\0');
    b[0] = 0x10, b[15] = 6, b[16] = 95, b[18] = 1, b[19] = 8, b[20] = 8, b[21] = 1, b[22] = 4;
    b[23] = 1, b[24] = 2;
    b.resize(62 + 2 * 95, '\0');
    for (int i = 0; i < 95; ++i) b[62 + 2 * i] = static_cast<char>(i);
    b.append(95, '\x08');
    b.append(95 * 8, '\xFF');
    return b;
}

// A node of `bytes` of text lines; `self_runs` calls of itself at its end.
std::string node(const std::string& name, size_t bytes, int self_runs) {
    std::string s = "*" + name + "\r\n.XPOS 10\r\n.YPOS 10\r\n";
    const std::string line = "The quick brown fox jumps over the lazy dog, twice.";
    while (s.size() < bytes) s += line + "\r\n";
    for (int i = 0; i < self_runs; ++i) s += ".(" + name + ")\r\n";
    return s;
}

void machine_with(const std::string& res) {
    pc::Config c;
    c.exit_throws = true;
    c.echo_console = false;
    pc::boot(c);
    pc::machine().dos.cwd = work_dir().string();
    write_file("BLOCK.SET", block_font());
    write_file("B.RES", res);
    fnt_disp_ch_func = fnt_ega_disp_ch;
    fnt_reset_func = fnt_ega_reset;
    register_fnt("BLOCK.SET");
    vmode_tell(-1);
    vmode(3);
    res_close();
    res_open("B.RES");
}

void run(benchmark::State& state, const std::string& res, const char* name) {
    machine_with(res);
    for (auto _ : state) benchmark::DoNotOptimize(do_node(name));
    res_close();
}

void BM_Fork20KB(benchmark::State& state) {
    run(state, node("Fork", 20 * 1024, 2), "Fork");
}
void BM_Fork64KB(benchmark::State& state) {
    run(state, node("Fork", 65535 - 200, 2), "Fork");
}
void BM_Once20KB(benchmark::State& state) {
    run(state, node("Once", 20 * 1024, 0), "Once");
}

} // namespace

BENCHMARK(BM_Fork20KB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fork64KB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Once20KB)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
