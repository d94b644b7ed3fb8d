/*
 * Measures, copies, searches, duplicates and compares zero-terminated strings; the comparisons
 * return differences of signed bytes, so bytes from 80h up sort before ASCII.
 */
#include "far_str.h"

#include <cctype>
#include <cstring>

#include "memtrap.h"

unsigned far_strlen(const unsigned char* s) {
    unsigned n = 0;
    while (n < 65535u && s[n] != 0) ++n;
    return n;
}

unsigned char* far_strcpy(unsigned char* dest, const unsigned char* src) {
    size_t i = 0;
    do {
        dest[i] = src[i];
    } while (src[i++] != 0);
    return dest;
}

// Pads with zeros up to n, and leaves dest unterminated when src has n or more characters.
char* far_strncpy(char* dest, const char* src, unsigned n) {
    unsigned i = 0;
    for (; i < n && src[i] != '\0'; ++i) dest[i] = src[i];
    for (; i < n; ++i) dest[i] = '\0';
    return dest;
}

char* far_strchr(char* s, char c) {
    for (;; ++s) {
        // Tested before the end check, so a search for '\0' finds the terminator.
        if (*s == c) return s;
        if (*s == '\0') return nullptr;
    }
}

char* far_strdup(const char* s) {
    const size_t n = std::strlen(s) + 1;
    auto* p = static_cast<char*>(try_fmalloctrap(n));
    if (p != nullptr) std::memcpy(p, s, n);
    return p;
}

int far_strcmp(const char* a, const char* b) {
    for (; *a == *b; ++a, ++b)
        if (*a == '\0') return 0;
    return static_cast<signed char>(*a) - static_cast<signed char>(*b);
}

int far_stricmp(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const int ua = std::toupper(static_cast<unsigned char>(*a));
        const int ub = std::toupper(static_cast<unsigned char>(*b));
        // 'a' against 'B' gives 97 - 66 = 31, positive although A comes before B.
        if (ua != ub) return static_cast<signed char>(*a) - static_cast<signed char>(*b);
        if (*a == '\0') return 0;
    }
}
