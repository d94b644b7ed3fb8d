/*
 * Turns stored 16-colour clips into four uncompressed planes in memory and shows them whole or in
 * part. A named picture or an in-memory file is wrapped as a Source and passed to load_from, which
 * checks the header, fills the planes and returns either a complete clip or NULL with everything
 * freed. The display calls point the shared glob_planes at a clip's planes through latch_planes
 * before the plane copiers run. A loaded clip belongs to the caller until ecp_kill.
 */
#include "ecp_func.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

#include "de_lzw.h"
#include "decode.h"
#include "delay.h"
#include "drawlog.h"
#include "ega_func.h"
#include "far_file.h"
#include "getkey.h"
#include "glibfile.h"
#include "liberrno.h"
#include "memtrap.h"
#include "pc/pc.h"
#include "putplane.h"
#include "vmode.h"

p_d glob_planes{};
p_d* Planes = &glob_planes;
// core_check keeps both: free memory at its first call and the lowest figure since. Zero in
// base_core means not yet measured.
long base_core = 0;
long curr_core = 0;

namespace {

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Reads bytes at an absolute position of the clip's source; the count or -1.
using ReadAt = std::function<long(long offset, std::span<uint8_t> out)>;

struct Source {
    ReadAt read_at;
    long start = 0;      // position of the header
    long end = LONG_MAX; // first position past the clip's bytes
};

// Clamps a read to the clip's own range, so a reader can rely on offset <= end. With end 1000,
// asking for 104 bytes at 990 reads 10. An offset outside the range counts as end of data and
// gives 0, not an error.
long bounded_read(const Source& src, long offset, std::span<uint8_t> out) {
    if (offset < src.start || offset > src.end) return 0;
    long room = src.end - offset;
    if (static_cast<long>(out.size()) > room) out = out.first(static_cast<size_t>(room));
    return src.read_at(offset, out);
}

void free_planes(ecp_head_type* h) {
    for (auto& d : h->data) {
        if (d != nullptr) ffreetrap(d);
        d = nullptr;
    }
}

// Works at any stage of a failed load, because planes not yet allocated are still NULL and are
// skipped.
ecp_head_type* give_up(ecp_head_type* h) {
    free_planes(h);
    ffreetrap(h);
    return nullptr;
}

// A block of `bufsize` zero-filled bytes holding `size` stored bytes read at
// `offset`; NULL after the reader's message when they cannot all be read.
uint8_t* read_block(const Source& src, unsigned size, long offset, unsigned bufsize) {
    // Allocating the larger of the two sizes lets a stored plane longer than bufsize fit and
    // leaves a shorter one with a zero tail. The extra byte keeps the request above zero when both
    // are 0.
    auto* block = static_cast<uint8_t*>(try_fcalloctrap(std::max(size, bufsize) + 1u, 1));
    if (block == nullptr) {
        pc::con_eprintf("Unable to malloc data\n");
        return nullptr;
    }
    long n = bounded_read(src, offset, std::span<uint8_t>(block, size));
    if (n != static_cast<long>(size)) {
        pc::con_eprintf("Unable to read in a full pool\n");
        ffreetrap(block);
        return nullptr;
    }
    return block;
}

bool read_header(const Source& src, ecp_head_type* h) {
    uint8_t raw[kEcpHeadSize] = {};
    long n = bounded_read(src, src.start, raw);
    if (n == 0) {
        pc::con_eprintf("End of file while reading header\n");
        return false;
    }
    if (n != static_cast<long>(kEcpHeadSize)) {
        pc::con_eprintf("Error.  Unable to read in entire header.  %d\n", static_cast<int>(n));
        return false;
    }
    ecp_head_from_bytes(raw, *h);
    return true;
}

bool check_header(ecp_head_type* h) {
    if (std::memcmp(h->clip_id, kClipId, sizeof kClipId) != 0) {
        pc::con_eprintf("Error.  Clip ID incomplete or missing\n");
        return false;
    }
    if (h->storage_method == 'E') {
        pc::con_eprintf("Not ready to load CHUNKY data yet\n");
        return false;
    }
    if (h->storage_method == 1) h->storage_method = 'D';
    if (h->storage_method != 'D' && h->storage_method != 'C' && h->storage_method != 'Z') {
        pc::con_eprintf("Unknown storage method!\n");
        return false;
    }
    // A width of 640 needs a bwidth of 80, so plane_size divides without remainder. The 0xFFFF
    // limit keeps the later casts of the plane size to the 16-bit data_size lossless; 640x350
    // gives 28000.
    if (static_cast<unsigned>(h->width) != 8u * h->bwidth ||
        plane_size(h->width, h->height) > 0xFFFF) {
        pc::con_eprintf("Error.  Clip size does not match its planes\n");
        return false;
    }
    return true;
}

// Allocates the decode buffers of the compressed planes, zero-filled, and
// decodes each into its buffer, in list order; false when one fails.
bool decode_planes(const Source& src, ecp_head_type* h, const int (&order)[4],
                   const long (&offset)[4], unsigned psize) {
    // This pass allocates all compressed planes before any stored bytes are read. On failure the
    // buffers made so far stay in h->data for give_up.
    for (int i : order) {
        if (h->reserved_bits & (1 << i)) continue;
        h->data[i] = static_cast<uint8_t*>(try_fcalloctrap(psize + 2u, 1));
        if (h->data[i] == nullptr) return false;
    }
    for (int i : order) {
        if (h->reserved_bits & (1 << i)) continue;
        uint8_t* tmp = read_block(src, h->data_size[i], offset[i], 0);
        if (tmp == nullptr) {
            pc::con_eprintf("Unable to read in data plane #%d\n", i);
            return false;
        }
        // The input span needs the stored length, so data_size may take the decoded size only
        // after this. The output span includes the two spare bytes beyond psize.
        std::span<const uint8_t> in(tmp, h->data_size[i]);
        std::span<uint8_t> out(h->data[i], psize + 2u);
        if (h->storage_method == 'Z')
            lzw_decompress(in, out);
        else
            pcx_decode(in, out);
        h->data_size[i] = static_cast<uint16_t>(psize);
        ffreetrap(tmp);
    }
    return true;
}

// Reads the planes stored raw (their reserved bit set), in list order.
bool read_raw_planes(const Source& src, ecp_head_type* h, const int (&order)[4],
                     const long (&offset)[4], unsigned psize) {
    for (int i : order) {
        if (!(h->reserved_bits & (1 << i))) continue;
        h->data[i] = read_block(src, h->data_size[i], offset[i], psize);
        if (h->data[i] == nullptr) {
            pc::con_eprintf("Unable to read in data plane #%d\n", i);
            return false;
        }
        h->data_size[i] = static_cast<uint16_t>(psize);
    }
    return true;
}

ecp_head_type* load_from(const Source& src) {
    auto* h = static_cast<ecp_head_type*>(try_fmalloctrap(sizeof(ecp_head_type)));
    if (h == nullptr) {
        pc::con_eprintf("Error.  Unable to far malloc .ECP header\n");
        return nullptr;
    }
    // Must come before the first step that can fail, since give_up frees each non-null plane
    // pointer it finds.
    std::memset(h, 0, sizeof *h);
    if (!read_header(src, h) || !check_header(h)) return give_up(h);

    const auto psize = static_cast<unsigned>(plane_size(h->width, h->height));
    const bool raw_clip = h->storage_method == 'D';
    long offset[4];
    // Planes lie back to back after the header. Stored sizes of 500, 400 and 300 with the header
    // at 0 put the planes at 104, 604, 1004 and 1304. The offsets must be fixed before
    // decode_planes, which overwrites data_size. A raw clip ignores the stored sizes and uses
    // psize for each plane.
    for (int i = 0; i < 4; ++i) {
        h->data[i] = nullptr;
        if (raw_clip) h->data_size[i] = static_cast<uint16_t>(psize);
        offset[i] = i == 0 ? src.start + kEcpHeadSize : offset[i - 1] + h->data_size[i - 1];
    }
    int order[4];
    ecp_plane_order(h->data_size, order);
    // Sends all four planes to read_raw_planes. In a compressed clip the bits come from the file
    // and split the work: 0x05 leaves planes 1 and 3 to decode_planes.
    if (raw_clip) h->reserved_bits = 0x0F;

    if (!raw_clip && !decode_planes(src, h, order, offset, psize)) return give_up(h);
    if (!read_raw_planes(src, h, order, offset, psize)) return give_up(h);
    // Changed only now, because decode_planes picks its decoder by the stored method.
    h->storage_method = 'D';
    core_check();
    return h;
}

} // namespace

