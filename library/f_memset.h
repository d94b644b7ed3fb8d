// Fills of bytes, words and word pairs (little-endian).
#pragma once

void f_memsetw(unsigned char* p, unsigned w, unsigned count);
void f_memsetb(unsigned char* p, unsigned b, unsigned count);
void f_memset2w(unsigned char* p, unsigned w1, unsigned w2, unsigned count);
