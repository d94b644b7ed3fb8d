// The large generated vehicle database of the benchmarks as a disk: its
// tables beside the demo disk's programs, pictures, fonts and resource file
// (`cmake --build --preset release --target large_db` writes the tables).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace benchdisk {

namespace fs = std::filesystem;

inline bool is_table_file(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".DBF" || ext == ".CDX" || ext == ".FPT";
}

// Copies what the disk needs besides its tables; false when `db` holds no
// generated database.
inline bool make_large_disk(const fs::path& db, const fs::path& demo) {
    if (!fs::exists(db / "POPTION.DBF")) return false;
    for (const auto& e : fs::directory_iterator(demo)) {
        if (is_table_file(e.path())) continue;
        const fs::path to = db / e.path().filename();
        std::error_code ec;
        if (!fs::exists(to)) fs::copy_file(e.path(), to, ec);
    }
    return true;
}

// Bytes of a disk's tables, indexes and memo files.
inline uint64_t database_bytes(const fs::path& disk) {
    uint64_t n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(disk, ec))
        if (is_table_file(e.path())) n += e.file_size(ec);
    return n;
}

} // namespace benchdisk
