// Fuzzes the clip loader (header, plane order, run-length and LZW decoding,
// display of what it returns) and the picture library index with lookups and
// loads through it. An input whose first byte is even is a clip file, an odd
// one a picture library file (the byte itself is skipped).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "ecp_func.h"
#include "ega_func.h"
#include "glibfile.h"
#include "liberrno.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "vidlib.h"
#include "vmode.h"

namespace {

// The folder of the library files written for the loader; removed when the
// fuzzer exits.
std::filesystem::path work_path() {
    return std::filesystem::temp_directory_path() / ("clip_fuzz_" + std::to_string(::getpid()));
}

std::filesystem::path work_dir() {
    static const std::filesystem::path dir = [] {
        auto d = work_path();
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(work_path(), ec);
        });
        return d;
    }();
    return dir;
}

void fresh_machine() {
    pc::Config c;
    c.exit_throws = true;
    c.echo_console = false;
    c.script_settle_us = UINT32_MAX;
    pc::boot(c);
    pc::machine().dos.cwd = work_dir().string();
    liberrno_settings(1, 0);
    VideoCard1 = VC_VGA;
    GRAPHICS_MODE = 3;
    S2_LINE = 480;
    vmode_tell(-1);
    vmode(3);
    glibfile = -1;
    numpics = 0;
    start_pos = 0;
}

void show_and_free(ecp_head_type* clip) {
    if (clip == nullptr) return;
    pc::kbd_push(pc::machine(), 0x1C0D); // a too-wide clip waits for a key
    ecp_put_xy(clip->x, clip->y, clip);
    ecp_kill(clip);
}

void fuzz_library(std::span<const uint8_t> data) {
    {
        std::ofstream out(work_dir() / "fuzz.glb", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()),
                  static_cast<std::streamsize>(data.size()));
    }
    if (init_glibfile("fuzz.glb") != 0) return;
    for (int i = 0; i < numpics && i < 8; ++i) {
        const long len = look_glib(lib_index[i].item_name);
        (void)len;
        show_and_free(ecp_load(lib_index[i].item_name));
    }
    (void)look_glib("absent.ecl");
    close_glibfile();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    try {
        fresh_machine();
        const std::span<const uint8_t> rest(data + 1, size - 1);
        if ((data[0] & 1) == 0)
            show_and_free(ecp_load_image(rest));
        else
            fuzz_library(rest);
    } catch (const pc::ProgramExit&) {
        // A library error that ends the program is an ordinary outcome here.
    }
    return 0;
}
