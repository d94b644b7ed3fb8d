// 256-colour clip maker: a palette PNG (or any PNG matched to a 256-entry
// palette file) to a clip of the picture program, placed at (X, Y).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "clip256.h"

namespace {
// Returns the exit code for a wrong command line, so main can return the call directly. Faults in
// files or pictures exit with 1 instead.
int usage() {
    std::fprintf(stderr,
                 "usage: ecl13_make [-p palette.txt] [-s stored.txt] [-x X] [-y Y] in.png out.ecl\n"
                 "  -p  match the PNG's colours to this palette (up to 256 lines r g b, 0..63)\n"
                 "  -s  store this palette in the clip instead (same format)\n");
    return 2;
}
// A place in the clip header's 16-bit field: a whole number 0..65535.
bool read_place(const char* text, int& out) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so it is cleared before the
    // call.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    // Refuses empty text, trailing characters such as "12x", and values outside the range. `out`
    // is left untouched then.
    if (end == text || *end != '\0' || errno != 0 || v < 0 || v > 65535) return false;
    out = static_cast<int>(v);
    return true;
}
} // namespace

int main(int argc, char** argv) {
    std::string palfile, storedfile;
    int x = 0, y = 0;
    int i = 1;
    // Options come in pairs of name and value. The loop stops at the first argument without a
    // leading '-', or when no value can follow, so argv[i + 1] exists inside it.
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        const std::string opt = argv[i];
        if (opt == "-p")
            palfile = argv[i + 1];
        else if (opt == "-s")
            storedfile = argv[i + 1];
        else if (opt == "-x" || opt == "-y") {
            if (!read_place(argv[i + 1], opt == "-x" ? x : y)) {
                std::fprintf(stderr, "ecl13_make: %s %s: not a number 0..65535\n", opt.c_str(),
                             argv[i + 1]);
                return 2;
            }
        } else {
            return usage();
        }
    }
    // Exactly the input and output names must remain, which also catches an option left without
    // its value.
    if (argc - i != 2) return usage();
    std::string error;
    std::optional<gfxtool::Palette256> pal;
    if (!palfile.empty()) {
        pal = gfxtool::read_palette256(palfile, error);
        if (!pal) {
            std::fprintf(stderr, "ecl13_make: %s\n", error.c_str());
            return 1;
        }
    }
    // Without -p a null palette is passed, and the PNG must then be a palette PNG.
    auto img = gfxtool::read_png256(argv[i], pal ? &*pal : nullptr, error);
    if (!img) {
        std::fprintf(stderr, "ecl13_make: %s: %s\n", argv[i], error.c_str());
        return 1;
    }
    // Only the stored colours are replaced; the pixel indices stay as read or matched. With both
    // -p and -s, index 5 is chosen by the first palette and shown in entry 5 of the second.
    if (!storedfile.empty()) {
        auto stored = gfxtool::read_palette256(storedfile, error);
        if (!stored) {
            std::fprintf(stderr, "ecl13_make: %s\n", error.c_str());
            return 1;
        }
        img->palette = *stored;
    }
    // The header counts pixels in 16 bits: 320 by 200 is 64000 and fits, 320 by 205 is 65600 and
    // is refused.
    if (static_cast<long>(img->width) * img->height > 65535) {
        std::fprintf(stderr, "ecl13_make: %s: more than 65535 pixels\n", argv[i]);
        return 1;
    }
    if (!gfxtool::write_file(argv[i + 1], gfxtool::make_clip256(*img, x, y))) {
        std::fprintf(stderr, "ecl13_make: cannot write %s\n", argv[i + 1]);
        return 1;
    }
    return 0;
}
