// The table description text read by dbfmake (see FORMAT.md).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbtools {

struct FieldDesc {
    std::string name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

struct TagDesc {
    std::string name;
    std::string expression;
    int line = 0;
};

struct RowDesc {
    bool deleted = false;
    std::vector<std::string> values; // unescaped
    int line = 0;
};

struct TableDesc {
    std::string name;
    uint8_t version = 0xF5;
    std::vector<FieldDesc> fields;
    std::vector<TagDesc> tags;
    std::vector<RowDesc> rows;
};

// Parses a description; false with "line N: ..." in `error` on a fault.
bool parse_dbtext(std::string_view text, TableDesc& out, std::string& error);
// A value with the escapes \| \\ \n \r \xHH turned into bytes.
bool unescape_value(std::string_view in, std::string& out);

} // namespace dbtools
