#include "commas.h"

#include <cstring>
#include <string>

namespace {

bool white(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool digit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

int insert_commas(char* dest, const char* src, int n) {
    if (dest == nullptr || src == nullptr) return 0;
    std::string t(src);
    const auto done = [&](int r) {
        std::memcpy(dest, t.c_str(), t.size() + 1);
        return r;
    };
    const long len = static_cast<long>(t.size());
    long start = 0;
    while (start < len && !digit(t[start]) && t[start] != '.' && t[start] != '-') ++start;
    if (start == len) return done(1);
    const size_t point = t.find('.', static_cast<size_t>(start));
    long last = (point == std::string::npos ? len : static_cast<long>(point)) - 1;
    while (last >= start && !digit(t[last])) --last;
    const long digits = last - start + 1;
    if (digits <= 0) return done(1);
    const long commas = (digits - 1) / 3;
    if ((len - start) + commas >= n) return done(0);
    // From three places left of the last integer digit, leftwards in steps of
    // three: a comma after each digit found. A leading blank pays for each
    // comma while there is one; after that the text grows to the right.
    long pos = last - 3;
    while (pos >= 0 && !white(t[pos])) {
        if (digit(t[pos])) {
            if (white(t[0])) {
                t.erase(0, 1);
                t.insert(static_cast<size_t>(pos), ",");
                pos -= 4;
                continue;
            }
            t.insert(static_cast<size_t>(pos) + 1, ",");
        }
        pos -= 3;
    }
    return done(1);
}

void strip_commas(char* dest, const char* src) {
    if (dest == nullptr || src == nullptr) return;
    for (; *src; ++src)
        if (*src != ',') *dest++ = *src;
    *dest = '\0';
}
