// State of the DOS layer: open handles, hooks, the printer device and the
// console's pending break.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pc.h"

namespace pc {

struct Machine;

struct DosFile {
    bool open = false;
    bool printer = false;
    bool nul = false;     // NUL: writes vanish, reads find the end
    bool console = false; // CON: writes go to the screen
    int fd = -1;          // host descriptor; a printer's target, opened by the first write of a job
    int pid = -1;         // printer command reading the pipe, -1 none
    std::string name;
    // A printer's job: written since its last end; the output a command took
    // (sent again to it when a retry starts it anew); whether that outgrew the
    // copy kept; whether a fault of the job was ignored or failed (stopped).
    bool in_job = false;
    std::string job;
    bool job_lost = false;
    bool stopped = false;
};

struct DosState {
    std::vector<DosFile> files; // index = handle; 0-4 are the standard handles
    int last_error = 0;
    CritHandler int24 = nullptr;
    BreakHandler int23 = nullptr;
    std::string cwd;          // the disk's folder (host path), cached on first use
    int pending_scan = -1;    // getch: scan code still to return for an extended key
    bool in_critical = false; // an INT 24h handler is running
    bool exiting = false;     // pc::exit is running
};

// Internal services shared by the DOS layer, the run-time calls and the hosts.
// The current directory (cached).
const std::string& dos_cwd(Machine& m);
// Close every DOS file the program opened (handles 5 and up) and end the
// printer's job on every handle, the standard printer's too.
void dos_close_all(Machine& m);
// End the printer's job on every handle without critical errors (before a
// hand-over): a command gets the grace to take its output and exit.
void dos_end_printers(Machine& m);
// Ctrl-Break from a host or script (the keyboard's break: word 0000h and the
// pending flag that DOS handles on its next console call).
void dos_ctrl_break(Machine& m);
// A DOS console call checks for a pending break: runs the INT 23h hook and
// aborts the program when it says so (or when none is installed).
void dos_check_break(Machine& m);
// Raise a critical error: the installed INT 24h handler's answer (0 ignore,
// 1 retry, 2 abort, 3 fail). Abort ends the program here.
int dos_critical_error(Machine& m, uint16_t ax, uint16_t di, uint16_t bp, uint16_t si);

// Names of the entries of a host folder (empty when it cannot be read).
std::vector<std::string> dos_list_dir(const std::string& dir);
// The entry of `dir` named `name` in any case (the exact name first), whether
// or not a link there leads anywhere.
std::optional<std::string> dos_entry(const std::string& dir, std::string_view name);
// True when `path`, with every link followed, is a file under `dir`.
bool dos_inside(const std::string& dir, const std::string& path);
// The host file of a DOS program name: `.COM` then `.EXE` when the name has no
// extension, matched in any case in the current directory and then, with
// `search_path`, in the folders of Config::dos_path; it must be executable.
std::optional<std::string> find_program(Machine& m, std::string_view program, bool search_path);

// Exit code of a program that DOS aborted (Ctrl-Break, critical-error abort).
constexpr int kDosAbortExit = 0;
// Where the PRN device header lies in memory (its name at offset 10).
constexpr uint16_t kPrnHeaderSeg = 0x0070;
constexpr uint16_t kPrnHeaderOff = 0x0016;

} // namespace pc
