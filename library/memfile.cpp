/*
 * Loads a whole text into memory and hands it out line by line. memf_init reads the library item
 * or the loose file, then parse_memf_buf cuts the lines in place with zero bytes and notes their
 * starts in str_off. The reading calls follow cur_line, which memf_seek_line can move. Two
 * signature bytes mark a complete object, and memf_ok tests them before the object is used or
 * freed. A failed load ends the program instead of returning.
 */
#include "memfile.h"

#include <cstring>

#include "far_file.h"
#include "glibfile.h"
#include "memtrap.h"
#include "pc/pc.h"

namespace {

constexpr uint8_t kValid0 = 0xB0, kValid1 = 0x0B, kDead0 = 0xDE, kDead1 = 0xAD;

[[noreturn]] void bail(mem_file_stru* m, const char* fmt, int arg = 0) {
    pc::con_printf(fmt, arg);
    pc::con_printf("Bailing out on error in memf_init!\n");
    // The object may be half built; memf_init zeroes it first, so a pointer not yet set is null
    // here.
    if (m != nullptr) {
        if (m->data != nullptr) ffreetrap(m->data);
        if (m->str_off != nullptr) ffreetrap(m->str_off);
        ffreetrap(m);
    }
    pc::exit(1);
}

// Opens the text: the library item of that name, else the loose file. The
// handle and size, or a size of -1 when the file cannot be read.
int open_text(const char* fname, long& size, bool& loose) {
    loose = false;
    if (glibfile != -1) {
        const long len = look_glib(fname);
        // An absent or empty item falls through to a file on disk of the same name.
        if (len > 0) {
            size = len;
            // This handle belongs to the library and already stands at the item's content. With
            // loose left false, memf_init does not close it.
            return glibfile;
        }
    }
    loose = true;
    const int h = far_open(fname, 0);
    size = h < 0 ? -1 : far_seek(h, 0, 2);
    if (size < 0 || far_seek(h, 0, 0) != 0) size = -1;
    return h;
}

} // namespace

mem_file_stru* memf_init(const char* fname) {
    auto* m = static_cast<mem_file_stru*>(fmalloctrap(sizeof(mem_file_stru)));
    std::memset(m, 0, sizeof *m);
    m->sig0 = kDead0;
    m->sig1 = kDead1;
    long size = 0;
    bool loose = false;
    const int h = open_text(fname, size, loose);
    if (size < 0) {
        if (loose && h >= 0) far_close(h);
        bail(m, "Error.  Unable to read file on disk \n");
    }
    if (size > 65535) {
        if (loose) far_close(h);
        bail(m, "mem file too big (64K max)\n");
    }
    // The spare bytes matter: parse_memf_buf writes a zero at data[data_size], one past the text.
    m->data = static_cast<uint8_t*>(try_fcalloctrap(static_cast<unsigned long>(size) + 10, 1));
    if (m->data == nullptr) {
        if (loose) far_close(h);
        bail(m, "Error.  Unable to farmalloc %dK memory for text\n",
             static_cast<int>((size + 10) / 1024));
    }
    const long n = far_read_checked(h, std::span<uint8_t>(m->data, static_cast<size_t>(size)));
    if (loose) far_close(h);
    if (n < 0) bail(m, "Error reading from file\n");
    // The count really read is kept, which may be below the size asked for.
    m->data_size = static_cast<unsigned int>(n);
    // The parser makes one entry for each carriage return, so this count bounds the offset table.
    const unsigned int crs = count_newlines(m->data, m->data_size);
    m->str_off = static_cast<unsigned int*>(try_fcalloctrap(crs + 10ul, sizeof(unsigned int)));
    if (m->str_off == nullptr) bail(m, "Unable to allocate space for strings\n");
    const unsigned int count = parse_memf_buf(m->data, m->data_size, m->str_off);
    if (count == 0xFFFF) bail(m, "Unable to parse buffer into strings\n");
    m->num_strings = count;
    m->cur_line = 0;
    // The valid signature is set last, once the text and the line table are both in place.
    m->sig0 = kValid0;
    m->sig1 = kValid1;
    return m;
}

mem_file_stru* memf_kill(mem_file_stru* m) {
    if (!memf_ok(m)) return nullptr;
    if (m->data != nullptr) ffreetrap(m->data);
    if (m->str_off != nullptr) ffreetrap(m->str_off);
    m->data = nullptr;
    m->str_off = nullptr;
    m->sig0 = kDead0;
    m->sig1 = kDead1;
    ffreetrap(m);
    // The null result lets a caller overwrite its pointer in the same statement.
    return nullptr;
}

int memf_ok(const mem_file_stru* m) {
    return m != nullptr && m->sig0 == kValid0 && m->sig1 == kValid1 ? 1 : 0;
}

int memf_seek_line(mem_file_stru* m, int line_num) {
    // The cast turns a negative line number into a huge one, so a single comparison rejects both
    // ends.
    if (!memf_ok(m) || static_cast<unsigned>(line_num) >= m->num_strings) return -1;
    m->cur_line = static_cast<unsigned>(line_num);
    return line_num;
}

unsigned int memf_get_next_line(mem_file_stru* m, char* buffer, unsigned int bufflen) {
    // The end of the text gives 0xFFFF, while an empty line gives 0.
    if (!memf_ok(m) || m->cur_line >= m->num_strings) return 0xFFFF;
    const char* line = reinterpret_cast<const char*>(m->data + m->str_off[m->cur_line]);
    unsigned int n = 0;
    // Up to bufflen characters are copied and the terminator follows, so buffer needs bufflen + 1
    // bytes. The rest of a longer line is skipped, as cur_line moves on regardless.
    while (n < bufflen && line[n] != '\0') {
        buffer[n] = line[n];
        ++n;
    }
    buffer[n] = '\0';
    ++m->cur_line;
    return n;
}

unsigned char* memf_dup_next_line(mem_file_stru* m) {
    if (!memf_ok(m) || m->cur_line >= m->num_strings) return nullptr;
    const char* line = reinterpret_cast<const char*>(m->data + m->str_off[m->cur_line]);
    const size_t len = std::strlen(line);
    auto* copy = static_cast<unsigned char*>(try_fmalloctrap(len + 1));
    // cur_line has not moved yet, so the same line can be asked for again. On success the copy
    // belongs to the caller.
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, line, len + 1);
    ++m->cur_line;
    return copy;
}

unsigned int count_newlines(const unsigned char* data, unsigned int data_size) {
    unsigned int n = 0;
    for (unsigned int i = 0; i < data_size; ++i)
        if (data[i] == '\r') ++n;
    return n;
}

unsigned int parse_memf_buf(unsigned char* data, unsigned int data_size, unsigned int* strings) {
    unsigned int count = 0;
    long start = 0; // -1: the current line has no start yet
    for (unsigned int i = 0; i < data_size; ++i) {
        const unsigned char c = data[i];
        if (c == '\n' || c == 0x1A) {
            data[i] = 0;
        } else if (c == '\r') {
            // An empty line has no start yet and takes the position of its own carriage return,
            // which becomes its terminator. For "ab", an empty line and "c", each ended by CR LF,
            // the offsets are 0, 4 and 6.
            strings[count++] = start < 0 ? i : static_cast<unsigned int>(start);
            data[i] = 0;
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    data[data_size] = 0;
    return count;
}
