// Rendering a 640x480 16-colour planar frame to RGBA, beside a plain copy of
// the same output size as the limit.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "pc/vga.h"

namespace {

std::unique_ptr<pc::Vga> planar_picture() {
    auto v = std::make_unique<pc::Vga>();
    pc::vga_program_mode(*v, 0x12);
    uint32_t x = 12345;
    for (auto& plane : v->planes)
        for (auto& b : plane) {
            x = x * 1103515245u + 12345u;
            b = static_cast<uint8_t>(x >> 24);
        }
    return v;
}

void BM_RenderPlanar640x480(benchmark::State& state) {
    const auto v = planar_picture();
    pc::Frame f;
    for (auto _ : state) {
        pc::vga_render(*v, f);
        benchmark::DoNotOptimize(f.rgba.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderPlanar640x480);

void BM_CopyFrameBytes(benchmark::State& state) {
    const std::vector<uint32_t> src(640 * 480, 0xFF123456u);
    std::vector<uint32_t> dst(640 * 480);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyFrameBytes);

} // namespace

BENCHMARK_MAIN();
