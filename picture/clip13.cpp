/*
 * Loads, builds, frees and draws 256-colour clips, and moves palettes to the VGA DAC. Both loaders
 * wrap their input in a Source and share load_from, which checks the header and puts the pixels,
 * one byte each, in the clip's first block. The effects differ in the order in which they visit a
 * clip, but they all draw through put_clip_pixel, which keeps to the picture and the screen.
 * Colours go from a clip or paint block to a table, then through dac_buffer to the ports in
 * upload_palette.
 */
#include "clip13.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

#include "delay.h"
#include "drawlog.h"
#include "ecp_func.h"
#include "gfx13.h"
#include "memtrap.h"
#include "pc/pc.h"
#include "vidlib.h"
#include "vtrace.h"

std::array<rgb_node, 256> palette_table{};
std::array<uint8_t, 768> dac_buffer{};

namespace {

// Where a clip's bytes come from: [start, end) of a file read through read_at.
struct Source {
    // Absolute positions, while the offsets given to read_bounded count from start.
    long start = 0, end = 0;
    std::function<long(long, std::span<uint8_t>)> read_at;
};

void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Reads up to out.size() bytes at `offset` from the start, never past the end.
long read_bounded(const Source& src, long offset, std::span<uint8_t> out) {
    const long avail = src.end - src.start - offset;
    if (avail <= 0) return 0;
    const size_t n = std::min(out.size(), static_cast<size_t>(avail));
    return src.read_at(src.start + offset, out.first(n));
}

// Frees the header alone, so it may be called only while no pixel block is attached. read_pixels
// keeps to this by storing its block in the header as the last step, after the read has succeeded.
ecp256_head_type* give_up(ecp256_head_type* h) {
    ffreetrap(h);
    return nullptr;
}

bool read_pixels(const Source& src, ecp256_head_type* h) {
    const uint32_t size = uint32_t{h->width} * h->height;
    // The product of two 16-bit sizes fits in 32 bits. It must also fit the 16-bit data_size
    // field: a full screen, 320 * 200 = 64000, does, while 320 * 205 = 65600 is refused.
    if (size > 0xFFFF) {
        pc::con_eprintf("Error.  Clip pixels pass 65535 bytes\n");
        return false;
    }
    // An empty picture loads successfully with a null first block; has_pixels later keeps the
    // effects from touching it.
    if (size == 0) return true;
    auto* block = static_cast<uint8_t*>(try_fmalloctrap(size));
    if (block == nullptr) {
        pc::con_eprintf("Error.  Unable to far malloc clip pixels\n");
        return false;
    }
    if (read_bounded(src, kClip13HeadSize, std::span<uint8_t>(block, size)) != long{size}) {
        pc::con_eprintf("Error.  Unable to read in clip pixels\n");
        ffreetrap(block);
        return false;
    }
    h->data[0] = block;
    h->data_size[0] = static_cast<uint16_t>(size);
    return true;
}

ecp256_head_type* load_from(const Source& src) {
    auto* h = static_cast<ecp256_head_type*>(try_fmalloctrap(sizeof(ecp256_head_type)));
    if (h == nullptr) {
        pc::con_eprintf("Error.  Unable to far malloc .ECP header\n");
        return nullptr;
    }
    std::array<uint8_t, kClip13HeadSize> raw{};
    const long n = read_bounded(src, 0, raw);
    // Zero or less covers both an empty source and a failed read; a short header is reported
    // separately with its length.
    if (n <= 0) {
        pc::con_eprintf("End of file while reading header\n");
        return give_up(h);
    }
    if (n != long{kClip13HeadSize}) {
        pc::con_eprintf("Error.  Unable to read in entire header.  %d\n", static_cast<int>(n));
        return give_up(h);
    }
    // The header memory is uninitialised until this call, which also nulls the block pointers. The
    // earlier exits free the header without looking at them.
    clip13_head_from_bytes(raw, *h);
    if (std::memcmp(h->clip_id, kClipId, sizeof kClipId) != 0) {
        pc::con_eprintf("Error.  Clip ID incomplete or missing\n");
        return give_up(h);
    }
    if (!read_pixels(src, h)) return give_up(h);
    h->storage_method = 'D';
    core_check();
    return h;
}

// The clip's pixel at column c, row r of the clip.
uint8_t pixel_of(const ecp256_head_type* clip, int c, int r) {
    const long at = long{r} * clip->width + c;
    return at < clip->data_size[0] ? clip->data[0][at] : 0;
}

// Copies one clip pixel to its place on the screen.
void put_clip_pixel(const ecp256_head_type* clip, int c, int r) {
    if (c < 0 || r < 0 || c >= clip->width || r >= clip->height) return;
    const int x = clip->x + c, y = clip->y + r;
    if (x >= kScreen13W || y >= kScreen13H) return;
    put_pixel_offset(pixel_of(clip, c, r), long{y} * kScreen13W + x);
}

void copy_row(const ecp256_head_type* clip, int r) {
    for (int c = 0; c < clip->width; ++c) put_clip_pixel(clip, c, r);
}

void copy_column(const ecp256_head_type* clip, int c) {
    for (int r = 0; r < clip->height; ++r) put_clip_pixel(clip, c, r);
}

bool has_pixels(const ecp256_head_type* clip) {
    return clip != nullptr && clip->data[0] != nullptr && clip->width > 0 && clip->height > 0;
}

} // namespace

