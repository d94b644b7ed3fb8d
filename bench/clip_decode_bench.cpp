// Decoding a full-screen 640x480 clip: the LZW planes, one large stream of
// those planes decoded in process beside the compress program's own decoder
// on the same file (its start-up, timed on an empty stream, taken off), the
// run-length planes, whole-clip loads, and a full-screen latch copy. The
// work folder is removed when the program ends.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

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
// One bit per pixel: 640 / 8 = 80 bytes a row, times 480 rows, gives 38,400 bytes.
constexpr size_t kPlane = 80 * 480;

struct WorkDir {
    // The process id keeps the folders of simultaneous runs apart.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("clip_bench_" + std::to_string(::getpid()));
    WorkDir() { std::filesystem::create_directories(path); }
    ~WorkDir() {
        // With an error code, remove_all reports a failed removal here instead of throwing out of
        // the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The folder is made on the first call and removed when statics are destroyed at normal program
// exit.
std::filesystem::path work_dir() {
    static const WorkDir d;
    return d.path;
}

// A picture-like plane: bands, gradients and some noise.
Bytes plane(int p) {
    Bytes v(kPlane);
    // A fixed seed for each plane gives the same bytes in every run, so timings are taken on equal
    // data.
    uint32_t x = 777u + static_cast<uint32_t>(p);
    for (size_t i = 0; i < kPlane; ++i) {
        const size_t row = i / 80, col = i % 80;
        x = x * 1103515245u + 12345u;
        // Noise appears only below row 300, where the top three bits of x are zero, about one byte
        // in eight.
        const bool noisy = row > 300 && (x >> 29) == 0;
        // For plane 0, row 8 and column 0 give 1 + 0, which is odd, so 0xFF; column 10 gives 1 +
        // 1, which is even, so 0x00.
        v[i] = noisy ? static_cast<uint8_t>(x >> 16)
                     : static_cast<uint8_t>(((row / (8 + p)) + col / 10) & 1 ? 0xFF : 0x00);
    }
    return v;
}

// Run-length coding with a count byte of 0xC0 plus the length, then the value. The length has six
// bits, hence the limit of 63. Ten bytes of 0xFF become CA FF, and a lone 0x41 stays 41.
Bytes rle(const Bytes& p) {
    Bytes out;
    for (size_t i = 0; i < p.size();) {
        size_t n = 1;
        while (i + n < p.size() && p[i + n] == p[i] && n < 63) ++n;
        // A single value with both top bits set would read as a count, so it gets a count of one:
        // 0xC5 becomes C1 C5.
        if (n > 1 || (p[i] & 0xC0) == 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | n));
        out.push_back(p[i]);
        i += n;
    }
    return out;
}

// The vectors are indexed by plane. Entries in lzw may be used only while have_compress is true;
// raw and runs are filled either way.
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
            const auto raw = work_dir() / std::string("p").append(std::to_string(p));
            // The temporary stream closes at the end of this statement, so the file is complete
            // before compress reads it.
            std::ofstream(raw, std::ios::binary)
                .write(reinterpret_cast<const char*>(s.raw.back().data()), kPlane);
            if (!s.have_compress) continue;
            const std::string cmd =
                "compress -f -c -b 12 " + raw.string() + " > " + raw.string() + ".Z";
            // One failed plane clears the flag for the whole set, and the remaining planes then
            // skip compression.
            if (std::system(cmd.c_str()) != 0) s.have_compress = false;
            std::ifstream z(raw.string() + ".Z", std::ios::binary);
            s.lzw.emplace_back(std::istreambuf_iterator<char>(z), std::istreambuf_iterator<char>());
        }
        return s;
    }();
    return s;
}

