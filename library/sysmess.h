// The library's one way of showing a message: in text mode, then a key, then
// the end of the program (FATAL) or the previous video mode (NONFATAL).
#pragma once

enum mortality { FATAL = 0, NONFATAL = 1 };

void sysmessage(mortality mort, const char* format, ...) __attribute__((format(printf, 2, 3)));
