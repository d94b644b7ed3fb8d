// Shared set-up of the text and resource tests: a fresh machine whose DOS
// folder is a new temporary directory, the library's text state as at
// program start, small fonts built byte by byte, and a renderer that records
// the glyphs it is asked to draw.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "fnt_func.h"
#include "libbase_fixture.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "variant.h"

namespace textsup {

inline std::filesystem::path fixture_dir() {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures";
}

// A .SET font of `n` characters from `first`: every glyph a solid block of
// `cell` pixels by `height` rows; the advance of character i is widths[i].
struct FontSpec {
    int first = 32;
    int n = 95;
    int height = 8;
    int cell = 8;
    int bwidth = 1;
    int proport = 1;
    int space = 4;
    int h_gap = 1;
    int v_gap = 2;
    int baseline = 6;
    std::vector<uint8_t> widths; // empty: all equal to cell
};

inline std::vector<uint8_t> make_font(const FontSpec& s) {
    std::vector<uint8_t> b(62, 0);
    b[0] = 0x10;
    b[15] = static_cast<uint8_t>(s.baseline);
    b[16] = static_cast<uint8_t>(s.n);
    b[17] = static_cast<uint8_t>(s.first - 32);
    b[18] = static_cast<uint8_t>(s.proport);
    b[19] = static_cast<uint8_t>(s.cell);
    b[20] = static_cast<uint8_t>(s.height);
    b[21] = static_cast<uint8_t>(s.bwidth);
    b[22] = static_cast<uint8_t>(s.space);
    b[23] = static_cast<uint8_t>(s.h_gap);
    b[24] = static_cast<uint8_t>(static_cast<int8_t>(s.v_gap));
    for (int i = 0; i < s.n; ++i) {
        b.push_back(static_cast<uint8_t>(i));
        b.push_back(0);
    }
    for (int i = 0; i < s.n; ++i)
        b.push_back(s.widths.empty() ? static_cast<uint8_t>(s.cell)
                                     : s.widths[static_cast<size_t>(i) % s.widths.size()]);
    for (int i = 0; i < s.n * s.height; ++i)
        for (int k = 0; k < s.bwidth; ++k) {
            const int bits = s.cell - 8 * k;
            b.push_back(bits >= 8   ? 0xFF
                        : bits <= 0 ? 0
                                    : static_cast<uint8_t>(0xFF << (8 - bits)));
        }
    return b;
}

struct Draw {
    int x, y, color;
    unsigned char ch;
    bool into_clip;
    bool operator==(const Draw&) const = default;
};

inline std::vector<Draw>& draws() {
    static std::vector<Draw> d;
    return d;
}

inline int recording_renderer(int x, int y, int color, unsigned char ch, int, void* clip) {
    draws().push_back({x, y, color, ch, clip != nullptr});
    return 0;
}

inline std::string drawn_text() {
    std::string s;
    for (const Draw& d : draws()) s += static_cast<char>(d.ch);
    return s;
}

// Puts the library's font and escape state back to how a program starts.
inline void reset_text_state() {
    for (auto& slot : registered_fonts) slot = fnt_list_stru{};
    NUM_FONTS = 0;
    glob_fnt_ctrl = fnt_ctrl_stru{};
    fnt_escape_clear();
    fnt_pos_table.fill(point{});
    fnt_disp_ch_func = nullptr;
    fnt_reset_func = nullptr;
    draws().clear();
}

class TextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::Config c;
        c.exit_throws = true;
        c.echo_console = false;
        pc::boot(c);
        dir_ = std::filesystem::temp_directory_path() /
               ("text_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        pc::machine().dos.cwd = dir_.string();
        reset_library_base();
        reset_text_state();
    }
    void TearDown() override {
        reset_text_state();
        err_buf = ecp_kill(err_buf); // left by a start-up
        lib_set_variant(LibVariant::pricing);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(dir_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    void write(const std::string& name, const std::string& text) {
        write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    void copy_fixture(const std::string& name) {
        std::filesystem::copy_file(fixture_dir() / name, dir_ / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Keys for the waits of messages (Enter, a few times).
    void keys(int n = 4) {
        for (int i = 0; i < n; ++i) pc::kbd_push(pc::machine(), 0x1C0D);
    }
    // Registers a block font as the next handle and makes it current.
    int font(const FontSpec& s, const std::string& name = "") {
        const std::string file =
            name.empty() ? std::string("F").append(std::to_string(NUM_FONTS)).append(".SET") : name;
        write(file, make_font(s));
        return register_fnt(file.c_str());
    }
    std::string console() const { return pc::machine().rec.console; }

    // Runs `f`, which must end the program; the exit code.
    template <typename F>
    int exit_code_of(F&& f) {
        try {
            f();
        } catch (const pc::ProgramExit& e) {
            return e.code;
        }
        ADD_FAILURE() << "the program did not end";
        return -1000;
    }

    std::filesystem::path dir_;

  private:
    static int& counter() {
        static int n = 0;
        return n;
    }
};

// Resource text with CR LF line ends from lines.
inline std::string res_text(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

} // namespace textsup
