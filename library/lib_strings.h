// String helpers: bounded and centred copies, blank stripping, white-space
// tests. (The header's name keeps clear of the system's <strings.h>.)
#pragma once

char* strcpy_safe(char* dest, const char* src, int n);
char* str_strip(char* dest, const char* src, int n);
void str_center(char* s, int n);
char* strcpy_cnt(char* dest, char* src, int n);
void str_strip_wspace(char* dest, const char* src, int mode);
int is_empty(const char* s);
int is_spaces(const char* s);
void clear_far_buffer(unsigned char* p, int n);
int fstr_len(const unsigned char* s);
