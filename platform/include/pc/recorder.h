// What a headless run records for tests: speaker events, programs started,
// exits, printer output and console text.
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

struct Recorder {
    std::vector<SoundEvent> sound;
    std::vector<ProcessEvent> processes;
    std::vector<int> exits;
    std::string printer;
    std::string console;
    std::vector<std::string> screenshots; // files written
};

} // namespace pc
