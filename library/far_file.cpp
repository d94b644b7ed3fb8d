/*
 * Wraps the DOS handle calls and turns each failure into a -1 or 0xFFFF result, with the DOS error
 * code kept in far_file_error. A successful call leaves that code as it was, so it is only worth
 * reading right after a failure.
 */
#include "far_file.h"

#include "pc/dos.h"

int far_file_error = 0;

namespace {
int fail() {
    far_file_error = pc::dos::last_error();
    return -1;
}
} // namespace

int far_open(const char* filename, int how) {
    if (filename == nullptr) return fail();
    pc::dos::Mode mode = pc::dos::Mode::read;
    // Only the low two bits count: 1 writes, 2 reads and writes, 0 and 3 read.
    if ((how & 3) == 1) mode = pc::dos::Mode::write;
    if ((how & 3) == 2) mode = pc::dos::Mode::read_write;
    int h = pc::dos::open(filename, mode);
    return h < 0 ? fail() : h;
}

int far_close(int handle) {
    return pc::dos::close(handle) < 0 ? fail() : 0;
}

long far_read_checked(int handle, std::span<uint8_t> p) {
    // A longer span is cut to 65535 bytes, so the caller must look at the count returned.
    if (p.size() > 0xFFFF) p = p.first(0xFFFF);
    long n = pc::dos::read(handle, p);
    if (n < 0) return fail();
    return n;
}

unsigned int far_read(int handle, std::span<uint8_t> p) {
    long n = far_read_checked(handle, p);
    return n < 0 ? 0xFFFFu : static_cast<unsigned int>(n);
}

unsigned int far_write(int handle, std::span<const uint8_t> p) {
    if (p.size() > 0xFFFF) p = p.first(0xFFFF);
    long n = pc::dos::write(handle, p);
    if (n < 0) {
        fail();
        return 0xFFFFu;
    }
    return static_cast<unsigned int>(n);
}

long far_seek(int handle, long fpos, int whence) {
    long r = pc::dos::seek(handle, fpos, whence);
    return r < 0 ? fail() : r;
}

int far_create(const char* filename, int /*attr*/) {
    if (filename == nullptr) return fail();
    int h = pc::dos::create(filename);
    return h < 0 ? fail() : h;
}
