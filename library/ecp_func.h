// The 16-colour picture clip: its 104-byte header, the planar view of a clip,
// the loader and the calls that show a whole clip.
#pragma once

#include <cstdint>
#include <span>

#include "geometry.h"

constexpr unsigned kEcpHeadSize = 104;
inline constexpr uint8_t kClipId[6] = {0x07, 'C', 'L', 'I', 'P', 0x1A};

struct ecp_head_type {
    uint8_t clip_id[6];
    uint8_t clip_type;      // 2 = 640x350, 3 = 640x480, 'S' screen pseudo-clip
    uint8_t storage_method; // 'D' raw, 'C' run-length, 'Z' LZW; 'D' once loaded
    uint16_t x, y;
    uint16_t width, height, bwidth;
    uint16_t max_x, max_y;
    uint8_t num_colors, max_rgb_val, num_planes, active_planes;
    uint16_t reserved_word_1, reserved_word_2;
    uint16_t reserved_bits; // bit i: plane i stored raw
    uint8_t rgb_palette[48];
    uint16_t data_size[4];
    uint8_t* data[4]; // memory only
};

// The planes of a clip as the plane copiers see them.
struct p_d {
    int bwidth;
    uint8_t *p1_beg, *p2_beg, *p3_beg, *p4_beg;
    uint8_t *p1_curr, *p2_curr, *p3_curr, *p4_curr;
    int height;
};
using planar_struct = p_d;

extern p_d glob_planes;
extern p_d* Planes;
extern long base_core;
extern long curr_core;

// The first 32 bytes of a clip header, alike in the 16- and 256-colour clips
// (both header types hold them under the same names): the id, type, storage,
// place and size, screen size, colour and plane counts and reserved words,
// little-endian, each field after the one before. The palette follows.
constexpr size_t kClipHeadShared = 32;

struct clip_head_reader {
    std::span<const uint8_t> in;
    size_t at = 0;
    void bytes(uint8_t* out, size_t n) {
        for (size_t i = 0; i < n; ++i) out[i] = in[at++];
    }
    void u8(uint8_t& v) { v = in[at++]; }
    void u16(uint16_t& v) {
        v = static_cast<uint16_t>(in[at] | (in[at + 1] << 8));
        at += 2;
    }
};

struct clip_head_writer {
    std::span<uint8_t> out;
    size_t at = 0;
    void bytes(const uint8_t* in, size_t n) {
        for (size_t i = 0; i < n; ++i) out[at++] = in[i];
    }
    void u8(uint8_t v) { out[at++] = v; }
    void u16(uint16_t v) {
        out[at++] = static_cast<uint8_t>(v & 0xFF);
        out[at++] = static_cast<uint8_t>(v >> 8);
    }
};

// Visits the shared fields in file order with a reader or a writer.
template <class Head, class Io>
void clip_head_shared_fields(Head& h, Io& io) {
    io.bytes(h.clip_id, sizeof h.clip_id);
    io.u8(h.clip_type);
    io.u8(h.storage_method);
    for (auto* f : {&h.x, &h.y, &h.width, &h.height, &h.bwidth, &h.max_x, &h.max_y}) io.u16(*f);
    for (auto* f : {&h.num_colors, &h.max_rgb_val, &h.num_planes, &h.active_planes}) io.u8(*f);
    for (auto* f : {&h.reserved_word_1, &h.reserved_word_2, &h.reserved_bits}) io.u16(*f);
}

template <class Head>
void clip_head_shared_from_bytes(std::span<const uint8_t, kClipHeadShared> raw, Head& h) {
    clip_head_reader r{raw};
    clip_head_shared_fields(h, r);
}

template <class Head>
void clip_head_shared_to_bytes(const Head& h, std::span<uint8_t, kClipHeadShared> raw) {
    clip_head_writer w{raw};
    clip_head_shared_fields(h, w);
}

// Header fields from the 104 bytes of a file, little-endian, field by field.
void ecp_head_from_bytes(std::span<const uint8_t, kEcpHeadSize> raw, ecp_head_type& h);
void ecp_head_to_bytes(const ecp_head_type& h, std::span<uint8_t, kEcpHeadSize> raw);

// The order in which planes are read: largest stored plane first, later planes
// first among equals.
void ecp_plane_order(const uint16_t data_size[4], int order[4]);

// Where a picture's bytes come from: the picture library's item of that name
// when the library is open and holds it, else the loose file of that name in
// the current folder. Positions count from the picture's first byte; reads of
// a library item stop at the item's length.
struct clip_source {
    int handle = -1;  // the library's handle or the loose file's
    bool own = false; // a loose file, closed by clip_source_close
    long start = 0;   // file position of the picture's first byte
    long length = -1; // the item's length; -1 for a loose file (to its end)
};

// Finds `name`: 1 with `src` filled, else 0 after library error 4 with the name.
int clip_source_open(const char* name, clip_source& src);
// Reads up to out.size() bytes at position `pos`, cut at the item's end: the
// count read (0 at or past the end), or -1 when the file cannot be read.
long clip_source_read(const clip_source& src, long pos, std::span<uint8_t> out);
// Closes a loose file; the library file stays open. `src` is emptied.
void clip_source_close(clip_source& src);

ecp_head_type* ecp_load(const char* name);
// A clip file held in memory (the tools and tests use it).
ecp_head_type* ecp_load_image(std::span<const uint8_t> file);
ecp_head_type* ecp_kill(ecp_head_type* clip);
void latch_planes(p_d* pd, const ecp_head_type* clip);
int clip_ok(const ecp_head_type* clip);
int core_check();
long plane_size(long w, long h);
uint8_t* get_random_plane(int handle, unsigned size, long offset);

int ecp_put_xy(int x, int y, ecp_head_type* clip);
void ecp_a_disp(ecp_head_type* clip);
int ecp_disp(ecp_head_type* clip);
int ecp_disp_area(ecp_head_type* clip, coord_stru* rect);
int ecp_delay(int t);
