// Clip maker: a 16-colour PNG (or any PNG matched to a given 16-colour
// palette) to a clip file stored raw, run-length or LZW.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "clipfile.h"

namespace {
int usage() {
    std::fprintf(stderr,
                 "usage: ecl_make [-s D|C|Z] [-p palette.txt] [-x X] [-y Y] in.png out.ecl\n"
                 "  -s  storage: D raw, C run-length, Z LZW (default Z)\n"
                 "  -p  match the PNG's colours to this palette (16 lines r g b, 0..63)\n");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    char storage = 'Z';
    std::string palfile;
    int x = 0, y = 0;
    int i = 1;
    // An option needs a value after it: a lone option at the end stops the loop and leaves one
    // argument where two are wanted, so the usage text is shown.
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        const std::string opt = argv[i];
        // Only the first letter of the value counts. An empty value gives 0, which the check after
        // the loop refuses.
        if (opt == "-s")
            storage = argv[i + 1][0];
        else if (opt == "-p")
            palfile = argv[i + 1];
        else if (opt == "-x")
            x = std::atoi(argv[i + 1]);
        else if (opt == "-y")
            y = std::atoi(argv[i + 1]);
        else
            return usage();
    }
    if (argc - i != 2 || (storage != 'D' && storage != 'C' && storage != 'Z')) return usage();
    std::string error;
    std::optional<gfxtool::Palette> pal;
    if (!palfile.empty()) {
        pal = gfxtool::read_palette(palfile, error);
        if (!pal) {
            std::fprintf(stderr, "ecl_make: %s\n", error.c_str());
            return 1;
        }
    }
    auto img = gfxtool::read_png(argv[i], pal ? &*pal : nullptr, error);
    if (!img) {
        std::fprintf(stderr, "ecl_make: %s: %s\n", argv[i], error.c_str());
        return 1;
    }
    // Tests the raw plane before any coding, so a large picture is refused even where coding would
    // shrink it: 640 x 480 needs 80 * 480 = 38400 bytes and passes, 1024 x 512 needs 65536 and
    // does not.
    if ((img->width + 7) / 8 * img->height > 65535) {
        std::fprintf(stderr, "ecl_make: %s: a plane would pass 64 KB\n", argv[i]);
        return 1;
    }
    // The raw size has passed the test above, so an empty result comes only from 'C' or 'Z'.
    // Run-length coding can double a plane: 40000 bytes without repeats, all 0xC0 or above, become
    // 80000.
    const auto clip = gfxtool::make_clip(*img, storage, x, y);
    if (clip.empty()) { // noisy pictures grow under run-length or LZW coding
        std::fprintf(stderr, "ecl_make: %s: a stored plane would pass 64 KB; store it raw (-s D)\n",
                     argv[i]);
        return 1;
    }
    if (!gfxtool::write_file(argv[i + 1], clip)) {
        std::fprintf(stderr, "ecl_make: cannot write %s\n", argv[i + 1]);
        return 1;
    }
    return 0;
}
