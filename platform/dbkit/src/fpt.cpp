// FPT memo files: a 512-byte header giving the block size, then memo blocks,
// each a big-endian type and length followed by the text.
#include "bytes.h"
#include "dbkit/files.h"

namespace dbkit {

namespace {
constexpr uint32_t fpt_header_size = 512;
constexpr uint32_t block_header_size = 8;
} // namespace

bool fpt_read_header(Source& s, FptInfo& info) {
    std::array<uint8_t, 8> h{};
    if (!source_read(s, 0, h)) return false;
    // 16 bits at 6; engines that write blocks of 64 KB or more use 32 bits at 4.
    info.block_size = be16(h, 6) != 0 ? be16(h, 6) : be32(h, 4);
    return info.block_size != 0;
}

bool fpt_read_memo(Source& s, const FptInfo& info, uint32_t block, std::string& out) {
    out.clear();
    if (block == 0) return true;
    uint64_t at = static_cast<uint64_t>(block) * info.block_size;
    if (at < fpt_header_size && info.block_size < fpt_header_size) return false;
    std::array<uint8_t, block_header_size> h{};
    if (!source_read(s, at, h)) return false;
    uint32_t length = be32(h, 4);
    if (length > s.size - at - block_header_size) return false;
    out.resize(length);
    return source_read(s, at + block_header_size,
                       std::span(reinterpret_cast<uint8_t*>(out.data()), out.size()));
}

} // namespace dbkit
