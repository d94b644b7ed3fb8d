// DOS handle calls on far buffers and far names, recording the DOS error code
// of the last failed call.
#pragma once

#include <cstdint>
#include <span>

extern int far_file_error;

int far_open(const char* filename, int how);
int far_close(int handle);
// Bytes read (0 at the end of the file); 0xFFFF on failure.
unsigned int far_read(int handle, std::span<uint8_t> p);
unsigned int far_write(int handle, std::span<const uint8_t> p);
long far_seek(int handle, long fpos, int whence);
int far_create(const char* filename, int attr);

// Reads up to `count` bytes and tells a failure (-1) apart from a full read of
// 65535 bytes, which far_read cannot.
long far_read_checked(int handle, std::span<uint8_t> p);