// Plane sizes start at byte 80, after 32 shared bytes and 48 of palette. The 16 bytes from 88 on
// are not taken over.
void ecp_head_from_bytes(std::span<const uint8_t, kEcpHeadSize> raw, ecp_head_type& h) {
    clip_head_shared_from_bytes(raw.first<kClipHeadShared>(), h);
    std::memcpy(h.rgb_palette, raw.data() + kClipHeadShared, sizeof h.rgb_palette);
    for (int i = 0; i < 4; ++i) h.data_size[i] = le16(raw.data() + 80 + 2 * i);
    for (auto& d : h.data) d = nullptr;
}

void ecp_head_to_bytes(const ecp_head_type& h, std::span<uint8_t, kEcpHeadSize> raw) {
    std::memset(raw.data(), 0, kEcpHeadSize);
    clip_head_shared_to_bytes(h, raw.first<kClipHeadShared>());
    std::memcpy(raw.data() + kClipHeadShared, h.rgb_palette, sizeof h.rgb_palette);
    for (int i = 0; i < 4; ++i) put16(raw.data() + 80 + 2 * i, h.data_size[i]);
}

// An insertion sort that steps past strictly larger planes only, which puts a later plane before
// an earlier equal one. Sizes 100, 300, 300, 50 give the order 2, 1, 0, 3.
void ecp_plane_order(const uint16_t data_size[4], int order[4]) {
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        int at = 0;
        while (at < n && data_size[order[at]] > data_size[i]) ++at;
        for (int k = n; k > at; --k) order[k] = order[k - 1];
        order[at] = i;
        ++n;
    }
}

