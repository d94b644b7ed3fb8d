// The profile page's value cut.
#pragma once

#include <cstddef>
#include <string>

constexpr size_t kProfileValueMax = 41;

// A value of more than 41 characters ends at its last blank among indexes 1
// to 40, or after 41 characters when there is none.
std::string profile_value_cut(const std::string& value);
