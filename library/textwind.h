// Blocks of text cells: save, restore, fill, recolour, scroll and frame.
// xaxis/yaxis are the column and row of the top left cell. A saved block is
// width and height bytes, then width x height cells (character, attribute).
#pragma once

#include <cstddef>

// Bytes a saved block of xlength x ylength cells takes.
constexpr size_t text_box_size(int xlength, int ylength) {
    return 2 + 2 * static_cast<size_t>(xlength) * static_cast<size_t>(ylength);
}

void text_box_get(int xaxis, int yaxis, int xlength, int ylength, void* buffer);
void text_box_put(int xaxis, int yaxis, int xlength, int ylength, const void* buffer);
void text_box_fill(int xaxis, int yaxis, int xlength, int ylength, int chr, int attrib);
void text_box_attr(int xaxis, int yaxis, int xlength, int ylength, int attrib);
void text_box_scroll(int x, int y, int xsize, int ysize, unsigned int chr, unsigned int attr,
                     int updown);
void text_box_border(int xaxis, int yaxis, int xlength, int ylength, int type, int attrib);