int clip_source_open(const char* name, clip_source& src) {
    src = clip_source{};
    if (name == nullptr) return 0;
    long len = glibfile != -1 ? look_glib(name) : 0;
    if (len > 0) {
        src.handle = glibfile;
        // A seek of 0 from the current place only reports it, so look_glib must have left the
        // handle at the item's first byte.
        src.start = far_seek(glibfile, 0, 1);
        src.length = len;
        return 1;
    }
    int handle = far_open(name, 0);
    if (handle < 0) {
        signal_liberrno(4, name);
        return 0;
    }
    src.handle = handle;
    src.own = true;
    return 1;
}

long clip_source_read(const clip_source& src, long pos, std::span<uint8_t> out) {
    if (src.handle < 0 || pos < 0) return -1;
    if (src.length >= 0) {
        if (pos >= src.length) return 0;
        long room = src.length - pos;
        if (static_cast<long>(out.size()) > room) out = out.first(static_cast<size_t>(room));
    }
    // Each read seeks for itself, so planes can be read in any order and the position left by an
    // earlier read does not matter.
    long at = src.start + pos;
    if (far_seek(src.handle, at, 0) != at) return -1;
    return far_read_checked(src.handle, out);
}

void clip_source_close(clip_source& src) {
    if (src.own && src.handle >= 0) far_close(src.handle);
    src = clip_source{};
}

ecp_head_type* ecp_load(const char* name) {
    if (name == nullptr) return nullptr;
    clip_source cs;
    if (!clip_source_open(name, cs)) return nullptr;
    Source src;
    // The reader refers to cs, which must therefore stay open until load_from returns. Positions
    // count from the picture's first byte, so src.start stays 0 even for a library item.
    src.read_at = [&cs](long offset, std::span<uint8_t> out) -> long {
        return clip_source_read(cs, offset, out);
    };
    ecp_head_type* clip = load_from(src);
    clip_source_close(cs);
    if (drawlog_on) drawlog_name_clip(clip, name);
    return clip;
}

ecp_head_type* ecp_load_image(std::span<const uint8_t> file) {
    Source src;
    src.end = static_cast<long>(file.size());
    src.read_at = [file](long offset, std::span<uint8_t> out) -> long {
        // bounded_read has already held offset to the file size, so the subtraction cannot wrap.
        size_t n = std::min(out.size(), file.size() - static_cast<size_t>(offset));
        std::copy_n(file.begin() + offset, n, out.begin());
        return static_cast<long>(n);
    };
    return load_from(src);
}

ecp_head_type* ecp_kill(ecp_head_type* clip) {
    if (clip == nullptr) return nullptr;
    if (drawlog_on) drawlog_name_clip(clip, nullptr);
    free_planes(clip);
    ffreetrap(clip);
    return nullptr;
}

// Copies addresses, not pixels, so pd is usable only until the clip is freed. The curr pointers
// keep their old values.
void latch_planes(p_d* pd, const ecp_head_type* clip) {
    pd->bwidth = clip->bwidth;
    pd->height = clip->height;
    pd->p1_beg = clip->data[0];
    pd->p2_beg = clip->data[1];
    pd->p3_beg = clip->data[2];
    pd->p4_beg = clip->data[3];
}

int clip_ok(const ecp_head_type* clip) {
    if (clip == nullptr || std::memcmp(clip->clip_id, kClipId, sizeof kClipId) != 0) return 0;
    if (static_cast<unsigned>(clip->bwidth) > static_cast<unsigned>(G_BWIDTH)) return 0;
    for (auto* d : clip->data)
        if (d == nullptr) return 0;
    return 1;
}

