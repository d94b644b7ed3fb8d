// Fuzzes the resource text file (index, lookups and the interpreter running
// every node in graphics and in text mode) and the .SET font loader with the
// glyph writer. An input that begins with the font identifier 10h is a font,
// any other a resource file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "cmdproc.h"
#include "fnt_ega.h"
#include "fnt_func.h"
#include "fnt_para.h"
#include "memfile.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "resfile.h"
#include "token.h"
#include "vmode.h"

namespace {

// The folder of the inputs the library reads, removed when the run ends.
const std::filesystem::path& work_dir() {
    static const std::filesystem::path dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("text_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    // Registered after `dir` exists, so it runs before `dir` is destroyed.
    static const bool cleanup = std::atexit([] {
                                    std::error_code ec;
                                    std::filesystem::remove_all(work_dir(), ec);
                                }) == 0;
    (void)cleanup;
    return dir;
}

// The headless host without what it leaves behind at the end of a run (the
// final screenshot): fuzz runs write no files beyond their inputs.
struct QuietHost : pc::Host {
    std::unique_ptr<pc::Host> inner;
    void input_poll(pc::Machine& m, bool blocking) override { inner->input_poll(m, blocking); }
    void frame_ready(pc::Machine& m) override { inner->frame_ready(m); }
    void wait_us(pc::Machine& m, uint64_t us) override { inner->wait_us(m, us); }
    void tone(pc::Machine& m, uint32_t hz) override { inner->tone(m, hz); }
    void at_exit(pc::Machine&, int) override {}
};

void fresh_machine() {
    pc::Config c;
    c.exit_throws = true;
    c.echo_console = false;
    c.shot_dir = work_dir().string();
    pc::Machine& m = pc::boot(c);
    auto quiet = std::make_unique<QuietHost>();
    quiet->inner = std::move(m.host);
    m.host = std::move(quiet);
    pc::machine().dos.cwd = work_dir().string();
    res_close();
    for (auto& slot : registered_fonts) slot = fnt_list_stru{};
    NUM_FONTS = 0;
    glob_fnt_ctrl = fnt_ctrl_stru{};
    fnt_escape_clear();
    fnt_disp_ch_func = fnt_ega_disp_ch;
    fnt_reset_func = fnt_ega_reset;
    copy_box_ptr = nullptr;
    copy_box_func = copy_box_save = copy_box_restore = copy_box_kill = nullptr;
    alignment = 0;
    vmode_tell(-1);
}

void write_file(const char* name, const uint8_t* data, size_t size) {
    std::ofstream out(work_dir() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

template <typename F>
void guarded(F&& f) {
    try {
        f();
    } catch (const pc::ProgramExit&) {
    }
}

void fuzz_font(const uint8_t* data, size_t size) {
    write_file("FUZZ.SET", data, size);
    guarded([] {
        if (register_fnt("FUZZ.SET") < 0) return;
        vmode(3);
        glob_fnt_ctrl.shad_stat = 1;
        glob_fnt_ctrl.outl_stat = 1;
        fnt_disp_str(620, 470, 15, "Ab\x81\xFF|\\x-40\\ z", 0);
        fnt_str_len("A\\c3\\ b\\q9\\~");
        const char word[] = "width of words";
        fnt_word_width(word, word + sizeof word - 1);
        fnt_eject(0);
    });
}

// A font of solid 8x8 blocks for the nodes' text.
void register_block_font() {
    std::vector<uint8_t> b(62, 0);
    b[0] = 0x10, b[15] = 6, b[16] = 95, b[18] = 1, b[19] = 8, b[20] = 8, b[21] = 1, b[22] = 4;
    b[23] = 1, b[24] = 2;
    b.resize(62 + 2 * 95, 0);
    b.resize(b.size() + 95, 8);
    b.resize(b.size() + 95 * 8, 0xFF);
    write_file("BLOCK.SET", b.data(), b.size());
    register_fnt("BLOCK.SET");
}

void fuzz_resource(const uint8_t* data, size_t size) {
    write_file("FUZZ.RES", data, size);
    guarded([] {
        register_block_font();
        res_open("FUZZ.RES");
        std::vector<std::string> names;
        const char* text = reinterpret_cast<const char*>(MemFile->data);
        for (uint16_t off : res_node_list()) names.emplace_back(text + off + 1);
        for (int mode : {3, 0}) {
            if (mode == 3)
                vmode(3);
            else
                vmode(0);
            for (const std::string& name : names) guarded([&] { do_node(name.c_str()); });
        }
        std::string joined;
        if (!names.empty()) res_srch_str(names.front().c_str(), joined);
        res_close();
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fresh_machine();
    if (size > 0 && data[0] == 0x10)
        fuzz_font(data, size);
    else
        fuzz_resource(data, size);
    return 0;
}
