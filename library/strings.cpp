/*
 * Copies, strips, centres and tests C strings, with size limits that count the terminator.
 */
#include <cstring>

#include "f_memset.h"
#include "lib_strings.h"
#include "txt_func.h"

namespace {

bool white(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

char* strcpy_safe(char* dest, const char* src, int n) {
    if (n <= 0 || dest == nullptr) return dest;
    int i = 0;
    // With n = 4, "HELLO" becomes "HEL"; a null src gives an empty string.
    for (; src != nullptr && i < n - 1 && src[i] != '\0'; ++i) dest[i] = src[i];
    dest[i] = '\0';
    return dest;
}

char* str_strip(char* dest, const char* src, int n) {
    if (n <= 0 || dest == nullptr) return dest;
    int i = 0;
    // Skipped blanks use up part of n: with n = 5, "  ABCD" gives "ABC".
    if (src != nullptr)
        while (i < n && src[i] == ' ') ++i;
    int k = 0;
    // Within the n bytes looked at, stopping at the terminator, and leaving
    // room for the terminator that always follows.
    for (; src != nullptr && i < n && k < n - 1 && src[i] != '\0'; ++i, ++k) dest[k] = src[i];
    dest[k] = '\0';
    return dest;
}

void str_center(char* s, int n) {
    if (s == nullptr) return;
    const int len = static_cast<int>(std::strlen(s));
    if (len >= n) return;
    // Length 3 in n = 8 shifts by 2; nothing is added on the right. The overlapping move takes the
    // terminator along.
    const int shift = (n - len) / 2;
    std::memmove(s + shift, s, static_cast<size_t>(len) + 1);
    std::memset(s, ' ', static_cast<size_t>(shift));
}

char* strcpy_cnt(char* dest, char* src, int n) {
    // Centring happens inside src, so the caller's string changes too.
    str_center(src, n);
    return strcpy_safe(dest, src, n);
}

// Mode 0 strips the end, 1 the start, 2 both; other values copy unchanged.
void str_strip_wspace(char* dest, const char* src, int mode) {
    if (dest == nullptr || src == nullptr) return;
    const size_t len = std::strlen(src);
    size_t b = 0, e = len;
    if (mode == 1 || mode == 2)
        while (b < e && white(src[b])) ++b;
    if (mode == 0 || mode == 2)
        while (e > b && white(src[e - 1])) --e;
    std::memmove(dest, src + b, e - b);
    // Zeroes up to the old terminator, so dest needs strlen(src) + 1 bytes even when the result is
    // shorter.
    std::memset(dest + (e - b), 0, len - (e - b) + 1);
}

int is_empty(const char* s) {
    if (s == nullptr) return 1;
    for (; *s; ++s)
        if (!white(*s)) return 0;
    return 1;
}

int is_spaces(const char* s) {
    return is_empty(s);
}

void clear_far_buffer(unsigned char* p, int n) {
    if (n > 0) f_memsetb(p, 0, static_cast<unsigned>(n));
}

int fstr_len(const unsigned char* s) {
    return txt_str_len(s);
}
