// The BIOS keyboard: a 15-word buffer of scan<<8 | ASCII words (INT 16h), the
// shift state, and the PC key names that the hosts and scripts translate.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {

struct Machine;
struct Regs;

struct Keyboard {
    std::array<uint16_t, 16> ring{}; // one slot stays free: 15 words
    uint8_t head = 0, tail = 0;
    uint8_t shift_flags = 0;       // 0040:0017
    uint32_t empty_polls = 0;      // consecutive polls that found the buffer empty
    uint64_t waiting_since_us = 0; // machine time of the first of them
    bool break_pending = false;    // Ctrl-Break pressed; the run-time calls the INT 23h hook
};

// Time one keyboard status poll that finds nothing costs the program, and the
// step of machine time between the host polls of a read that waits.
constexpr uint64_t kKbdPollUs = 500;
constexpr uint64_t kKbdWaitStepUs = 10000;

enum Mod : uint8_t { mod_none = 0, mod_shift = 1, mod_ctrl = 2, mod_alt = 4 };

// Put a BIOS word into the buffer; false when it is full (the word is lost).
bool kbd_push(Machine& m, uint16_t word);
bool kbd_empty(const Machine& m);
// Take the oldest word out of the buffer (nothing when it is empty).
std::optional<uint16_t> kbd_pop(Machine& m);
// Ctrl-Break: the word 0000h goes into the buffer and `break_pending` is set.
void kbd_ctrl_break(Machine& m);
// Alt + a number typed on the numeric keypad: the word 00nnh (scan code 0).
bool kbd_alt_keypad(Machine& m, uint8_t value);
// INT 16h: AH=00h/10h read (waits through the host), 01h/11h status (zflag set
// when no key waits), 02h/12h shift flags, 05h store a word. The extended
// functions return the same words as the plain ones (grey keys are not told
// apart by E0h).
void int16(Machine& m, Regs& r);
// The BIOS word a key gives: `scancode` (set 1 make code) with modifiers,
// as a real BIOS translates it; nothing for a key the BIOS drops.
std::optional<uint16_t> bios_key_word(uint8_t scancode, uint8_t mods);
// The scan code of a key name used by scripts ("a", "enter", "f1", "left",
// "kp5", "esc", "tab", "backspace", ...).
std::optional<uint8_t> scancode_of(std::string_view name);
// A whole key text such as "alt+o", "shift+tab", "ctrl+left", "F10".
std::optional<uint16_t> key_word_of(std::string_view keytext);

} // namespace pc