// The block sizes stored in the file are ignored; read_pixels works out the size from width and
// height instead.
void clip13_head_from_bytes(std::span<const uint8_t, kClip13HeadSize> raw, ecp256_head_type& h) {
    clip_head_shared_from_bytes(raw.first<kClipHeadShared>(), h);
    std::memcpy(h.rgb_palette, raw.data() + kClipHeadShared, sizeof h.rgb_palette);
    for (int i = 0; i < kClip13Blocks; ++i) {
        h.data_size[i] = 0;
        h.data[i] = nullptr;
    }
}

void clip13_head_to_bytes(const ecp256_head_type& h, std::span<uint8_t, kClip13HeadSize> raw) {
    uint8_t* p = raw.data();
    std::memset(p, 0, kClip13HeadSize);
    clip_head_shared_to_bytes(h, raw.first<kClipHeadShared>());
    std::memcpy(p + kClipHeadShared, h.rgb_palette, sizeof h.rgb_palette);
    // Eight 16-bit sizes, low byte first, in bytes 800 to 815.
    for (int i = 0; i < kClip13Blocks; ++i) put16(p + 800 + 2 * i, h.data_size[i]);
}

ecp256_head_type* load_clip13(const char* name) {
    if (name == nullptr) return nullptr;
    clip_source file;
    if (!clip_source_open(name, file)) return nullptr;
    Source src;
    // With an unknown length the end is set as far off as possible, so read_bounded does not limit
    // the read and the end shows as a short count.
    src.end = file.length >= 0 ? file.length : std::numeric_limits<long>::max();
    // The reader holds file by reference, so load_from must finish before the source is closed.
    src.read_at = [&file](long offset, std::span<uint8_t> out) {
        return clip_source_read(file, offset, out);
    };
    ecp256_head_type* clip = load_from(src);
    clip_source_close(file);
    if (drawlog_on) drawlog_name_clip(clip, name);
    return clip;
}

// The clip gets its own copy of the header and pixels, so the caller's bytes need to live only
// until the return.
ecp256_head_type* load_clip13_image(std::span<const uint8_t> file) {
    Source src;
    src.end = static_cast<long>(file.size());
    src.read_at = [file](long offset, std::span<uint8_t> out) -> long {
        // The subtraction cannot wrap, because read_bounded calls the reader only with an offset
        // below the size.
        const size_t n = std::min(out.size(), file.size() - static_cast<size_t>(offset));
        std::copy_n(file.begin() + offset, n, out.begin());
        return static_cast<long>(n);
    };
    return load_from(src);
}

// Returns a zero-filled clip widened to whole groups of 8 columns. For x = 13 and width = 10, rx
// is 8 and bwidth is (13 + 10 - 8 + 7) / 8 = 2, so the clip covers columns 8 to 23. The caller
// frees it with free_clip13.
ecp256_head_type* new_clip13(int clip_type, int x, int y, int width, int height) {
    if (width < 0 || height < 0) return nullptr;
    auto* h = static_cast<ecp256_head_type*>(try_fmalloctrap(sizeof(ecp256_head_type)));
    if (h == nullptr) {
        pc::con_eprintf("Unable to allocate space for header\n");
        return nullptr;
    }
    std::memset(h, 0, sizeof *h);
    std::memcpy(h->clip_id, kClipId, sizeof kClipId);
    h->clip_type = static_cast<uint8_t>(clip_type);
    h->storage_method = 'D';
    const int rx = x / 8 * 8;
    h->x = static_cast<uint16_t>(rx);
    h->y = static_cast<uint16_t>(y);
    h->bwidth = static_cast<uint16_t>((x + width - rx + 7) / 8);
    h->width = static_cast<uint16_t>(8 * h->bwidth);
    h->height = static_cast<uint16_t>(height);
    h->max_x = 320;
    h->max_y = 200;
    h->num_planes = 8;
    h->active_planes = 0x0F;
    h->reserved_word_1 = 0xAFDE;
    h->reserved_word_2 = 0xDEFA;
    for (int i = 0; i < 256; ++i) {
        h->rgb_palette[3 * i] = 'R';
        h->rgb_palette[3 * i + 1] = 'G';
        h->rgb_palette[3 * i + 2] = 'B';
    }
    // Size of each of the eight blocks, one byte for 8 columns: 40 * 200 = 8000 for a full screen.
    // A loaded clip instead has its pixels in block 0.
    const uint32_t size = uint32_t{h->bwidth} * h->height;
    if (size > 0xFFFF) return give_up(h);
    for (int i = 0; i < kClip13Blocks; ++i) {
        h->data_size[i] = static_cast<uint16_t>(size);
        // A zero size still asks for one byte, so that a null result means a failed allocation.
        h->data[i] = static_cast<uint8_t*>(try_fmalloctrap(size == 0 ? 1 : size));
        if (h->data[i] == nullptr) {
            // The header was zeroed, so the blocks not yet allocated are null and free_clip13
            // skips them.
            free_clip13(h);
            return nullptr;
        }
        std::memset(h->data[i], 0, size);
    }
    core_check();
    return h;
}

