/*
 * Writes characters and attributes straight into text video memory. The string functions send one
 * cell at a time through text_chars or text_chars_only, which turn row and column into a cell
 * index, wait for the display and write with interrupts off. Cells off the page are dropped, but
 * columns are not clipped to their row, so a long string runs on into the next one.
 */
#include "textout.h"

#include <cstring>

#include "delay.h"
#include "mouse.h"
#include "pc/pc.h"
#include "sounds.h"
#include "vidlib.h"
#include "vmode.h"
#include "vtrace.h"

namespace {

constexpr long kPageCells = static_cast<long>(kTextCols) * kTextRows;

bool on_page(long index) {
    return index >= 0 && index < kPageCells;
}

long cell_index(int row, int col) {
    // Row 2, column 5 is cell 165; row 0, column 80 is the same cell as row 1, column 0.
    return static_cast<long>(row) * kTextCols + col;
}

// Wait for a moment the display does not read video memory: a vertical
// retrace, or the start of the next horizontal blank.
void snow_wait() {
    // Bit 3 of the status port is set during vertical retrace, when writing can start at once.
    if (!(pc::inp(0x3DA) & 0x08)) wait_hblank();
}

size_t length_of(const unsigned char* s) {
    return s ? std::strlen(reinterpret_cast<const char*>(s)) : 0;
}

} // namespace

void text_cell_put(long index, int chr, int attr) {
    if (!on_page(index)) return;
    // A cell takes two bytes, character first: cell 165 lies at offsets 330 and 331.
    const auto off = static_cast<uint16_t>(index * 2);
    pc::pokeb(T_VIDSEG, off, static_cast<uint8_t>(chr));
    pc::pokeb(T_VIDSEG, static_cast<uint16_t>(off + 1), static_cast<uint8_t>(attr));
}

void text_char_put(long index, int chr) {
    if (!on_page(index)) return;
    pc::pokeb(T_VIDSEG, static_cast<uint16_t>(index * 2), static_cast<uint8_t>(chr));
}

uint16_t text_cell_get(long index) {
    return on_page(index) ? pc::peekw(T_VIDSEG, static_cast<uint16_t>(index * 2)) : 0;
}

void text_chars(int chr, int attr, int row, int col, int count) {
    const long start = cell_index(row, col);
    for (long i = 0; i < count; ++i) {
        // Skips instead of stopping, because a run that starts before the page can still reach it.
        if (!on_page(start + i)) continue;
        // An interrupt between the wait and the write could outlast the short blank, so both
        // happen with interrupts off.
        pc::disable();
        snow_wait();
        text_cell_put(start + i, chr, attr);
        pc::enable();
    }
}

void text_chars_only(int chr, int row, int col, int count) {
    const long start = cell_index(row, col);
    for (long i = 0; i < count; ++i) {
        if (!on_page(start + i)) continue;
        pc::disable();
        snow_wait();
        text_char_put(start + i, chr);
        pc::enable();
    }
}

int text_string(const unsigned char* str, int attr, int row, int col) {
    const size_t n = length_of(str);
    for (size_t i = 0; i < n; ++i) text_chars(str[i], attr, row, col + static_cast<int>(i), 1);
    // Counts the whole string, including characters that fell off the page.
    return static_cast<int>(n);
}

int far_text_string(const unsigned char* str, int attr, int row, int col) {
    return text_string(str, attr, row, col);
}

int text_string_only(const unsigned char* str, int row, int col) {
    const size_t n = length_of(str);
    for (size_t i = 0; i < n; ++i) text_chars_only(str[i], row, col + static_cast<int>(i), 1);
    return static_cast<int>(n);
}

int far_text_string_slow(const unsigned char* str, int attr, int row, int col, int timing) {
    const size_t n = length_of(str);
    for (size_t i = 0; i < n; ++i) {
        // Blanks and tabs make no sound but still take a cell and a delay.
        if (str[i] != ' ' && str[i] != '\t') make_sound(136, 1);
        text_chars(str[i], attr, row, col + static_cast<int>(i), 1);
        jdelay(timing);
    }
    return static_cast<int>(n);
}

void clear_text_box(int col, int row, int width, int height) {
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            if (T_VIDSEG == 0xB800) wait_hblank();
            // Only the character byte is written, so the box keeps its colours.
            text_char_put(cell_index(row + r, col + c), ' ');
        }
}

void clear_text_screen_to_color(int attr) {
    pd_hide();
    for (int row = kTextRows - 1; row >= 0; --row) {
        // One wait per row, from the bottom row up.
        WAIT_FOR_VTRACE();
        for (int c = 0; c < kTextCols; ++c) text_cell_put(cell_index(row, c), ' ', attr);
    }
    put_cursor(80, 25);
    pd_show();
}

void clear_text() {
    clear_text_screen_to_color(7);
}
