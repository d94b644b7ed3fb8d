// Writes the seed clips of the 256-colour clip fuzzer into a folder: small,
// full-screen, edge-crossing, empty and over-long clips, made with the
// picture program's own header code.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "clip13.h"

namespace {

// The extra field counts the bytes written after the width * height pixels that the header
// declares.
struct Seed {
    const char* name;
    int x, y, width, height, extra;
};

// The edge clip passes the right and bottom of the 320x200 screen (310 + 16 = 326, 190 + 16 =
// 206); the longer one declares 24 * 10 = 240 bytes but carries 260.
static const Seed seeds[] = {
    {"small.ecl", 0, 0, 8, 4, 0},       {"full.ecl", 0, 0, 320, 200, 0},
    {"edge.ecl", 310, 190, 16, 16, 0},  {"empty.ecl", 0, 0, 0, 0, 0},
    {"longer.ecl", 40, 30, 24, 10, 20},
};

std::vector<uint8_t> clip_bytes(const Seed& s) {
    ecp256_head_type h{};
    std::memcpy(h.clip_id, kClipId, sizeof kClipId);
    h.clip_type = 4;
    h.storage_method = 'D';
    h.x = static_cast<uint16_t>(s.x);
    h.y = static_cast<uint16_t>(s.y);
    h.width = static_cast<uint16_t>(s.width);
    h.height = static_cast<uint16_t>(s.height);
    h.bwidth = static_cast<uint16_t>((s.width + 7) / 8);
    h.max_x = 320;
    h.max_y = 200;
    h.num_planes = 8;
    h.active_planes = 0x0F;
    // The modulo keeps each colour component within 0 to 63, the range of the VGA's 6-bit DAC.
    for (int i = 0; i < 768; ++i) h.rgb_palette[i] = static_cast<uint8_t>((i * 7) % 64);
    // Leaves extra out; a full screen's 64000 pixels still fit the 16-bit field.
    h.data_size[0] = static_cast<uint16_t>(s.width * s.height);
    std::vector<uint8_t> out(kClip13HeadSize);
    clip13_head_to_bytes(h, std::span<uint8_t, kClip13HeadSize>(out.data(), kClip13HeadSize));
    // Values wrap to 0 after 255; the empty clip gets no bytes here and stays a bare header.
    for (int i = 0; i < s.width * s.height + s.extra; ++i) out.push_back(static_cast<uint8_t>(i));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: clip13_seed_maker FOLDER\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // An existing folder is no error, and seeds already in it are overwritten.
    std::filesystem::create_directories(dir);
    for (const Seed& s : seeds) {
        const auto bytes = clip_bytes(s);
        std::ofstream f(dir / s.name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        if (!f) return 1;
    }
    return 0;
}
