// The headless input script: one command per line (see README).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

enum class ScriptOp {
    key,       // a key typed: `word` into the BIOS buffer
    typeahead, // `word` into the buffer at once
    move,      // pointer to (x, y) frame pixels
    press,     // `button` down (after a move when `has_pos`)
    release,   // `button` up
    wait,      // `ms` of machine time before the next event
    shot,      // screenshot `name`
    brk,       // Ctrl-Break
};

struct ScriptEvent {
    ScriptOp op = ScriptOp::key;
    uint16_t word = 0;
    int x = 0, y = 0;
    bool has_pos = false;
    int button = 0; // 0 left, 1 right
    uint32_t ms = 0;
    std::string name;
    int line = 0; // script line it came from
};

// True for the events that stand for input a person gives.
bool script_is_input(ScriptOp op);

// Parse a whole script; on a bad line nothing, with `error` naming it.
std::optional<std::vector<ScriptEvent>> parse_script(std::string_view text, std::string& error);

} // namespace pc
