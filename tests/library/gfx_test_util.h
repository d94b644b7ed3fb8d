// Helpers of the graphics tests: a fresh machine in 640x480x16 with the
// programs' off-screen page, clip files built in memory, plane reads.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ecp_func.h"
#include "ega_func.h"
#include "glibfile.h"
#include "libbase_fixture.h"
#include "liberrno.h"
#include "new_ecp.h"
#include "palette.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "putplane.h"
#include "vidlib.h"
#include "vmode.h"

namespace gfx_test {

inline pc::Machine& boot_plain(const std::string& script = "") {
    pc::Config c;
    c.script_text = script;
    c.exit_throws = true;
    c.echo_console = false;
    // Transitions poll the keyboard for seconds: not a wait for scripted input.
    c.script_settle_us = UINT32_MAX;
    c.shot_dir = ::testing::TempDir(); // screenshots at a script's end stay out of the tree
    pc::Machine& m = pc::boot(c);
    reset_library_base();
    // The delay is calibrated once, by a run's first wait: done here, so that
    // the steps a test times never include it, whichever test ran before.
    delay_cal();
    (void)pc::inp(0x3DA); // the retrace count goes on from here, not from power-on
    glibfile = -1;
    numpics = 0;
    start_pos = 0;
    FADES_ALLOWED = 1;
    box_dissolve_seed(-1);
    liberrno_settings(1, 0); // library errors come back to the caller
    return m;
}

// A machine in library mode 3 with the programs' settings.
inline pc::Machine& boot_mode3(const std::string& script = "") {
    pc::Machine& m = boot_plain(script);
    VideoCard1 = VC_VGA;
    GRAPHICS_MODE = 3;
    S2_LINE = 480;
    G_BWIDTH = 80;
    vmode_tell(-1); // the new machine is in text mode whatever the library remembers
    vmode(3);
    liberrno_settings(1, 0);
    return m;
}

inline uint8_t plane_byte(int p, unsigned offset) {
    return pc::machine().vga.planes[static_cast<size_t>(p)][offset & 0xFFFF];
}

// The colour of pixel (x, y) from the four planes.
inline int pixel(unsigned x, unsigned y) {
    const unsigned off = y * 80 + x / 8;
    const int bit = 7 - static_cast<int>(x & 7);
    int c = 0;
    for (int p = 0; p < 4; ++p)
        if (plane_byte(p, off) & (1 << bit)) c |= 1 << p;
    return c;
}

// The graphics controller is back at the library's defaults.
inline void expect_gc_defaults(const char* what) {
    const auto& gc = pc::machine().vga.gc;
    EXPECT_EQ(gc[8], 0xFF) << what << ": bit mask";
    EXPECT_EQ(gc[5] & 0x0B, 0) << what << ": write mode / read mode";
    EXPECT_EQ(gc[3], 0) << what << ": function";
    EXPECT_EQ(gc[1], 0) << what << ": enable set/reset";
}

// FNV-1a of the four planes over rows [row0, row0 + rows).
inline uint64_t planes_hash(unsigned row0 = 0, unsigned rows = 480) {
    uint64_t h = 1469598103934665603ull;
    for (int p = 0; p < 4; ++p)
        for (unsigned o = row0 * 80; o < (row0 + rows) * 80; ++o) {
            h ^= plane_byte(p, o);
            h *= 1099511628211ull;
        }
    return h;
}

inline void put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}

// A clip file: header for w x h pixels (w = 8 * bwidth unless told), the
// storage byte, and the stored planes appended as given.
struct ClipFile {
    std::vector<uint8_t> head = std::vector<uint8_t>(kEcpHeadSize, 0);
    std::vector<std::vector<uint8_t>> planes;

    ClipFile(unsigned bwidth, unsigned height, uint8_t storage = 'D') {
        const uint8_t id[6] = {0x07, 'C', 'L', 'I', 'P', 0x1A};
        std::copy(id, id + 6, head.begin());
        head[6] = 3;
        head[7] = storage;
        put16(head, 12, static_cast<uint16_t>(bwidth * 8));
        put16(head, 14, static_cast<uint16_t>(height));
        put16(head, 16, static_cast<uint16_t>(bwidth));
        put16(head, 18, 640);
        put16(head, 20, 480);
        head[22] = 16, head[23] = 64, head[24] = 4, head[25] = 0x0F;
        for (int i = 0; i < 48; ++i) head[static_cast<size_t>(32 + i)] = static_cast<uint8_t>(i);
    }
    void set_size(int plane, uint16_t size) {
        put16(head, static_cast<size_t>(80 + 2 * plane), size);
    }
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out = head;
        for (const auto& p : planes) out.insert(out.end(), p.begin(), p.end());
        return out;
    }
};

// A folder that is the DOS current directory for the life of the object.
struct TempDir {
    std::string path, old_cwd;
    TempDir() {
        char tmpl[] = "/tmp/gfx-test-XXXXXX";
        path = mkdtemp(tmpl);
        char buf[PATH_MAX];
        old_cwd = getcwd(buf, sizeof buf) ? buf : "/";
        EXPECT_EQ(chdir(path.c_str()), 0);
    }
    ~TempDir() {
        (void)!chdir(old_cwd.c_str());
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
    void write(const std::string& name, const std::vector<uint8_t>& data) const {
        std::ofstream f(file(name), std::ios::binary);
        f.write(reinterpret_cast<const char*>(data.data()),
                static_cast<std::streamsize>(data.size()));
    }
};

// A picture library file of its own: index entries and items (length + content).
inline std::vector<uint8_t>
make_glib(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& items,
          bool terminate = true, long size_adjust = 0) {
    const size_t entries = items.size() + (terminate ? 1 : 0);
    const size_t index_size = entries * 17;
    std::vector<uint8_t> out(2 + index_size, 0);
    put16(out, 0, static_cast<uint16_t>(static_cast<long>(index_size) + size_adjust));
    size_t pos = out.size();
    for (size_t i = 0; i < items.size(); ++i) {
        const size_t e = 2 + i * 17;
        const uint32_t off = static_cast<uint32_t>(pos);
        for (int b = 0; b < 4; ++b)
            out[e + static_cast<size_t>(b)] = static_cast<uint8_t>(off >> (8 * b));
        const std::string& n = items[i].first;
        for (size_t k = 0; k < n.size() && k < 13; ++k) out[e + 4 + k] = static_cast<uint8_t>(n[k]);
        const auto& content = items[i].second;
        const uint32_t len = static_cast<uint32_t>(content.size());
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(len >> (8 * b)));
        out.insert(out.end(), content.begin(), content.end());
        pos = out.size();
    }
    return out;
}

inline std::string console() {
    return pc::machine().rec.console;
}

} // namespace gfx_test
