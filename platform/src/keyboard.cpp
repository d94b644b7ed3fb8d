// The BIOS keyboard: INT 16h over a 15-word ring buffer, and the translation
// of set 1 scan codes with Shift/Ctrl/Alt into the words a US-layout BIOS
// stores (scan code in the high byte, ASCII or 0 in the low byte).
//
// Key names for scripts (scancode_of / key_word_of, case-insensitive):
//   letters a-z, digits 0-9 and the printable characters of the main block
//   (a character typed with Shift, such as "A" or "!", implies Shift);
//   esc escape backspace bksp tab enter return space minus equals lbracket
//   rbracket semicolon quote backquote backslash comma period slash
//   f1-f12 home end pgup pageup pgdn pagedown up down left right ins insert
//   del delete center kp0-kp9 kp. kp* kp- kp+ kpenter kp/ prtsc
//   lshift rshift ctrl alt capslock numlock scrolllock.
// key_word_of takes modifier prefixes "shift+", "ctrl+", "alt+" in any order
// ("alt+o", "shift+tab", "ctrl+left") and "break" / "ctrl+break" (0000h).
#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "pc/host.h"
#include "pc/machine.h"
#include "pc/pc.h"

namespace pc {

namespace {

// Turns key names and scan codes into BIOS key words and hands such words to the program through
// INT 16h. key_word_of collects modifiers and finds the key, and bios_key_word picks the word from
// kKeys. Words enter the ring in m.kbd through kbd_push and leave through kbd_pop. A blocking read
// keeps polling the host and moving the clock until a word arrives, while a status call on an
// empty ring polls once; both keep the count of empty polls and the time the wait began.
constexpr uint16_t kNone = 0xFFFF; // the BIOS drops the key

// The columns are whole words, because a modifier can change the scan code half as well as the
// character: Alt with the 1 key (scan code 02h) stores 7800h.
struct KeyRow {
    uint8_t scan;
    uint16_t normal, shift, ctrl, alt;
};

constexpr uint16_t w(uint8_t scan, uint8_t ascii) {
    return static_cast<uint16_t>((scan << 8) | ascii);
}

// c must be a lower-case letter, as the other columns are computed from it: letter(0x1E, 'a')
// gives 1E61h, 1E41h with Shift, 1E01h with Ctrl and 1E00h with Alt.
constexpr KeyRow letter(uint8_t scan, char c) {
    const auto lower = static_cast<uint8_t>(c);
    return {scan, w(scan, lower), w(scan, static_cast<uint8_t>(lower - 32)),
            w(scan, static_cast<uint8_t>(lower - 'a' + 1)), w(scan, 0)};
}

// n counts from 0 for F1. The modified words take their scan codes from three further runs: F10 (n
// = 9) gives 4400h, then 5D00h, 6700h and 7100h with Shift, Ctrl and Alt.
constexpr KeyRow fkey(uint8_t scan, uint8_t n) { // F1..F10
    return {scan, w(scan, 0), w(static_cast<uint8_t>(0x54 + n), 0),
            w(static_cast<uint8_t>(0x5E + n), 0), w(static_cast<uint8_t>(0x68 + n), 0)};
}

// Modifier and lock keys have no row: scancode_of knows their names, but bios_key_word returns no
// word for them.
constexpr std::array kKeys = {
    KeyRow{0x01, 0x011B, 0x011B, 0x011B, 0x0100},
    KeyRow{0x02, 0x0231, 0x0221, kNone, 0x7800},
    KeyRow{0x03, 0x0332, 0x0340, 0x0300, 0x7900},
    KeyRow{0x04, 0x0433, 0x0423, kNone, 0x7A00},
    KeyRow{0x05, 0x0534, 0x0524, kNone, 0x7B00},
    KeyRow{0x06, 0x0635, 0x0625, kNone, 0x7C00},
    KeyRow{0x07, 0x0736, 0x075E, 0x071E, 0x7D00},
    KeyRow{0x08, 0x0837, 0x0826, kNone, 0x7E00},
    KeyRow{0x09, 0x0938, 0x092A, kNone, 0x7F00},
    KeyRow{0x0A, 0x0A39, 0x0A28, kNone, 0x8000},
    KeyRow{0x0B, 0x0B30, 0x0B29, kNone, 0x8100},
    KeyRow{0x0C, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200},
    KeyRow{0x0D, 0x0D3D, 0x0D2B, kNone, 0x8300},
    KeyRow{0x0E, 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    KeyRow{0x0F, 0x0F09, 0x0F00, 0x9400, 0xA500},
    letter(0x10, 'q'),
    letter(0x11, 'w'),
    letter(0x12, 'e'),
    letter(0x13, 'r'),
    letter(0x14, 't'),
    letter(0x15, 'y'),
    letter(0x16, 'u'),
    letter(0x17, 'i'),
    letter(0x18, 'o'),
    letter(0x19, 'p'),
    KeyRow{0x1A, 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00},
    KeyRow{0x1B, 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00},
    KeyRow{0x1C, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    letter(0x1E, 'a'),
    letter(0x1F, 's'),
    letter(0x20, 'd'),
    letter(0x21, 'f'),
    letter(0x22, 'g'),
    letter(0x23, 'h'),
    letter(0x24, 'j'),
    letter(0x25, 'k'),
    letter(0x26, 'l'),
    KeyRow{0x27, 0x273B, 0x273A, kNone, 0x2700},
    KeyRow{0x28, 0x2827, 0x2822, kNone, 0x2800},
    KeyRow{0x29, 0x2960, 0x297E, kNone, 0x2900},
    KeyRow{0x2B, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},
    letter(0x2C, 'z'),
    letter(0x2D, 'x'),
    letter(0x2E, 'c'),
    letter(0x2F, 'v'),
    letter(0x30, 'b'),
    letter(0x31, 'n'),
    letter(0x32, 'm'),
    KeyRow{0x33, 0x332C, 0x333C, kNone, 0x3300},
    KeyRow{0x34, 0x342E, 0x343E, kNone, 0x3400},
    KeyRow{0x35, 0x352F, 0x353F, kNone, 0x3500},
    KeyRow{0x37, 0x372A, 0x372A, 0x7200, 0x3700}, // keypad * / PrtSc (Ctrl-PrtSc 7200h)
    KeyRow{0x39, 0x3920, 0x3920, 0x3920, 0x3920},
    fkey(0x3B, 0),
    fkey(0x3C, 1),
    fkey(0x3D, 2),
    fkey(0x3E, 3),
    fkey(0x3F, 4),
    fkey(0x40, 5),
    fkey(0x41, 6),
    fkey(0x42, 7),
    fkey(0x43, 8),
    fkey(0x44, 9),
    // Keypad with Num Lock off: cursor keys; with Shift the digits.
    KeyRow{0x47, 0x4700, 0x4737, 0x7700, kNone},
    KeyRow{0x48, 0x4800, 0x4838, 0x8D00, kNone},
    KeyRow{0x49, 0x4900, 0x4939, 0x8400, kNone},
    KeyRow{0x4A, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},
    KeyRow{0x4B, 0x4B00, 0x4B34, 0x7300, kNone},
    KeyRow{0x4C, 0x4C00, 0x4C35, 0x8F00, kNone}, // the middle key stores 4C00h, no character
    KeyRow{0x4D, 0x4D00, 0x4D36, 0x7400, kNone},
    KeyRow{0x4E, 0x4E2B, 0x4E2B, 0x9000, 0x4E00},
    KeyRow{0x4F, 0x4F00, 0x4F31, 0x7500, kNone},
    KeyRow{0x50, 0x5000, 0x5032, 0x9100, kNone},
    KeyRow{0x51, 0x5100, 0x5133, 0x7600, kNone},
    KeyRow{0x52, 0x5200, 0x5230, 0x9200, kNone},
    KeyRow{0x53, 0x5300, 0x532E, 0x9300, kNone},
    KeyRow{0x57, 0x8500, 0x8700, 0x8900, 0x8B00},
    KeyRow{0x58, 0x8600, 0x8800, 0x8A00, 0x8C00},
};

struct KeyName {
    std::string_view name;
    uint8_t scan;
};

// Names must be in lower case, as scancode_of lowers its input before comparing. Names may share a
// scan code: kp7 and home are both 47h, so kp7 gives 4700h and only shift+kp7 gives 4737h, the
// digit.
constexpr auto kNames = std::to_array<KeyName>({
    {"esc", 0x01},        {"escape", 0x01}, {"backspace", 0x0E}, {"bksp", 0x0E},
    {"tab", 0x0F},        {"enter", 0x1C},  {"return", 0x1C},    {"space", 0x39},
    {"minus", 0x0C},      {"equals", 0x0D}, {"lbracket", 0x1A},  {"rbracket", 0x1B},
    {"semicolon", 0x27},  {"quote", 0x28},  {"backquote", 0x29}, {"backslash", 0x2B},
    {"comma", 0x33},      {"period", 0x34}, {"slash", 0x35},     {"f11", 0x57},
    {"f12", 0x58},        {"home", 0x47},   {"up", 0x48},        {"pgup", 0x49},
    {"pageup", 0x49},     {"left", 0x4B},   {"center", 0x4C},    {"right", 0x4D},
    {"end", 0x4F},        {"down", 0x50},   {"pgdn", 0x51},      {"pagedown", 0x51},
    {"ins", 0x52},        {"insert", 0x52}, {"del", 0x53},       {"delete", 0x53},
    {"kp7", 0x47},        {"kp8", 0x48},    {"kp9", 0x49},       {"kp-", 0x4A},
    {"kp4", 0x4B},        {"kp5", 0x4C},    {"kp6", 0x4D},       {"kp+", 0x4E},
    {"kp1", 0x4F},        {"kp2", 0x50},    {"kp3", 0x51},       {"kp0", 0x52},
    {"kp.", 0x53},        {"kp*", 0x37},    {"kpenter", 0x1C},   {"kp/", 0x35},
    {"prtsc", 0x37},      {"lshift", 0x2A}, {"rshift", 0x36},    {"shift", 0x2A},
    {"ctrl", 0x1D},       {"alt", 0x38},    {"capslock", 0x3A},  {"numlock", 0x45},
    {"scrolllock", 0x46},
});

const KeyRow* row_of(uint8_t scan) {
    for (const KeyRow& r : kKeys)
        if (r.scan == scan) return &r;
    return nullptr;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Limits key_of_char to the main block. Without it a tab or a zero byte would match the low byte
// of rows such as Tab or F1 and count as a typed character.
bool printable_row(uint8_t scan) {
    return (scan >= 0x02 && scan <= 0x0D) || (scan >= 0x10 && scan <= 0x1B) ||
           (scan >= 0x1E && scan <= 0x29) || (scan >= 0x2B && scan <= 0x35) || scan == 0x39;
}

// The key of a printable character and whether it needs Shift.
std::optional<std::pair<uint8_t, bool>> key_of_char(char c) {
    const auto ch = static_cast<uint8_t>(c);
    for (const KeyRow& r : kKeys) {
        if (!printable_row(r.scan)) continue;
        if ((r.normal & 0xFF) == ch) return std::pair{r.scan, false};
        if ((r.shift & 0xFF) == ch) return std::pair{r.scan, true};
    }
    return std::nullopt;
}

uint8_t advance(uint8_t i) {
    return static_cast<uint8_t>((i + 1) % 16);
}

// A status poll that found the buffer empty: count it and let the host feed input.
void empty_poll(Machine& m) {
    Keyboard& k = m.kbd;
    // Only the first empty poll of a series sets the start time; later ones keep it until a key is
    // seen and empty_polls returns to 0.
    if (k.empty_polls == 0) k.waiting_since_us = clock_now_us(m);
    ++k.empty_polls;
    if (m.host) m.host->input_poll(m, false);
    clock_poll(m, kKbdPollUs);
}

uint16_t wait_key(Machine& m) {
    Keyboard& k = m.kbd;
    // If status calls have already found the ring empty, the wait began with them, so their start
    // time is kept.
    if (kbd_empty(m) && k.empty_polls == 0) k.waiting_since_us = clock_now_us(m);
    while (kbd_empty(m)) {
        ++k.empty_polls;
        if (m.host) m.host->input_poll(m, true);
        // The ring is tested again because input_poll may have pushed a key; the clock moves on
        // only if it did not.
        if (kbd_empty(m)) clock_advance(m, kKbdWaitStepUs);
    }
    k.empty_polls = 0;
    return *kbd_pop(m);
}

} // namespace

bool kbd_push(Machine& m, uint16_t word) {
    Keyboard& k = m.kbd;
    // Equal head and tail mean empty, so one of the 16 slots stays unused. With head 0 and tail 15
    // the next tail would be 0, and the word is refused rather than making a full ring look empty.
    if (advance(k.tail) == k.head) return false;
    k.ring[k.tail] = word;
    k.tail = advance(k.tail);
    return true;
}

bool kbd_empty(const Machine& m) {
    return m.kbd.head == m.kbd.tail;
}

std::optional<uint16_t> kbd_pop(Machine& m) {
    Keyboard& k = m.kbd;
    if (k.head == k.tail) return std::nullopt;
    const uint16_t word = k.ring[k.head];
    k.head = advance(k.head);
    return word;
}

void kbd_ctrl_break(Machine& m) {
    kbd_push(m, 0x0000);
    // Set even when the ring had no room for the word, so dos_check_break still learns of the
    // break.
    m.kbd.break_pending = true;
}

bool kbd_alt_keypad(Machine& m, uint8_t value) {
    return kbd_push(m, value);
}

void int16(Machine& m, Regs& r) {
    Keyboard& k = m.kbd;
    switch (r.ah()) {
    case 0x00:
    case 0x10:
        r.ax = wait_key(m);
        break;
    case 0x01:
    case 0x11:
        if (kbd_empty(m)) empty_poll(m);
        // Tested afresh, since the host may have pushed a key during empty_poll; this same call
        // then reports it.
        r.zflag = kbd_empty(m);
        if (!r.zflag) {
            k.empty_polls = 0;
            // The word is copied but stays in the ring, so a following read (00h or 10h) returns
            // the same key.
            r.ax = k.ring[k.head];
        }
        break;
    case 0x02:
        r.set_al(k.shift_flags);
        break;
    case 0x12:
        r.ax = k.shift_flags;
        break;
    case 0x05:
        r.set_al(kbd_push(m, r.cx) ? 0 : 1);
        break;
    default:
        break;
    }
}

std::optional<uint16_t> bios_key_word(uint8_t scancode, uint8_t mods) {
    const KeyRow* r = row_of(scancode);
    if (!r) return std::nullopt;
    // One column is chosen, with Alt before Ctrl before Shift: Ctrl and Shift with Left (4Bh) give
    // the Ctrl word 7300h.
    const uint16_t word = (mods & mod_alt)     ? r->alt
                          : (mods & mod_ctrl)  ? r->ctrl
                          : (mods & mod_shift) ? r->shift
                                               : r->normal;
    if (word == kNone) return std::nullopt;
    return word;
}

std::optional<uint8_t> scancode_of(std::string_view name) {
    if (name.size() == 1) {
        const auto k =
            key_of_char(static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))));
        if (!k) return std::nullopt;
        return k->first;
    }
    const std::string n = lower(name);
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
        const int f = std::atoi(n.c_str() + 1);
        // F1 to F10 have consecutive scan codes, so "f10" gives 3Ah + 10 = 44h. F11 and F12 lie
        // elsewhere and fall through to kNames.
        if (f >= 1 && f <= 10) return static_cast<uint8_t>(0x3A + f);
    }
    for (const KeyName& k : kNames)
        if (k.name == n) return k.scan;
    return std::nullopt;
}