// Builds a clip in memory: a header, then the four plane streams in order. Storage 'Z' takes the
// LZW streams and needs have_compress; any other value takes the run-length ones.
Bytes clip_file(char storage) {
    const Streams& s = streams();
    Bytes f(kEcpHeadSize, 0);
    const uint8_t id[6] = {0x07, 'C', 'L', 'I', 'P', 0x1A};
    std::copy(id, id + 6, f.begin());
    f[7] = static_cast<uint8_t>(storage);
    // Stores the low byte first, so 640 is written as 80 02. Only 16 bits are kept, so a plane's
    // stream must stay below 65,536 bytes.
    auto put16 = [&f](size_t at, unsigned v) {
        f[at] = static_cast<uint8_t>(v);
        f[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    put16(12, 640), put16(14, 480), put16(16, 80);
    for (int p = 0; p < 4; ++p) {
        const Bytes& st =
            storage == 'Z' ? s.lzw[static_cast<size_t>(p)] : s.runs[static_cast<size_t>(p)];
        // The stream sizes of planes 0 to 3 go to offsets 80, 82, 84 and 86.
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
    // The rate counts decoded bytes, not compressed input: 4 * 38,400 = 153,600 per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * kPlane);
}
BENCHMARK(BM_LzwDecodeFullScreenPlanes)->Unit(benchmark::kMicrosecond);

// One large stream: the four planes 400 times over (61 MB), written by
// compress -b 12, and an empty stream for compress's start-up alone.
struct LargeStream {
    // Stays empty when the stream could not be made; the benchmarks test this before using the
    // other members.
    Bytes z;
    size_t raw_size = 0;
    std::string file, empty;
};

const LargeStream& large_stream() {
    static const LargeStream ls = [] {
        LargeStream ls;
        const Streams& s = streams();
        const auto raw = work_dir() / "large";
        {
            std::ofstream out(raw, std::ios::binary);
            for (int r = 0; r < 400; ++r)
                for (const Bytes& p : s.raw) {
                    out.write(reinterpret_cast<const char*>(p.data()), kPlane);
                    ls.raw_size += kPlane;
                }
        }
        ls.file = raw.string() + ".Z";
        ls.empty = (work_dir() / "empty").string();
        std::ofstream(ls.empty, std::ios::binary).flush();
        // The command's status is that of the final test, so what counts is a non-empty .Z file,
        // not the exit status of compress.
        const std::string cmd = "compress -f -b 12 " + raw.string() + " " + ls.empty +
                                " 2>/dev/null; test -s " + ls.file;
        if (std::system(cmd.c_str()) != 0) return ls;
        // compress replaces its input with a .Z file, so the path has to follow.
        ls.empty += ".Z";
        std::ifstream z(ls.file, std::ios::binary);
        ls.z.assign(std::istreambuf_iterator<char>(z), std::istreambuf_iterator<char>());
        return ls;
    }();
    return ls;
}

// Seconds that `compress -d -c file > /dev/null` takes, process and all.
double compress_seconds(const std::string& file) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    // argv takes pointers to writable characters, so the arguments are held in local strings that
    // live until the child has ended.
    std::string prog = "compress", d = "-d", c = "-c", f = file;
    char* argv[] = {prog.data(), d.data(), c.data(), f.data(), nullptr};
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // Starting at -1 makes a failed spawn look like a failed run, and both return -1.0.
    int status = -1;
    if (posix_spawnp(&pid, "compress", &fa, nullptr, argv, environ) == 0) waitpid(pid, &status, 0);
    const auto t1 = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&fa);
    return status == 0 ? std::chrono::duration<double>(t1 - t0).count() : -1.0;
}

void BM_LzwDecodeLargeStream(benchmark::State& state) {
    const LargeStream& ls = large_stream();
    if (ls.z.empty()) return state.SkipWithError("compress is not installed");
    boot();
    Bytes out(ls.raw_size);
    for (auto _ : state) {
        // Each pass checks the decoded length, so a decoder that stops early cannot post a good
        // time.
        if (lzw_decompress(ls.z, out) != static_cast<int>(ls.raw_size))
            return state.SkipWithError("the large stream does not decode");
        // Makes the compiler treat the decoded bytes as used, so the writes to out are kept.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ls.raw_size));
}
BENCHMARK(BM_LzwDecodeLargeStream)->Unit(benchmark::kMillisecond)->Iterations(8);

// compress -d on the same file, less the start-up of a run on an empty
// stream timed beside it.
void BM_UncompressLargeStreamLessStartup(benchmark::State& state) {
    const LargeStream& ls = large_stream();
    if (ls.z.empty()) return state.SkipWithError("compress is not installed");
    double startup_total = 0;
    for (auto _ : state) {
        // Start-up is timed anew beside each full run, so both see similar machine load.
        const double empty = compress_seconds(ls.empty);
        const double full = compress_seconds(ls.file);
        if (empty < 0 || full < 0) return state.SkipWithError("compress -d failed");
        startup_total += empty;
        // With 0.250 s for the full run and 0.002 s for the empty one, 0.248 s is reported. The
        // floor keeps timing noise from giving a zero or negative time.
        state.SetIterationTime(std::max(full - empty, 1e-9));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ls.raw_size));
    state.counters["startup_ms"] = 1000 * startup_total / static_cast<double>(state.iterations());
}
// Manual time makes the library use the difference set in the loop instead of its own clock, which
// would include both processes.
BENCHMARK(BM_UncompressLargeStreamLessStartup)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8);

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
    // The clip is built before the loop, so only loading and freeing it are timed.
    const Bytes f = clip_file(storage);
    for (auto _ : state) ecp_kill(ecp_load_image(f));
}
// The argument is the character's code, so the results are listed under 90 for 'Z' and 67 for 'C'.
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
    // Counts four planes per copy, the same 153,600 bytes as the plane decoders, so the rates
    // compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * kPlane);
}
BENCHMARK(BM_LatchCopyFullScreen)->Unit(benchmark::kMicrosecond);

} // namespace

// Test data is built when a benchmark first asks for it, so a filtered run skips what it does not
// need.
BENCHMARK_MAIN();
