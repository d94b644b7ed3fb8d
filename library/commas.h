// Thousands commas in number texts, and their removal.
#pragma once

// Puts thousands commas into the number in `src`, written to `dest`: 1 when
// they are in place or none are needed, 0 when the text would reach `n`
// characters (dest then holds src unchanged). dest must hold src and n bytes.
int insert_commas(char* dest, const char* src, int n);
// Copies src to dest leaving out every comma.
void strip_commas(char* dest, const char* src);
