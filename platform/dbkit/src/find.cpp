// Finding a table's files by their DOS names: the DOS layer matches a plain
// name case-insensitively in the current directory and refuses names with a
// path separator, a drive or "..".
#include "kit.h"
#include "pc/dos.h"

namespace dbkit {

std::optional<std::string> find_file(const std::string& dos_name) {
    // A file that the machine's disk fault names cannot be read: the kit
    // cannot open it, as when its first read fails.
    if (pc::dos::disk_fault(dos_name)) return std::nullopt;
    return pc::dos::resolve(dos_name);
}

} // namespace dbkit
