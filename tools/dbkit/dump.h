// A readable listing of a table: its fields, its rows and, per tag, the
// record numbers in that tag's order.
#pragma once

#include <ostream>
#include <string>

namespace dbtools {

// `dbf_path` is a host path; the FPT and CDX beside it are found by name.
// False with a message when a file cannot be read.
bool dump_table(const std::string& dbf_path, std::ostream& out, std::string& error,
                bool rows = true, bool tags = true);

} // namespace dbtools
