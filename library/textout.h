// Cells and strings on the 80x25 colour text screen at T_VIDSEG. Each cell
// write waits for a retrace so that old colour adapters show no snow. Writes
// outside the text page (25 rows of 80 cells) change nothing.
#pragma once

#include <cstdint>

constexpr int kTextCols = 80;
constexpr int kTextRows = 25;

// One cell, or its character byte only, by cell index (row * 80 + column);
// nothing outside the text page.
void text_cell_put(long index, int chr, int attr);
void text_char_put(long index, int chr);
// Character and attribute bytes of a cell (0 outside the text page).
uint16_t text_cell_get(long index);

void text_chars(int chr, int attr, int row, int col, int count);
void text_chars_only(int chr, int row, int col, int count);
int text_string(const unsigned char* str, int attr, int row, int col);
int far_text_string(const unsigned char* str, int attr, int row, int col);
int text_string_only(const unsigned char* str, int row, int col);
int far_text_string_slow(const unsigned char* str, int attr, int row, int col, int timing);
void clear_text_box(int col, int row, int width, int height);
void clear_text_screen_to_color(int attr);
void clear_text();

inline int text_string(const char* str, int attr, int row, int col) {
    return text_string(reinterpret_cast<const unsigned char*>(str), attr, row, col);
}
inline int far_text_string(const char* str, int attr, int row, int col) {
    return far_text_string(reinterpret_cast<const unsigned char*>(str), attr, row, col);
}
inline int text_string_only(const char* str, int row, int col) {
    return text_string_only(reinterpret_cast<const unsigned char*>(str), row, col);
}
inline int far_text_string_slow(const char* str, int attr, int row, int col, int timing) {
    return far_text_string_slow(reinterpret_cast<const unsigned char*>(str), attr, row, col,
                                timing);
}
