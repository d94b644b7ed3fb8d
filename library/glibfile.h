// The picture library file: a container of named items (clips, fonts, texts)
// with an index at its start, either a file of its own or appended to a
// program image after "GLIB". Opened once and kept open for the whole run.
#pragma once

#include <cstdint>

constexpr int kGlibMaxItems = 320;
constexpr int kGlibEntrySize = 17; // 4 bytes offset + 13 bytes name on disk

struct glib_index {
    int32_t offset;     // from the library base; 0 ends the index
    char item_name[13]; // 8.3 name; byte 12 is always a terminator
};

extern int glibfile;
extern glib_index* lib_index;
extern int numpics;
extern long exe2glib_offset;
extern int start_pos;

int init_glibfile(const char* filename);
// Length of the item, with glibfile at its first content byte; 0 when absent.
long look_glib(const char* picname);
void close_glibfile();
