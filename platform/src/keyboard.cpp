// Stub: replaced by the keyboard implementation.
#include "pc/machine.h"
namespace pc {
bool kbd_push(Machine&, uint16_t) {
    return false;
}
bool kbd_empty(const Machine&) {
    return true;
}
void int16(Machine&, Regs&) {}
std::optional<uint16_t> bios_key_word(uint8_t, uint8_t) {
    return std::nullopt;
}
std::optional<uint8_t> scancode_of(std::string_view) {
    return std::nullopt;
}
std::optional<uint16_t> key_word_of(std::string_view) {
    return std::nullopt;
}
} // namespace pc
