// Byte sources: a host file read at offsets, or bytes held in memory.
#include <algorithm>

#include "dbkit/files.h"

namespace dbkit {

// Gives reads at arbitrary offsets over two kinds of storage: a host file behind a small page
// cache, or a byte vector, which is used whenever no file is held. Loading moves a source from the
// first kind to the second without a change for its readers. The size is taken when the source is
// made, and both reads and pages are bounded by it.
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

bool source_load(Source& s, uint64_t limit) {
    // On a refusal or a failed read the source keeps its file and can still be read.
    if (!s.file || s.size > limit) return false;
    std::vector<uint8_t> all(static_cast<size_t>(s.size));
    if (std::fseek(s.file.get(), 0, SEEK_SET) != 0 ||
        std::fread(all.data(), 1, all.size(), s.file.get()) != all.size())
        return false;
    // The bytes go in only once they are complete, and dropping the file is what switches
    // source_read to memory.
    s.mem = std::move(all);
    s.file.reset();
    return true;
}

namespace {

// The cached page `index` of a host file; nullptr when it cannot be read.
const Source::Page* page(Source& s, uint64_t index) {
    ++s.clock;
    Source::Page* oldest = &s.pages[0];
    for (auto& p : s.pages) {
        if (p.index == index) {
            p.used = s.clock;
            return &p;
        }
        // The page with the lowest stamp is replaced: with stamps 5, 9 and 7 the first slot is
        // reused.
        if (p.used < oldest->used) oldest = &p;
    }
    uint64_t at = index * Source::page_size;
    // The last page may be short: a file of two and a half pages gives half a page at index 2.
    size_t n = static_cast<size_t>(std::min<uint64_t>(Source::page_size, s.size - at));
    oldest->bytes.resize(n);
    // The slot is marked unused before the read, so a failure cannot leave wrong bytes under a
    // valid index.
    oldest->index = UINT64_MAX;
    ++s.reads;
    if (std::fseek(s.file.get(), static_cast<long>(at), SEEK_SET) != 0 ||
        std::fread(oldest->bytes.data(), 1, n, s.file.get()) != n)
        return nullptr;
    oldest->index = index;
    oldest->used = s.clock;
    return oldest;
}

} // namespace

bool source_read(Source& s, uint64_t offset, std::span<uint8_t> out) {
    // Subtracting avoids the overflow that offset + length could have. With size 100 and offset
    // 90, a request for 20 bytes exceeds the 10 left and is refused.
    if (offset > s.size || out.size() > s.size - offset) return false;
    if (!s.file) {
        std::copy_n(s.mem.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }
    size_t done = 0;
    while (done < out.size()) {
        uint64_t at = offset + done;
        const Source::Page* p = page(s, at / Source::page_size);
        if (!p) return false;
        size_t in_page = static_cast<size_t>(at % Source::page_size);
        if (in_page >= p->bytes.size()) return false;
        // A read that crosses a page boundary takes what this page still holds and goes round
        // again for the rest.
        size_t n = std::min(out.size() - done, p->bytes.size() - in_page);
        std::copy_n(p->bytes.begin() + static_cast<std::ptrdiff_t>(in_page), n,
                    out.begin() + static_cast<std::ptrdiff_t>(done));
        done += n;
    }
    return true;
}

} // namespace dbkit
