// Host-side helpers for the 256-colour clips of the picture program: PNG in
// with a 256-entry palette, and the clip file (848-byte header, then one
// byte a pixel, row after row).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "clipfile.h"

namespace gfxtool {

using Palette256 = std::array<std::array<uint8_t, 3>, 256>; // 0..63 each
constexpr size_t kClip256Head = 848;

struct Indexed256 {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    Palette256 palette{};
};

// A palette PNG taken as it is (its indices and colour map), or any PNG
// matched to the nearest colour of `palette`. nullopt with `error` set.
std::optional<Indexed256> read_png256(const std::string& path, const Palette256* palette,
                                      std::string& error);
// A palette file: up to 256 lines of "r g b", 0..63; missing entries black.
std::optional<Palette256> read_palette256(const std::string& path, std::string& error);
Bytes make_clip256(const Indexed256& img, int x, int y);
// The pixels of a 256-colour clip file as 8-bit RGB; nullopt when the bytes
// are not such a clip (wrong id, short header or pixels).
std::optional<std::vector<uint8_t>> clip256_rgb(const Bytes& file, int& width, int& height);
// Offset of the header's plane count: 8 in a 256-colour clip, 4 in a
// 16-colour one.
constexpr size_t kClip256Planes = 24;
// True when the header is a 256-colour clip's: the clip id and eight planes
// (whatever follows, and whether the pixels are all there).
bool looks_like_clip256(const Bytes& file);

} // namespace gfxtool