// Accepts null and clips with some blocks missing. The log entry goes first, while the pointer
// still belongs to this clip.
int free_clip13(ecp256_head_type* clip) {
    if (clip == nullptr) return 0;
    if (drawlog_on) drawlog_name_clip(clip, nullptr);
    for (uint8_t* block : clip->data)
        if (block != nullptr) ffreetrap(block);
    ffreetrap(clip);
    return 0;
}

int clip_palette_to_table(const ecp256_head_type* clip, std::array<rgb_node, 256>& table) {
    if (clip == nullptr) return 0;
    for (size_t i = 0; i < 256; ++i)
        table[i] = {clip->rgb_palette[3 * i], clip->rgb_palette[3 * i + 1],
                    clip->rgb_palette[3 * i + 2]};
    return 0;
}

// Replaces entries 176 to 245 and leaves the rest of the table as it was; block entry 0 lands at
// 176.
int copy_colour_entries(const color_palette* block, std::array<rgb_node, 256>& table) {
    if (block == nullptr) return 0;
    for (int i = 0; i < kPaintEntries; ++i)
        table[static_cast<size_t>(kPaintFirst + i)] = {
            block->rgb[i][0] & 0xFF, block->rgb[i][1] & 0xFF, block->rgb[i][2] & 0xFF};
    return 0;
}

// Changes dac_buffer but not the display; the colour shows after upload_palette sends the buffer.
int set_dac_entry(int index, int r, int g, int b) {
    if (VideoCard1 != VC_VGA || index < 0 || index > 255) return 0;
    const size_t at = static_cast<size_t>(index) * 3;
    dac_buffer[at] = static_cast<uint8_t>(r);
    dac_buffer[at + 1] = static_cast<uint8_t>(g);
    dac_buffer[at + 2] = static_cast<uint8_t>(b);
    return 0;
}

int upload_palette(const std::array<rgb_node, 256>& table) {
    for (int i = 0; i < 256; ++i) {
        const rgb_node& e = table[static_cast<size_t>(i)];
        set_dac_entry(i, e.r & 0xFF, e.g & 0xFF, e.b & 0xFF);
    }
    // Returns at the start of a vertical retrace, so the upload begins while no picture lines are
    // being drawn.
    WAIT_FOR_VTRACE();
    // 3C6h is the pixel mask; FFh lets all eight bits of a pixel select its colour. 3C8h then sets
    // the entry to write, and 3C9h takes its red, green and blue in that order.
    pc::outp(0x3C6, 0xFF);
    for (int i = 0; i < 256; ++i) {
        pc::outp(0x3C8, static_cast<uint8_t>(i));
        for (int k = 0; k < 3; ++k) pc::outp(0x3C9, dac_buffer[static_cast<size_t>(3 * i + k)]);
    }
    return 0;
}

// Effects 1 and 2 uncover columns from the left and from the right, 9 and 10 rows from the top and
// from the bottom. Any other number draws nothing. The delay follows each column or row, so a
// wider or taller clip takes longer.
int show_clip13(const ecp256_head_type* clip, int delay, int effect) {
    if (!has_pixels(clip)) return 0;
    const drawlog_picture_scope placed(clip, clip->x, clip->y, clip->width, clip->height);
    const int w = clip->width, h = clip->height;
    switch (effect) {
    case 1:
        for (int c = 0; c < w; ++c) copy_column(clip, c), jdelay(delay);
        break;
    case 2:
        for (int c = w - 1; c >= 0; --c) copy_column(clip, c), jdelay(delay);
        break;
    case 9:
        for (int r = 0; r < h; ++r) copy_row(clip, r), jdelay(delay);
        break;
    case 10:
        for (int r = h - 1; r >= 0; --r) copy_row(clip, r), jdelay(delay);
        break;
    default:
        break;
    }
    return 0;
}

