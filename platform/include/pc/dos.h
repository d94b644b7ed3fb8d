// DOS file services of the virtual PC. Files live in the current directory of
// the disk; names match case-insensitively, as on DOS. A name that holds a path
// separator, a drive or ".." is refused: names come from data files and must
// not reach outside the disk's folder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pc::dos {

enum class Mode { read, write, read_write };

// DOS error codes reported through last_error().
enum : int {
    err_none = 0,
    err_invalid_function = 1,
    err_file_not_found = 2,
    err_path_not_found = 3,
    err_too_many_open = 4,
    err_access_denied = 5,
    err_invalid_handle = 6,
    err_write_fault = 0x1D,
    err_read_fault = 0x1E,
    err_fail_int24 = 0x53,
};

// The host path of `name` in the current directory, matched case-insensitively;
// nothing when not there or when the name is refused.
std::optional<std::string> resolve(std::string_view name);
// True when a name is a plain DOS file name (no separator, drive or "..").
bool is_plain_name(std::string_view name);
// True when the machine's injected disk fault names this file: its reads and
// writes fail.
bool disk_fault(std::string_view name);

// Handles are small non-negative ints; -1 on failure with last_error() set.
// The DOS device names (any case, with any extension, with or without a
// colon) open devices, never host files: PRN and LPT1 the printer, NUL (writes
// vanish, reads find the end), CON (writes go to the screen, reads are
// refused); AUX, COM1-4, LPT2-3 and CLOCK$ have no device here and are refused.
// The printer's target (Config::printer) is opened by the first write of a
// job, and a target that cannot be opened or started is a device fault of
// that write.
// Mode::write creates a missing file under the name as given (an existing one
// is neither truncated nor renamed); read and read_write need the file.
int open(std::string_view name, Mode mode);
// Create or truncate; with `append` open for writing at the end, creating it.
int create(std::string_view name);
int open_append(std::string_view name);
// Bytes read (0 at end of file) or -1.
long read(int handle, std::span<uint8_t> out);
long write(int handle, std::span<const uint8_t> data);
// whence: 0 from start, 1 from current, 2 from end. New position or -1.
long seek(int handle, long offset, int whence);
long tell(int handle);
long filelength(int handle);
// On a printer handle close and commit end the job: a command must have taken
// all its output and exit with status 0, else a device fault is raised (retry
// starts the command again with the whole job). The next write starts a new job.
int close(int handle);
int commit(int handle);
// Access test: 0 when the file exists (mode 0) / is readable (4), else -1.
int access(std::string_view name, int mode);
int last_error();

// Output status of a handle (IOCTL 44h/07h): FFh ready, 00h not ready (a
// printer that is off line, out of paper or failing); -1 for a bad handle.
int output_status(int handle);

// Printer status as the BIOS/IOCTL reports it: bit 4 selected, bit 7 not
// busy, bit 5 out of paper, bit 3 I/O error.
uint8_t printer_status(int port = 0);

} // namespace pc::dos
