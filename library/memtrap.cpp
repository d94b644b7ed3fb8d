/*
 * Puts a free-memory test in front of malloc, realloc and calloc and offers the outcome in two
 * forms. The try_ functions do the work, the unsigned int versions passing through to the unsigned
 * long ones. The plain functions run the matching try_ call through must(), which hands on a good
 * pointer or ends the program.
 */
#include "memtrap.h"

#include <cstdlib>
#include <cstring>

#include "liberrno.h"
#include "pc/pc.h"
#include "sounds.h"

namespace {

// A request larger than the machine's free far heap cannot be met, as on DOS.
bool fits(unsigned long long size) {
    return size <= pc::farcoreleft();
}

// No value is returned after the exit, so this relies on pc::exit not coming back.
void* must(void* p) {
    if (p != nullptr) return p;
    signal_liberrno(LIBERR_NO_BUFFER, "memory allocation");
    nosound();
    pc::exit(1);
}

} // namespace

void* try_fmalloctrap(unsigned long size) {
    // Zero bytes are asked for as one, so null means failure and not an empty request.
    return fits(size) ? std::malloc(size == 0 ? 1 : size) : nullptr;
}

void* try_frealloctrap(void* block, unsigned long size) {
    // When this answers null, the old block is untouched and still the caller's to free.
    return fits(size) ? std::realloc(block, size == 0 ? 1 : size) : nullptr;
}

void* try_fcalloctrap(unsigned long nunits, unsigned long unitsiz) {
    const unsigned long long total = static_cast<unsigned long long>(nunits) * unitsiz;
    // Dividing back finds a wrapped product: with 64-bit arithmetic 2^63 units of 2 bytes give 0,
    // and 0 / 2 is not 2^63.
    if (unitsiz != 0 && total / unitsiz != nunits) return nullptr;
    return fits(total) ? std::calloc(total == 0 ? 1 : total, 1) : nullptr;
}

void* try_malloctrap(unsigned size) {
    return try_fmalloctrap(size);
}
void* try_realloctrap(void* block, unsigned size) {
    return try_frealloctrap(block, size);
}
void* try_calloctrap(unsigned nunits, unsigned unitsiz) {
    return try_fcalloctrap(nunits, unitsiz);
}

char* try_strduptrap(const char* block) {
    if (block == nullptr) return nullptr;
    const size_t n = std::strlen(block) + 1;
    auto* p = static_cast<char*>(try_fmalloctrap(n));
    if (p) std::memcpy(p, block, n);
    return p;
}

void* malloctrap(unsigned size) {
    return must(try_malloctrap(size));
}
void* realloctrap(void* block, unsigned size) {
    return must(try_realloctrap(block, size));
}
void* calloctrap(unsigned nunits, unsigned unitsiz) {
    return must(try_calloctrap(nunits, unitsiz));
}
char* strduptrap(const char* block) {
    // try_strduptrap answers null for a null argument, which must() would take for a failed
    // allocation.
    return static_cast<char*>(must(try_strduptrap(block ? block : "")));
}
void* fmalloctrap(unsigned long size) {
    return must(try_fmalloctrap(size));
}
void* frealloctrap(void* block, unsigned long size) {
    return must(try_frealloctrap(block, size));
}
void* fcalloctrap(unsigned long nunits, unsigned long unitsiz) {
    return must(try_fcalloctrap(nunits, unitsiz));
}
void freetrap(void* block) {
    std::free(block);
}
void ffreetrap(void* block) {
    std::free(block);
}
