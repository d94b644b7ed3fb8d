// The allocation wrappers. A wrapper never hands back NULL: when memory is
// short it reports the library's memory error and ends the program with exit
// code 1. Callers that test for a failed allocation use the try_ forms, which
// return NULL instead. All blocks may be freed by either free wrapper.
#pragma once

#include <cstddef>

void* malloctrap(unsigned size);
void* realloctrap(void* block, unsigned size);
void* calloctrap(unsigned nunits, unsigned unitsiz);
void freetrap(void* block);
char* strduptrap(const char* block);
void* fmalloctrap(unsigned long size);
void* frealloctrap(void* block, unsigned long size);
void* fcalloctrap(unsigned long nunits, unsigned long unitsiz);
void ffreetrap(void* block);

void* try_malloctrap(unsigned size);
void* try_realloctrap(void* block, unsigned size);
void* try_calloctrap(unsigned nunits, unsigned unitsiz);
char* try_strduptrap(const char* block);
void* try_fmalloctrap(unsigned long size);
void* try_frealloctrap(void* block, unsigned long size);
void* try_fcalloctrap(unsigned long nunits, unsigned long unitsiz);
