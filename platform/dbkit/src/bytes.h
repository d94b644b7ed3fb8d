// Little- and big-endian integers from byte spans (callers check the bounds),
// and ASCII upper case (names compare in ASCII, whatever the locale).
#pragma once

#include <cstdint>
#include <span>

namespace dbkit {

// Builds integers byte by byte from index `at`, so the result depends on neither host byte order
// nor alignment: bytes 34 12 give 0x1234 in le16 and 0x3412 in be16.
inline uint16_t le16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
// Widening before the shift keeps a top byte of 0x80 or more out of int's sign bit.
inline uint32_t le32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
inline uint16_t be16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}
inline uint32_t be32(std::span<const uint8_t> b, size_t at) {
    return (static_cast<uint32_t>(b[at]) << 24) | (static_cast<uint32_t>(b[at + 1]) << 16) |
           (static_cast<uint32_t>(b[at + 2]) << 8) | static_cast<uint32_t>(b[at + 3]);
}

inline char ascii_upper(uint8_t c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

} // namespace dbkit
