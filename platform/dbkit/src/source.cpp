// Byte sources: bytes held in memory, or a host file whose bytes are read in
// chunks on first use and shared by every open of the file while it stays
// unchanged. Tables are opened and closed for every query; sharing keeps an
// open from reading the file again, and a query reads only the chunks it
// touches.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <map>
#include <unordered_map>
#include <utility>

#include "dbkit/files.h"

namespace dbkit {

namespace {

constexpr uint64_t chunk_size = 16384;
// Bytes of one file held at most; past that its chunks are read anew.
constexpr uint64_t max_held = 64u << 20;

// What tells one state of a file from another.
struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    uint64_t size = 0;
    int64_t mtime_ns = 0, ctime_ns = 0;
    bool operator==(const Stamp&) const = default;
};

int64_t ns_of(const timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

Stamp stamp_of(const struct stat& st) {
    return Stamp{st.st_dev, st.st_ino, static_cast<uint64_t>(st.st_size), ns_of(st.st_mtim),
                 ns_of(st.st_ctim)};
}

int64_t now_ns() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return ns_of(t);
}

int64_t settle_ns = 3'000'000'000; // above the 2 s time grain of FAT disks
uint64_t bytes_read = 0;

} // namespace

struct HostFile {
    int fd = -1;
    Stamp stamp;
    bool settled = false; // a later change must show in the stamp
    std::unordered_map<uint64_t, std::unique_ptr<uint8_t[]>> chunks;
    uint64_t held = 0; // bytes in chunks
    uint64_t last_index = UINT64_MAX;
    const uint8_t* last = nullptr;
    Derived derived;

    HostFile() = default;
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;
    ~HostFile() {
        if (fd >= 0) ::close(fd);
    }
};

namespace {

// Files kept for sharing beyond those open; a database has a few dozen.
constexpr size_t max_shared_files = 64;

using SharedFiles = std::map<std::pair<dev_t, ino_t>, std::shared_ptr<HostFile>>;

void drop_unused(SharedFiles& files) {
    std::erase_if(files, [](const auto& e) { return e.second.use_count() == 1; });
}

// The shared files by identity; a changed file's entry is replaced, and the
// old bytes go when the last table on them closes.
SharedFiles& shared_files() {
    static SharedFiles files;
    return files;
}

std::shared_ptr<HostFile> open_fresh(const std::string& path) {
    auto h = std::make_shared<HostFile>();
    h->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (h->fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(h->fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    h->stamp = stamp_of(st);
    h->settled = now_ns() - h->stamp.ctime_ns >= settle_ns;
    return h;
}

bool read_fully(int fd, uint64_t at, uint8_t* out, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t got = ::pread(fd, out + done, n - done, static_cast<off_t>(at + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false; // an error, or the file is shorter than it was
        done += static_cast<size_t>(got);
        bytes_read += static_cast<uint64_t>(got);
    }
    return true;
}

// The chunk `index` of a host file, read on first use; nullptr when it
// cannot be read.
const uint8_t* chunk(HostFile& h, uint64_t index) {
    if (index == h.last_index) return h.last;
    auto it = h.chunks.find(index);
    if (it == h.chunks.end()) {
        const uint64_t at = index * chunk_size;
        const size_t n = static_cast<size_t>(std::min(chunk_size, h.stamp.size - at));
        auto bytes = std::make_unique_for_overwrite<uint8_t[]>(n);
        if (!read_fully(h.fd, at, bytes.get(), n)) return nullptr;
        if (h.held + n > max_held) {
            h.chunks.clear();
            h.held = 0;
        }
        h.held += n;
        it = h.chunks.emplace(index, std::move(bytes)).first;
    }
    h.last_index = index;
    h.last = it->second.get();
    return h.last;
}

} // namespace

bool source_open_host(Source& s, const std::string& host_path) {
    s = Source{};
    auto& files = shared_files();
    struct stat st {};
    if (::stat(host_path.c_str(), &st) != 0) return false;
    const Stamp now = stamp_of(st);
    auto it = files.find({now.dev, now.ino});
    if (it != files.end() && it->second->settled && it->second->stamp == now) {
        s.host = it->second;
    } else {
        s.host = open_fresh(host_path);
        if (!s.host) return false;
        // Only a settled file is shared (an unsettled one could change unseen).
        const Stamp& got = s.host->stamp;
        if (it != files.end()) files.erase(it);
        if (s.host->settled) {
            if (files.size() >= max_shared_files) drop_unused(files);
            files[{got.dev, got.ino}] = s.host;
        }
    }
    s.size = s.host->stamp.size;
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
    if (!s.host) {
        std::copy_n(s.mem.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }
    size_t done = 0;
    while (done < out.size()) {
        const uint64_t at = offset + done;
        const uint8_t* c = chunk(*s.host, at / chunk_size);
        if (!c) return false;
        const size_t in_chunk = static_cast<size_t>(at % chunk_size);
        const size_t n = std::min<size_t>(out.size() - done, chunk_size - in_chunk);
        std::copy_n(c + in_chunk, n, out.begin() + static_cast<std::ptrdiff_t>(done));
        done += n;
    }
    return true;
}

Derived* source_derived(Source& s) {
    return s.host ? &s.host->derived : nullptr;
}

uint64_t source_bytes_read() {
    return bytes_read;
}

int64_t source_set_settle_ns(int64_t ns) {
    return std::exchange(settle_ns, ns);
}

} // namespace dbkit
