// String functions on pointers that may lie outside the default data segment.
#pragma once

unsigned far_strlen(const unsigned char* s);
unsigned char* far_strcpy(unsigned char* dest, const unsigned char* src);
char* far_strncpy(char* dest, const char* src, unsigned n);
char* far_strchr(char* s, char c);
char* far_strdup(const char* s);
int far_strcmp(const char* a, const char* b);
// Equal ignoring case gives 0; otherwise the difference of the first bytes
// that differ ignoring case, taken as they stand.
int far_stricmp(const char* a, const char* b);

inline char* far_strcpy(char* dest, const char* src) {
    return reinterpret_cast<char*>(far_strcpy(reinterpret_cast<unsigned char*>(dest),
                                              reinterpret_cast<const unsigned char*>(src)));
}