std::optional<uint16_t> key_word_of(std::string_view keytext) {
    uint8_t mods = mod_none;
    std::string_view rest = keytext;
    for (bool more = true; more && rest.size() > 1;) {
        more = false;
        for (auto [prefix, mod] : {std::pair{std::string_view("shift+"), mod_shift},
                                   std::pair{std::string_view("ctrl+"), mod_ctrl},
                                   std::pair{std::string_view("alt+"), mod_alt}}) {
            // Something must remain after the prefix, so "alt++" becomes Alt with "+" and gives
            // 8300h. The outer loop repeats while a prefix was removed, which is what allows any
            // order.
            if (rest.size() > prefix.size() && lower(rest.substr(0, prefix.size())) == prefix) {
                mods = static_cast<uint8_t>(mods | mod);
                rest.remove_prefix(prefix.size());
                more = true;
            }
        }
    }
    if (lower(rest) == "break") return uint16_t{0x0000};
    if (rest.size() == 1) {
        if (auto k = key_of_char(rest[0])) {
            // The character is looked up before any lowering of case, so "A" adds Shift and gives
            // 1E41h. In "alt+A" Shift is added too, but Alt takes precedence and the word is
            // 1E00h.
            if (k->second) mods = static_cast<uint8_t>(mods | mod_shift);
            return bios_key_word(k->first, mods);
        }
    }
    const auto scan = scancode_of(rest);
    if (!scan) return std::nullopt;
    return bios_key_word(*scan, mods);
}

} // namespace pc
