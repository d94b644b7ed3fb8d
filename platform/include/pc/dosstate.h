// State of the DOS layer: open handles, hooks and the printer device.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/pc.h"

namespace pc {

struct DosFile {
    bool open = false;
    bool printer = false;
    int fd = -1; // host descriptor
    std::string name;
};

struct DosState {
    std::vector<DosFile> files; // index = handle; 0-4 are the standard handles
    int last_error = 0;
    CritHandler int24 = nullptr;
    BreakHandler int23 = nullptr;
    std::string cwd; // the disk's folder (host path)
};

} // namespace pc
