/*
 * Opens a picture library, loads its index into memory and finds items by name. init_glibfile must
 * succeed first; look_glib then leaves the shared handle glibfile just past an item's length,
 * ready for the caller to read the content. The library may begin the file or follow a program
 * image, and exe2glib_offset, added to the index offsets, covers both cases. Failures go through
 * signal_liberrno, which can end the program; if it returns, the caller gets -1 or 0.
 */
#include "glibfile.h"

#include <array>
#include <cstring>

#include "far_file.h"
#include "liberrno.h"
#include "memtrap.h"

int glibfile = -1;
glib_index* lib_index = nullptr;
int numpics = 0;
long exe2glib_offset = 0;
int start_pos = 0;

namespace {

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
int32_t le32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

// The handle is closed and reset before the error is signalled, so that look_glib finds no open
// library if the program goes on.
int refuse(const char* context) {
    far_close(glibfile);
    glibfile = -1;
    signal_liberrno(7, context);
    return -1;
}

bool read_exact(std::span<uint8_t> buf) {
    return far_read_checked(glibfile, buf) == static_cast<long>(buf.size());
}

// Positions the file at the first index entry; the index size, or -1.
long locate_index(const char* filename) {
    std::array<uint8_t, 27> head{};
    if (!read_exact(head)) return refuse("glibfile getting data header");
    exe2glib_offset = 0;
    if (head[0] == 'M' && head[1] == 'Z') {
        // The program header gives the image size in 512-byte pages and the bytes used in the last
        // one, 0 meaning a full page. Three pages with 100 bytes in the last make 1536 - 412 =
        // 1124.
        long pages = le16(&head[4]);
        long last = le16(&head[2]);
        long image = pages * 512;
        if (last != 0) image -= 512 - last;
        std::array<uint8_t, 8> sig{};
        if (far_seek(glibfile, image, 0) != image || !read_exact(sig) ||
            std::memcmp(sig.data(), "GLIB", 4) != 0) {
            exe2glib_offset = 0;
            return refuse(filename);
        }
        // The base is set so that the index size word sits at its start and the entries at base +
        // 2, just as in a library that is a file of its own.
        exe2glib_offset = image + 6;
        return le16(&sig[6]);
    }
    if (far_seek(glibfile, 2, 0) != 2) return refuse("index file positioning");
    return le16(&head[0]);
}

// Reads entries into lib_index; the count, or -1 when an entry is cut short.
int read_entries() {
    int n = 0;
    while (n < kGlibMaxItems) {
        std::array<uint8_t, kGlibEntrySize> raw{};
        if (!read_exact(raw)) return -1;
        glib_index& e = lib_index[n];
        e.offset = le32(raw.data());
        std::memcpy(e.item_name, raw.data() + 4, sizeof e.item_name);
        e.item_name[12] = '\0';
        // The end entry has been read by now, so its 17 bytes count in the file position but not
        // in the number of items.
        if (e.offset == 0) break;
        ++n;
    }
    return n;
}

bool same_name(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca >= 'a' && ca <= 'z') ca = static_cast<unsigned char>(ca - 32);
        if (cb >= 'a' && cb <= 'z') cb = static_cast<unsigned char>(cb - 32);
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
}

} // namespace

int init_glibfile(const char* filename) {
    numpics = 0;
    if (lib_index == nullptr) {
        lib_index = static_cast<glib_index*>(try_fcalloctrap(kGlibMaxItems, sizeof(glib_index)));
        if (lib_index == nullptr) {
            signal_liberrno(3, "glib open");
            return -1;
        }
    }
    glibfile = far_open(filename, 0);
    if (glibfile < 0) {
        glibfile = -1;
        signal_liberrno(4, "glib open");
        return -1;
    }
    long index_size = locate_index(filename);
    if (index_size < 0) return -1;
    int count = read_entries();
    long pos = far_seek(glibfile, 0, 1);
    // The file must now stand exactly behind the index. Ten items and the end entry take 11 * 17 =
    // 187 bytes, so the position from the base must be 189.
    if (count < 0 || pos < 0 || pos - exe2glib_offset != index_size + 2)
        return refuse("index file positioning");
    numpics = count;
    start_pos = 0;
    return 0;
}

long look_glib(const char* picname) {
    if (picname == nullptr || lib_index == nullptr || glibfile < 0) return 0;
    int found = -1;
    for (int k = 0; k < numpics && found < 0; ++k) {
        // The search starts at the last item found and wraps round: with 5 items and start_pos 3
        // the order is 3, 4, 0, 1, 2.
        int i = (start_pos + k) % numpics;
        if (same_name(picname, lib_index[i].item_name)) found = i;
    }
    if (found < 0) return 0;
    start_pos = found;
    long pos = exe2glib_offset + lib_index[found].offset;
    if (far_seek(glibfile, pos, 0) != pos) {
        signal_liberrno(7, "glibfile positioning");
        return 0;
    }
    std::array<uint8_t, 4> len{};
    // A negative length is treated as a read error, and the caller sees 0 as for an absent item.
    if (!read_exact(len) || le32(len.data()) < 0) {
        signal_liberrno(7, "glibfile getting length");
        return 0;
    }
    return le32(len.data());
}

void close_glibfile() {
    if (glibfile >= 0) far_close(glibfile);
    glibfile = -1;
}
