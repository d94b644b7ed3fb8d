// A whole text file in memory, cut into lines at each CR.
#pragma once

#include <cstdint>

// Ties a byte buffer and its length to an array of unsigned ints, a count and a current-line
// number, so that the memf_ calls can pass one pointer around and the line number travels with the
// data.
struct mem_file_stru {
    uint8_t sig0, sig1;
    unsigned int data_size;
    unsigned int num_strings;
    uint8_t* data;
    unsigned int* str_off;
    unsigned int cur_line;
};
using memfile_type = mem_file_stru;

mem_file_stru* memf_init(const char* fname);
mem_file_stru* memf_kill(mem_file_stru* memfile);
int memf_ok(const mem_file_stru* memfile);
int memf_seek_line(mem_file_stru* memfile, int line_num);
unsigned int memf_get_next_line(mem_file_stru* memfile, char* buffer, unsigned int bufflen);
unsigned char* memf_dup_next_line(mem_file_stru* memfile);
unsigned int count_newlines(const unsigned char* data, unsigned int data_size);
unsigned int parse_memf_buf(unsigned char* data, unsigned int data_size, unsigned int* strings);