int show_clip13_plain(const ecp256_head_type* clip) {
    if (!has_pixels(clip)) return 0;
    const drawlog_picture_scope placed(clip, clip->x, clip->y, clip->width, clip->height);
    for (int r = 0; r < clip->height; ++r) copy_row(clip, r);
    return 0;
}

// Each frame draws a ring one row thick and two columns wide, further in than the last. Frame 10
// draws rows 10 and 189 from column 20 to 299. Frame 79 reaches the middle columns 158 to 161 and
// completes the cover; the later frames repaint it.
int closing_wipe(int colour, int delay) {
    for (int i = 0; i < 100; ++i) {
        line13(colour, 2 * i, i, 2 * i + 320 - 4 * i - 1, i);
        line13(colour, 2 * i, 199 - i, 2 * i + 320 - 4 * i - 1, 199 - i);
        for (int x : {2 * i, 2 * i + 1, 318 - 2 * i, 319 - 2 * i}) line13(colour, x, i, x, 199 - i);
        jdelay(delay);
    }
    if (drawlog_on) drawlog_fill(0, 0, kScreen13W, kScreen13H, colour);
    return 0;
}

int reveal_inward(const ecp256_head_type* clip, int delay) {
    if (!has_pixels(clip)) return 0;
    const drawlog_picture_scope placed(clip, clip->x, clip->y, clip->width, clip->height);
    const int w = clip->width, h = clip->height;
    // Half the shorter side, so that 2 * i + 1 stays inside the width and row i stays in the upper
    // half.
    const int frames = std::min(w, h) / 2;
    for (int i = 0; i < frames; ++i) {
        for (int c = 2 * i; c < w - 2 * i; ++c) {
            put_clip_pixel(clip, c, i);
            put_clip_pixel(clip, c, h - 1 - i);
        }
        for (int r = i; r < h - i; ++r)
            for (int c : {2 * i, 2 * i + 1, w - 2 - 2 * i, w - 1 - 2 * i})
                put_clip_pixel(clip, c, r);
        jdelay(delay);
    }
    // An odd middle that no frame reached.
    show_clip13_plain(clip);
    return 0;
}

int reveal_from_centre(const ecp256_head_type* clip, int delay) {
    if (!has_pixels(clip)) return 0;
    const drawlog_picture_scope placed(clip, clip->x, clip->y, clip->width, clip->height);
    const int w = clip->width, h = clip->height;
    // Leaves n at 0 when a side is under 4 pixels; the return below then avoids dividing by zero.
    const int n = std::min(w, h) / 4;
    if (n == 0) return show_clip13_plain(clip); // too small for any step
    const int sx = w / n, sy = h / n;
    // The revealed area in clip coordinates.
    const int cy = h / 2;
    int left = w / 2, top = cy, rw = 0;
    // Frame 0 has no width and just waits. For a 320x200 clip n is 50, with steps of 6 columns and
    // 4 rows; frame 26, the last, shows columns 4 to 315 and every row, and the closing plain draw
    // adds the edges.
    for (int frame = 0; frame <= (n + 2) / 2; ++frame) {
        for (int r = cy; r >= top; --r)
            for (int c = left; c < left + rw; ++c) put_clip_pixel(clip, c, r);
        for (int r = cy; r < cy + (cy - top) && r < h; ++r)
            for (int c = left; c < left + rw; ++c) put_clip_pixel(clip, c, r);
        jdelay(delay);
        left = std::max(left - sx, 0);
        top = std::max(top - sy, 0);
        rw = std::min(rw + 2 * sx, w);
    }
    // Rows and columns the steps' rounding left out.
    show_clip13_plain(clip);
    return 0;
}

// Both corners are inclusive, and the rectangle is cut to the screen. Reversed corners change
// nothing.
int recolour_rect(int x1, int y1, int x2, int y2, int old_colour, int new_colour) {
    for (int y = std::max(y1, 0); y <= y2 && y < kScreen13H; ++y)
        for (int x = std::max(x1, 0); x <= x2 && x < kScreen13W; ++x) {
            const long at = long{y} * kScreen13W + x;
            if (read_pixel13(at) == (old_colour & 0xFF)) put_pixel_offset(new_colour, at);
        }
    return 0;
}
