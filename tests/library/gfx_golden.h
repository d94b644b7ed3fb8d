// Plane hashes of whole-screen results kept in tests/library/golden/. With
// VPC_UPDATE_GOLDEN=1 in the environment a missing or changed hash is
// written instead of compared.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace gfx_test {

inline std::string golden_path(const std::string& file) {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/golden/" + file;
}

inline std::map<std::string, std::string> read_golden(const std::string& file) {
    std::map<std::string, std::string> m;
    std::ifstream in(golden_path(file));
    std::string name, hash;
    while (in >> name >> hash) m[name] = hash;
    return m;
}

inline void expect_golden(const std::string& file, const std::string& name, uint64_t hash) {
    std::ostringstream hex;
    hex << std::hex << hash;
    auto m = read_golden(file);
    const char* update = std::getenv("VPC_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        m[name] = hex.str();
        std::ofstream out(golden_path(file));
        for (const auto& [k, v] : m) out << k << " " << v << "\n";
        return;
    }
    ASSERT_TRUE(m.count(name)) << name << " has no golden hash in " << file;
    EXPECT_EQ(m[name], hex.str()) << name;
}

} // namespace gfx_test
