// The kit's table, field and tag objects behind the handles of dbkit.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dbkit/dbkit.h"
#include "dbkit/files.h"

struct DbField {
    DbTable* table = nullptr;
    size_t index = 0;
};

struct DbTag {
    DbTable* table = nullptr;
    size_t index = 0; // into cdx.tags
    dbkit::CdxCursor cursor;
};

struct DbTable {
    DbContext* cb = nullptr;
    std::string name; // as opened
    std::string memo_name, index_name;
    dbkit::Source dbf;
    dbkit::DbfInfo info;
    std::optional<dbkit::Source> fpt;
    dbkit::FptInfo fpt_info;
    std::optional<dbkit::CdxFile> cdx;
    std::vector<DbField> fields;
    std::vector<DbTag> tags;
    DbTag* selected = nullptr;
    uint32_t recno = 0;
    bool eof = true;
    std::vector<uint8_t> record; // current record, blanks when none
};

namespace dbkit {
// The console report and key wait; latches `code` and the table's name in its
// context.
void report_error(DbTable& t, int code, const std::string& file_name);
// Report of a severe kit error; ends the program with exit code 1.
[[noreturn]] void severe_error(int code);
// Host path of a bare DOS name in the current directory.
std::optional<std::string> find_file(const std::string& dos_name);
} // namespace dbkit
