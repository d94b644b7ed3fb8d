// What a headless run records for tests: speaker events, programs started,
// exits, printer output, console text and when the script's input came.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

struct SoundEvent {
    uint32_t hz;          // 0 = silence
    uint32_t duration_ms; // machine time the tone lasted
    bool operator==(const SoundEvent&) const = default;
};

struct ProcessEvent {
    bool overlay;         // exec (true) or spawn (false)
    std::string program;  // name as asked
    std::string resolved; // host path found, "" when not found
    std::vector<std::string> args;
    int result; // spawn exit code, -1 when it failed
};

// A scripted input event given to the program: its script line and the
// machine time it came at.
struct InputEvent {
    int line;
    uint64_t us;
};

struct Recorder {
    std::vector<SoundEvent> sound;
    std::vector<ProcessEvent> processes;
    std::vector<int> exits;
    std::string printer;
    std::string console;
    std::vector<InputEvent> inputs;
    std::vector<std::string> screenshots; // files written
    std::string program;                  // argv[0] of the run
};

// Append the records of one run to `path` as lines of tab-separated fields:
//   run <program> / exec|spawn <program> <resolved> <result> <args...> /
//   exit <code> / sound <hz> <ms> / printer <text> / console <text> /
//   input <script line> <machine us> / shot <file> / end
// Backslash, tab, CR and LF in fields are written as \\ \t \r \n.
bool write_records(const Recorder& rec, const std::string& path);
// One field escaped as write_records writes it, and back.
std::string record_escape(const std::string& s);
std::string record_unescape(const std::string& s);

} // namespace pc