int core_check() {
    long now = static_cast<long>(pc::farcoreleft());
    if (base_core == 0) {
        base_core = curr_core = now;
    } else if (now < curr_core) {
        curr_core = now;
    }
    return 1;
}

long plane_size(long w, long h) {
    return w * h / 8;
}

uint8_t* get_random_plane(int handle, unsigned size, long offset) {
    Source src;
    src.read_at = [handle](long off, std::span<uint8_t> out) -> long {
        if (far_seek(handle, off, 0) != off) return -1;
        return far_read_checked(handle, out);
    };
    src.start = 0;
    return read_block(src, size, offset, 0);
}

int ecp_put_xy(int x, int y, ecp_head_type* clip) {
    if (clip == nullptr) return -1;
    for (auto* d : clip->data)
        if (d == nullptr) return -1;
    if (static_cast<unsigned>(clip->bwidth) > static_cast<unsigned>(G_BWIDTH)) {
        pc::con_eprintf("Error.  Clip is too wide to be displayed\n");
        get_key();
        return -1;
    }
    const drawlog_picture_scope placed(clip, x, y, clip->width, clip->height);
    latch_planes(&glob_planes, clip);
    put_plane(0, x, y, clip->bwidth, clip->height, &glob_planes);
    clear_pixel_mode();
    return 0;
}

// Draws on the off-screen page first, then copies the picture to its place. The last row used
// there, S2_LINE + height - 1, may be at most 818.
void ecp_a_disp(ecp_head_type* clip) {
    if (clip == nullptr) return;
    const drawlog_picture_scope placed(clip, clip->x, clip->y, clip->width, clip->height);
    // A clip taller than the off-screen page was not drawn there: nothing to copy.
    if (ecp_put_xy(0, S2_LINE, clip) == 0 && S2_LINE + clip->height <= 819)
        ega_move(clip->x, clip->y, 0, S2_LINE, clip->width, clip->height);
    clear_pixel_mode();
}

int ecp_disp(ecp_head_type* clip) {
    vmode(GRAPHICS_MODE);
    if (clip != nullptr) ecp_put_xy(clip->x, clip->y, clip);
    clear_pixel_mode();
    return 0;
}

namespace {
// Signs are tested before the casts, as a negative value would become a huge unsigned one. Columns
// count in whole bytes: x1 = 12 with width 20 gives bx 1 and bw 2, so the clip needs a bwidth of
// at least 3. The last test limits the area to what the off-screen page holds at 80 bytes a row.
bool area_fits(const ecp_head_type* clip, const coord_stru* r) {
    if (r == nullptr || r->x1 < 0 || r->y1 < 0 || r->width < 0 || r->height < 0) return false;
    unsigned bx = static_cast<unsigned>(r->x1) / 8, bw = static_cast<unsigned>(r->width) / 8;
    if (bx + bw > clip->bwidth) return false;
    if (static_cast<unsigned>(r->y1) + static_cast<unsigned>(r->height) > clip->height)
        return false;
    return bw * static_cast<unsigned>(r->height) <= (819u - S2_LINE) * 80u;
}
} // namespace

int ecp_disp_area(ecp_head_type* clip, coord_stru* rect) {
    bool ok = clip != nullptr;
    if (ok)
        for (auto* d : clip->data) ok = ok && d != nullptr;
    if (ok && static_cast<unsigned>(clip->bwidth) > static_cast<unsigned>(G_BWIDTH)) {
        pc::con_eprintf("Error.  Clip is too wide to be displayed\n");
        get_key();
        ok = false;
    }
    if (ok && !area_fits(clip, rect)) ok = false;
    if (!ok) {
        // All refusals meet here. The mode changes before the messages are printed and is not
        // changed back.
        vmode(0);
        pc::con_eprintf("Error.  Unable to display clip\n");
        pc::con_eprintf("Press a key to continue.\n");
        get_key();
        return -1;
    }
    const drawlog_picture_scope placed(clip, rect->x1, rect->y1, rect->width, rect->height);
    latch_planes(&glob_planes, clip);
    put_plane_box_mass(0, rect->x1, rect->y1, rect->width / 8, rect->height, &glob_planes);
    ega_move_mass(rect->x1, rect->y1, 0, S2_LINE, rect->width, rect->height);
    clear_pixel_mode();
    return 0;
}

int ecp_delay(int t) {
    clear_pixel_mode();
    jdelay(t * 10);
    return t;
}
