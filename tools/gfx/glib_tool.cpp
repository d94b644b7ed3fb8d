// Picture-library tool: pack files into a library (a file of its own, or
// appended to a program after "GLIB"), list it, extract items.
#include <strings.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "clipfile.h"

namespace {
int usage() {
    std::fprintf(stderr, "usage: glib_tool pack out.glb file...\n"
                         "       glib_tool pack-exe program.exe out.exe file...\n"
                         "       glib_tool list library\n"
                         "       glib_tool extract library name [out]\n");
    return 2;
}

// Reads each file whole and takes the last part of its path as the item name. One bad file drops
// the whole list. No files at all give an empty list, and so an empty library.
std::optional<std::vector<gfxtool::LibItem>> gather(int argc, char** argv, int from) {
    std::vector<gfxtool::LibItem> items;
    for (int i = from; i < argc; ++i) {
        const std::string name = std::filesystem::path(argv[i]).filename().string();
        // make_glib keeps 12 characters of a name, so a longer one would be stored cut and not be
        // found by its full name.
        if (name.size() > 12) {
            std::fprintf(stderr, "glib_tool: %s: an item name has at most 12 characters\n",
                         argv[i]);
            return std::nullopt;
        }
        auto data = gfxtool::read_file(argv[i]);
        if (!data) {
            std::fprintf(stderr, "glib_tool: cannot read %s\n", argv[i]);
            return std::nullopt;
        }
        items.push_back({name, *data});
    }
    // With 319 items the index takes 320 * 17 = 5440 bytes, the closing zero entry included.
    if (items.size() > 319) {
        std::fprintf(stderr, "glib_tool: at most 319 items\n");
        return std::nullopt;
    }
    return items;
}

// Refuses separators, a drive colon, control characters and "..", even inside a name such as A..B.
// Bytes from 0x80 up pass, since the cast keeps them from counting as negative.
bool plain_name(const std::string& n) {
    if (n.empty() || n == "." || n.find("..") != std::string::npos) return false;
    for (char c : n)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

std::optional<std::vector<gfxtool::LibItem>> open_lib(const char* path) {
    auto file = gfxtool::read_file(path);
    std::string error = "cannot read";
    // read_glib sets its own text when it fails; for a file that cannot be opened it is not
    // called, and "cannot read" stands.
    auto items = file ? gfxtool::read_glib(*file, error) : std::nullopt;
    if (!items) std::fprintf(stderr, "glib_tool: %s: %s\n", path, error.c_str());
    return items;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string cmd = argv[1];
    if (cmd == "pack") {
        auto items = gather(argc, argv, 3);
        if (!items) return 1;
        return gfxtool::write_file(argv[2], gfxtool::make_glib(*items)) ? 0 : 1;
    }
    if (cmd == "pack-exe" && argc >= 4) {
        auto prog = gfxtool::read_file(argv[2]);
        auto items = gather(argc, argv, 4);
        if (!prog || !items) return 1;
        // append_glib cuts what follows the program image, so packing into a program that already
        // carries a library replaces that library.
        const auto out = gfxtool::append_glib(*prog, *items);
        if (out.empty()) {
            std::fprintf(stderr, "glib_tool: %s is not an MZ program\n", argv[2]);
            return 1;
        }
        return gfxtool::write_file(argv[3], out) ? 0 : 1;
    }
    if (cmd == "list") {
        auto items = open_lib(argv[2]);
        if (!items) return 1;
        for (const auto& it : *items)
            std::printf("%-12s %8zu\n", it.name.c_str(), it.content.size());
        return 0;
    }
    if (cmd == "extract" && argc >= 4) {
        auto items = open_lib(argv[2]);
        if (!items) return 1;
        // Letter case is ignored, and the first match wins when names repeat. Without an output
        // name the file gets the stored spelling, not the typed one.
        for (const auto& it : *items) {
            if (strcasecmp(it.name.c_str(), argv[3]) != 0) continue;
            // Without an output name the item's stored name is used: only a
            // plain name, so that a library cannot write outside this folder.
            if (argc <= 4 && !plain_name(it.name)) {
                std::fprintf(stderr, "glib_tool: item name %s is not a plain file name; give one\n",
                             it.name.c_str());
                return 1;
            }
            return gfxtool::write_file(argc > 4 ? argv[4] : it.name, it.content) ? 0 : 1;
        }
        std::fprintf(stderr, "glib_tool: %s is not in %s\n", argv[3], argv[2]);
        return 1;
    }
    // Unknown commands end up here, and so do pack-exe and extract with too few arguments.
    return usage();
}
