// Byte sources: a host file read at offsets, or bytes held in memory.
#include <algorithm>

#include "dbkit/files.h"

namespace dbkit {

bool source_open_host(Source& s, const std::string& host_path) {
    s = Source{};
    std::FILE* f = std::fopen(host_path.c_str(), "rb");
    if (!f) return false;
    s.file.reset(f);
    if (std::fseek(f, 0, SEEK_END) != 0) return false;
    long end = std::ftell(f);
    if (end < 0) return false;
    s.size = static_cast<uint64_t>(end);
    return true;
}

Source source_from_bytes(std::span<const uint8_t> bytes) {
    Source s;
    s.mem.assign(bytes.begin(), bytes.end());
    s.size = s.mem.size();
    return s;
}

bool source_read(Source& s, uint64_t offset, std::span<uint8_t> out) {
    if (offset > s.size || out.size() > s.size - offset) return false;
    if (!s.file) {
        std::copy_n(s.mem.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }
    ++s.reads;
    if (std::fseek(s.file.get(), static_cast<long>(offset), SEEK_SET) != 0) return false;
    return std::fread(out.data(), 1, out.size(), s.file.get()) == out.size();
}

} // namespace dbkit
