// dbfdump TABLE.DBF: lists the fields, the rows and each tag's record order.
#include <cstdio>
#include <cstring>
#include <iostream>

#include "dump.h"

int main(int argc, char** argv) {
    bool rows = true, tags = true;
    const char* path = nullptr;
    // Options may stand before or after the table. An argument that is neither option is taken as
    // the path, and the last one wins.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-rows") == 0)
            rows = false;
        else if (std::strcmp(argv[i], "--no-tags") == 0)
            tags = false;
        else
            path = argv[i];
    }
    if (!path) {
        std::fprintf(stderr, "usage: dbfdump [--no-rows] [--no-tags] TABLE.DBF\n");
        return 2;
    }
    std::string error;
    if (!dbtools::dump_table(path, std::cout, error, rows, tags)) {
        // Pushes out what was already dumped, so that it comes before the error message.
        std::cout.flush();
        std::fprintf(stderr, "dbfdump: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
