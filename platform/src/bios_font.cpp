// The ROM font of a character height; the glyph data is generated at build time.
#include "pc/bios_font.h"

namespace pc {

std::span<const uint8_t> rom_font(int height) {
    if (height == 16) return kRomFont8x16;
    if (height == 14) return kRomFont8x14;
    return kRomFont8x8;
}

} // namespace pc
