// Clip viewer: any clip (16 colours, or the picture program's 256 colours),
// loose or an item of a picture library, to PNG.
#include <strings.h>

#include <cstdio>
#include <optional>
#include <string>

#include "clip256.h"
#include "clipfile.h"
#include "ecp_func.h"
#include "pc/pc.h"

namespace {

// The clip file's bytes: the named item of `lib`, or the loose file when
// `lib` is empty; nullopt after a message.
std::optional<gfxtool::Bytes> clip_bytes(const std::string& lib, const std::string& name) {
    if (lib.empty()) {
        auto file = gfxtool::read_file(name);
        if (!file) std::fprintf(stderr, "ecl_view: cannot read %s\n", name.c_str());
        return file;
    }
    auto file = gfxtool::read_file(lib);
    std::string error;
    auto items = file ? gfxtool::read_glib(*file, error) : std::nullopt;
    if (!items) {
        std::fprintf(stderr, "ecl_view: %s: %s\n", lib.c_str(),
                     file ? error.c_str() : "cannot read");
        return std::nullopt;
    }
    std::optional<gfxtool::Bytes> bytes;
    for (auto& it : *items)
        if (strcasecmp(it.name.c_str(), name.c_str()) == 0) bytes = it.content;
    if (!bytes) std::fprintf(stderr, "ecl_view: %s is not in %s\n", name.c_str(), lib.c_str());
    return bytes;
}

// The clip's pixels as 8-bit RGB through its palette (0..63 values).
std::vector<uint8_t> clip_rgb(const ecp_head_type* clip) {
    const int w = clip->width, h = clip->height;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int c = 0;
            for (int p = 0; p < 4; ++p)
                if (clip->data[p][y * clip->bwidth + x / 8] & (0x80 >> (x & 7))) c |= 1 << p;
            for (int k = 0; k < 3; ++k) {
                const int v = clip->rgb_palette[3 * c + k] & 63;
                rgb[static_cast<size_t>((y * w + x) * 3 + k)] =
                    static_cast<uint8_t>((v << 2) | (v >> 4));
            }
        }
    return rgb;
}

// A 256-colour clip: header, palette and one byte a pixel.
int show256(const gfxtool::Bytes& bytes, const std::string& out) {
    int w = 0, h = 0;
    const auto rgb = gfxtool::clip256_rgb(bytes, w, h);
    if (!rgb || w == 0 || h == 0 || !gfxtool::write_png_rgb(out, w, h, *rgb)) {
        std::fprintf(stderr, "ecl_view: cannot show this 256-colour clip as %s\n", out.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string lib;
    int i = 1;
    if (argc > 2 && std::string(argv[1]) == "-l") lib = argv[2], i = 3;
    if (argc - i != 2) {
        std::fprintf(stderr, "usage: ecl_view [-l library.glb] clip.ecl out.png\n");
        return 2;
    }
    const std::string name = argv[i], out = argv[i + 1];
    const auto bytes = clip_bytes(lib, name);
    if (!bytes) return 1;
    if (gfxtool::looks_like_clip256(*bytes)) return show256(*bytes, out);
    ecp_head_type* clip = ecp_load_image(*bytes);
    if (clip == nullptr) {
        std::fprintf(stderr, "ecl_view: %s is not a clip the loader accepts\n", name.c_str());
        return 1;
    }
    const int w = clip->width, h = clip->height;
    const std::vector<uint8_t> rgb = clip_rgb(clip);
    ecp_kill(clip);
    if (w == 0 || h == 0 || !gfxtool::write_png_rgb(out, w, h, rgb)) {
        std::fprintf(stderr, "ecl_view: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
