// dbfmake SRC.txt OUTDIR: writes the table a description text gives.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "dbwrite.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dbfmake SRC.txt OUTDIR\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "dbfmake: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    dbtools::TableDesc t;
    std::string error;
    // The table is written only after the whole text has parsed, so a bad description stops before
    // write_table. Both steps report through the same error string, and either failure exits with
    // 1.
    if (!dbtools::parse_dbtext(text.str(), t, error) || !dbtools::write_table(t, argv[2], error)) {
        std::fprintf(stderr, "dbfmake: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
