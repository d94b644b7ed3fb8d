// Rendering a 640x480 16-colour planar frame and a 320x200 256-colour chain-4
// frame to RGBA, each beside a plain copy of the same output size as the
// limit: the vector path the machine picks, the portable one, and a frame
// whose memory and registers did not change.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "pc/vga.h"

namespace {

std::unique_ptr<pc::Vga> random_picture(uint8_t mode) {
    auto v = std::make_unique<pc::Vga>();
    pc::vga_program_mode(*v, mode);
    uint32_t x = 12345;
    for (auto& plane : v->planes)
        for (auto& b : plane) {
            x = x * 1103515245u + 12345u;
            b = static_cast<uint8_t>(x >> 24);
        }
    return v;
}

void render_with(benchmark::State& state, pc::RenderPath path, uint8_t mode = 0x12) {
    const pc::RenderPath before = pc::vga_render_path();
    if (!pc::vga_use_render_path(path)) return state.SkipWithError("the CPU lacks this path");
    const auto v = random_picture(mode);
    pc::Frame f;
    for (auto _ : state) {
        pc::vga_render(*v, f);
        benchmark::DoNotOptimize(f.rgba.data());
        benchmark::ClobberMemory();
    }
    pc::vga_use_render_path(before);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * f.width * f.height);
}

void BM_RenderPlanar640x480(benchmark::State& state) {
    render_with(state, pc::vga_render_path());
}
BENCHMARK(BM_RenderPlanar640x480);

void BM_RenderPlanar640x480Ssse3(benchmark::State& state) {
    render_with(state, pc::RenderPath::ssse3);
}
BENCHMARK(BM_RenderPlanar640x480Ssse3);

void BM_RenderPlanar640x480Portable(benchmark::State& state) {
    render_with(state, pc::RenderPath::portable);
}
BENCHMARK(BM_RenderPlanar640x480Portable);

void copy_pixels(benchmark::State& state, size_t pixels) {
    const std::vector<uint32_t> src(pixels, 0xFF123456u);
    std::vector<uint32_t> dst(pixels);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixels * 4));
}

void BM_CopyFrameBytes(benchmark::State& state) {
    copy_pixels(state, 640 * 480);
}
BENCHMARK(BM_CopyFrameBytes);

void BM_RenderChain4_320x200(benchmark::State& state) {
    render_with(state, pc::vga_render_path(), 0x13);
}
BENCHMARK(BM_RenderChain4_320x200);

void BM_RenderChain4_320x200Portable(benchmark::State& state) {
    render_with(state, pc::RenderPath::portable, 0x13);
}
BENCHMARK(BM_RenderChain4_320x200Portable);

void BM_CopyFrameBytes320x200(benchmark::State& state) {
    copy_pixels(state, 320 * 200);
}
BENCHMARK(BM_CopyFrameBytes320x200);

// A host's frame when nothing changed: the check alone, no render.
void BM_UnchangedFrameCheck(benchmark::State& state) {
    const auto v = random_picture(0x12);
    pc::VgaShown shown;
    pc::vga_changed_since(*v, shown);
    for (auto _ : state) benchmark::DoNotOptimize(pc::vga_changed_since(*v, shown));
}
BENCHMARK(BM_UnchangedFrameCheck);

} // namespace

BENCHMARK_MAIN();
