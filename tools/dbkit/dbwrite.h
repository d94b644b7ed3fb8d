// Writing a described table: NAME.DBF, NAME.FPT with memo fields and NAME.CDX
// with tags.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dbtext.h"

namespace dbtools {

constexpr uint32_t memo_block_size = 64;

struct TableImage {
    std::vector<uint8_t> dbf, fpt, cdx; // fpt / cdx empty when not wanted
};

// Field values as stored; false with "line N: ..." when a value does not fit.
bool format_records(const TableDesc& t, std::vector<std::vector<uint8_t>>& records,
                    std::vector<std::string>& memos, std::string& error);
// The three files in memory.
bool build_table(const TableDesc& t, TableImage& out, std::string& error);
// The CDX of the records (deletion flag first in each).
bool build_cdx(const TableDesc& t, const std::vector<std::vector<uint8_t>>& records,
               std::vector<uint8_t>& out, std::string& error);
// Writes the files into `dir`; false with a message on a fault.
bool write_table(const TableDesc& t, const std::string& dir, std::string& error);

} // namespace dbtools
