// Finding a table's files by their DOS names.
#include <cctype>
#include <filesystem>

#include "kit.h"
#include "pc/dos.h"

namespace dbkit {

namespace {

bool plain_name(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    return name.find_first_of("/\\:") == std::string::npos;
}

bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// FALLBACK while the DOS layer's lookup is a stub that finds nothing: the same
// case-insensitive match of a plain name in the process's current directory.
// Remove once pc::dos::resolve works.
std::optional<std::string> fallback_lookup(const std::string& name) {
    if (!plain_name(name)) return std::nullopt;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(".", ec)) {
        if (!e.is_regular_file(ec)) continue;
        if (same_name(e.path().filename().string(), name)) return e.path().string();
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> find_file(const std::string& dos_name) {
    if (auto p = pc::dos::resolve(dos_name)) return p;
    return fallback_lookup(dos_name);
}

} // namespace dbkit
