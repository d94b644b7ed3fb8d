// Decoding a full-screen 640x480 clip: the LZW planes beside the compress
// program's own decoder on the same streams (spawned and timed), the
// run-length planes, whole-clip loads, and a full-screen latch copy.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "de_lzw.h"
#include "decode.h"
#include "ecp_func.h"
#include "ega_func.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "vidlib.h"
#include "vmode.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kPlane = 80 * 480;

std::filesystem::path work_dir() {
    static const auto d = [] {
        auto p =
            std::filesystem::temp_directory_path() / ("clip_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return d;
}

// A picture-like plane: bands, gradients and some noise.
Bytes plane(int p) {
    Bytes v(kPlane);
    uint32_t x = 777u + static_cast<uint32_t>(p);
    for (size_t i = 0; i < kPlane; ++i) {
        const size_t row = i / 80, col = i % 80;
        x = x * 1103515245u + 12345u;
        const bool noisy = row > 300 && (x >> 29) == 0;
        v[i] = noisy ? static_cast<uint8_t>(x >> 16)
                     : static_cast<uint8_t>(((row / (8 + p)) + col / 10) & 1 ? 0xFF : 0x00);
    }
    return v;
}

Bytes rle(const Bytes& p) {
    Bytes out;
    for (size_t i = 0; i < p.size();) {
        size_t n = 1;
        while (i + n < p.size() && p[i + n] == p[i] && n < 63) ++n;
        if (n > 1 || (p[i] & 0xC0) == 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | n));
        out.push_back(p[i]);
        i += n;
    }
    return out;
}

struct Streams {
    std::vector<Bytes> raw, lzw, runs;
    bool have_compress = false;
};

const Streams& streams() {
    static const Streams s = [] {
        Streams s;
        s.have_compress = std::system("command -v compress >/dev/null 2>&1") == 0;
        for (int p = 0; p < 4; ++p) {
            s.raw.push_back(plane(p));
            s.runs.push_back(rle(s.raw.back()));
            const auto raw = work_dir() / ("p" + std::to_string(p));
            std::ofstream(raw, std::ios::binary)
                .write(reinterpret_cast<const char*>(s.raw.back().data()), kPlane);
            if (!s.have_compress) continue;
            const std::string cmd =
                "compress -f -c -b 12 " + raw.string() + " > " + raw.string() + ".Z";
            if (std::system(cmd.c_str()) != 0) s.have_compress = false;
            std::ifstream z(raw.string() + ".Z", std::ios::binary);
            s.lzw.emplace_back(std::istreambuf_iterator<char>(z), std::istreambuf_iterator<char>());
        }
        return s;
    }();
    return s;
}

Bytes clip_file(char storage) {
    const Streams& s = streams();
    Bytes f(kEcpHeadSize, 0);
    const uint8_t id[6] = {0x07, 'C', 'L', 'I', 'P', 0x1A};
    std::copy(id, id + 6, f.begin());
    f[7] = static_cast<uint8_t>(storage);
    auto put16 = [&f](size_t at, unsigned v) {
        f[at] = static_cast<uint8_t>(v);
        f[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    put16(12, 640), put16(14, 480), put16(16, 80);
    for (int p = 0; p < 4; ++p) {
        const Bytes& st =
            storage == 'Z' ? s.lzw[static_cast<size_t>(p)] : s.runs[static_cast<size_t>(p)];
        put16(80 + 2 * static_cast<size_t>(p), static_cast<unsigned>(st.size()));
    }
    for (int p = 0; p < 4; ++p) {
        const Bytes& st =
            storage == 'Z' ? s.lzw[static_cast<size_t>(p)] : s.runs[static_cast<size_t>(p)];
        f.insert(f.end(), st.begin(), st.end());
    }
    return f;
}

void boot() {
    pc::Config c;
    c.exit_throws = true;
    c.echo_console = false;
    pc::boot(c);
}

void BM_LzwDecodeFullScreenPlanes(benchmark::State& state) {
    const Streams& s = streams();
    if (!s.have_compress) return state.SkipWithError("compress is not installed");
    boot();
    Bytes out(kPlane + 2);
    for (auto _ : state)
        for (const Bytes& z : s.lzw) benchmark::DoNotOptimize(lzw_decompress(z, out));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * kPlane);
}
BENCHMARK(BM_LzwDecodeFullScreenPlanes)->Unit(benchmark::kMicrosecond);

void BM_UncompressSameStreams(benchmark::State& state) {
    const Streams& s = streams();
    if (!s.have_compress) return state.SkipWithError("compress is not installed");
    std::string cmd;
    for (int p = 0; p < 4; ++p)
        cmd += "compress -d -c " + (work_dir() / ("p" + std::to_string(p) + ".Z")).string() +
               " > /dev/null; ";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(cmd.c_str()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * kPlane);
}
BENCHMARK(BM_UncompressSameStreams)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RunLengthDecodeFullScreenPlanes(benchmark::State& state) {
    const Streams& s = streams();
    Bytes out(kPlane + 2);
    for (auto _ : state)
        for (const Bytes& r : s.runs) benchmark::DoNotOptimize(pcx_decode(r, out));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * kPlane);
}
BENCHMARK(BM_RunLengthDecodeFullScreenPlanes)->Unit(benchmark::kMicrosecond);

void BM_LoadFullScreenClip(benchmark::State& state) {
    const char storage = static_cast<char>(state.range(0));
    if (storage == 'Z' && !streams().have_compress) return state.SkipWithError("no compress");
    boot();
    const Bytes f = clip_file(storage);
    for (auto _ : state) ecp_kill(ecp_load_image(f));
}
BENCHMARK(BM_LoadFullScreenClip)->Arg('Z')->Arg('C')->Unit(benchmark::kMicrosecond);

void BM_LatchCopyFullScreen(benchmark::State& state) {
    boot();
    VideoCard1 = VC_VGA;
    vmode_tell(-1);
    vmode(3);
    for (auto _ : state) {
        ega_move(0, 0, 0, 339, 640, 480);
        clear_pixel_mode();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * kPlane);
}
BENCHMARK(BM_LatchCopyFullScreen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
