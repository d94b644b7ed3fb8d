/*
 * Works on rectangles of text cells through text_cell_get and text_cell_put, so parts outside the
 * page are left alone. Each function first checks the block size and returns without any change if
 * it is out of range. Fill, restore and border write through put, while scrolling moves whole rows
 * with copy_row and then fills the row that came free.
 */
#include "textwind.h"

#include <cstdint>

#include "textout.h"
#include "vmode.h"
#include "vtrace.h"

namespace {

long cell_index(int row, int col) {
    return static_cast<long>(row) * kTextCols + col;
}

void block_wait() {
    if (T_VIDSEG == 0xB800) wait_hblank();
}

// Width and height of a block are 8-bit counts: 1 to 255 cells.
bool block_ok(int w, int h) {
    // The limit lets width and height fit the two header bytes of a saved block.
    return w >= 1 && w <= 255 && h >= 1 && h <= 255;
}

struct Frame {
    uint8_t ul, top, ur, left, right, ll, bottom, lr;
};

Frame frame_of(int type) {
    switch (type) {
    case 0:
        return {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9};
    case 1:
        return {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC};
    case 3:
        return {0xDC, 0xC4, 0xBF, 0xDB, 0xB3, 0xDB, 0xDC, 0xD9};
    // Type 2 and unknown types also get this plain frame.
    default:
        return {'+', '-', '+', '|', '|', '+', '-', '+'};
    }
}

void put(int row, int col, int chr, int attr) {
    block_wait();
    text_cell_put(cell_index(row, col), chr, attr);
}

void copy_row(int from_row, int to_row, int x, int xsize) {
    for (int c = 0; c < xsize; ++c) {
        // Read before the wait, so that the write comes directly after it.
        const uint16_t cell = text_cell_get(cell_index(from_row, x + c));
        block_wait();
        text_cell_put(cell_index(to_row, x + c), cell & 0xFF, cell >> 8);
    }
}

} // namespace

void text_box_get(int xaxis, int yaxis, int xlength, int ylength, void* buffer) {
    if (!block_ok(xlength, ylength) || buffer == nullptr) return;
    auto* b = static_cast<uint8_t*>(buffer);
    // A 3 x 2 block takes 2 header bytes and 12 cell bytes, 14 in all, which the buffer must hold.
    b[0] = static_cast<uint8_t>(xlength);
    b[1] = static_cast<uint8_t>(ylength);
    size_t k = 2;
    for (int r = 0; r < ylength; ++r)
        for (int c = 0; c < xlength; ++c) {
            block_wait();
            // A cell off the page reads as 0 but is still stored, which keeps later cells at their
            // expected offsets.
            const uint16_t cell = text_cell_get(cell_index(yaxis + r, xaxis + c));
            b[k++] = static_cast<uint8_t>(cell & 0xFF);
            b[k++] = static_cast<uint8_t>(cell >> 8);
        }
}

void text_box_put(int xaxis, int yaxis, int xlength, int ylength, const void* buffer) {
    if (!block_ok(xlength, ylength) || buffer == nullptr) return;
    const auto* b = static_cast<const uint8_t*>(buffer);
    // The header is skipped, not read. The caller must pass the width used when saving, or the
    // rows shift against each other.
    size_t k = 2;
    for (int r = 0; r < ylength; ++r)
        for (int c = 0; c < xlength; ++c, k += 2) put(yaxis + r, xaxis + c, b[k], b[k + 1]);
}

void text_box_fill(int xaxis, int yaxis, int xlength, int ylength, int chr, int attrib) {
    if (!block_ok(xlength, ylength)) return;
    for (int r = 0; r < ylength; ++r)
        for (int c = 0; c < xlength; ++c) put(yaxis + r, xaxis + c, chr, attrib);
}

void text_box_attr(int xaxis, int yaxis, int xlength, int ylength, int attrib) {
    if (!block_ok(xlength, ylength)) return;
    for (int r = 0; r < ylength; ++r)
        for (int c = 0; c < xlength; ++c) {
            const long i = cell_index(yaxis + r, xaxis + c);
            block_wait();
            // The low byte is the character, which is written back unchanged.
            text_cell_put(i, text_cell_get(i) & 0xFF, attrib);
        }
}

void text_box_scroll(int x, int y, int xsize, int ysize, unsigned int chr, unsigned int attr,
                     int updown) {
    if (!block_ok(xsize, ysize)) return;
    if (updown == 0) {
        // Moves up from the top row, so each row is read before it is overwritten. With y = 5 and
        // ysize = 3, row 6 goes to 5, 7 to 6, and row 7 is filled.
        for (int r = y + 1; r < y + ysize; ++r) copy_row(r, r - 1, x, xsize);
        text_box_fill(x, y + ysize - 1, xsize, 1, static_cast<int>(chr), static_cast<int>(attr));
    } else if (updown == 1) {
        // Moving down needs the opposite order: row 6 goes to 7, 5 to 6, and row 5 is filled.
        // Other updown values do nothing.
        for (int r = y + ysize - 2; r >= y; --r) copy_row(r, r + 1, x, xsize);
        text_box_fill(x, y, xsize, 1, static_cast<int>(chr), static_cast<int>(attr));
    }
}

void text_box_border(int xaxis, int yaxis, int xlength, int ylength, int type, int attrib) {
    // Below two cells either way, opposite corners would share a cell.
    if (!block_ok(xlength, ylength) || xlength < 2 || ylength < 2) return;
    const Frame f = frame_of(type);
    const int right = xaxis + xlength - 1;
    const int bottom = yaxis + ylength - 1;
    put(yaxis, xaxis, f.ul, attrib);
    for (int c = xaxis + 1; c < right; ++c) put(yaxis, c, f.top, attrib);
    put(yaxis, right, f.ur, attrib);
    for (int r = yaxis + 1; r < bottom; ++r) {
        put(r, xaxis, f.left, attrib);
        put(r, right, f.right, attrib);
    }
    put(bottom, xaxis, f.ll, attrib);
    for (int c = xaxis + 1; c < right; ++c) put(bottom, c, f.bottom, attrib);
    put(bottom, right, f.lr, attrib);
}
