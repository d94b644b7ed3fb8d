// Parser of the headless input script.
#include "pc/script.h"

#include <charconv>
#include <cstring>

#include "pc/keyboard.h"

namespace pc {

namespace {

// Turns the text of an input script into a flat list of events, one command per line. parse_script
// cuts the lines, skips blank and comment lines and gives each other line to a LineParser, which
// takes off the command word, checks the arguments and appends to the shared event list. One line
// can add several events, as click does with a press and a release. The first bad line ends the
// parse with a message naming it, and no events are returned.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Split off the first blank-separated word.
std::string_view next_word(std::string_view& s) {
    // The caller's view moves past the word and the blanks after it. At the end of the line the
    // word is empty, which to_number rejects and button_of takes as the left button.
    s = trim(s);
    size_t n = 0;
    while (n < s.size() && s[n] != ' ' && s[n] != '\t') ++n;
    std::string_view w = s.substr(0, n);
    s = trim(s.substr(n));
    return w;
}

std::optional<long> to_number(std::string_view w) {
    long v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // The whole word must be a number that fits: "12px", an empty word and an overflowing value
    // all fail.
    if (ec != std::errc() || p != w.data() + w.size()) return std::nullopt;
    return v;
}

// The key a US keyboard types a printable character with.
std::optional<uint16_t> char_word(char c) {
    // The two strings run in parallel and must keep the same length and order: '{' is at index 12,
    // where base has '[', so it is typed as "shift+[".
    static constexpr std::string_view shifted = "!@#$%^&*()_+{}|:\"<>?~";
    static constexpr std::string_view base = "1234567890-=[]\\;',./`";
    if (c >= 'A' && c <= 'Z')
        return key_word_of(std::string("shift+") + static_cast<char>(c - 'A' + 'a'));
    if (c == ' ') return key_word_of("space");
    if (auto p = shifted.find(c); p != std::string_view::npos) {
        if (auto w = key_word_of(std::string("shift+") + base[p])) return w;
    }
    if (auto w = key_word_of(std::string(1, c))) return w;
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
        return std::nullopt;
    // A printable character without a key word of its own is still typed, with its code in the low
    // byte.
    return static_cast<uint16_t>(static_cast<unsigned char>(c)); // scan code 0
}

std::optional<int> button_of(std::string_view w) {
    if (w.empty() || w == "left") return 0;
    if (w == "right") return 1;
    return std::nullopt;
}

// The name must stay a single path component, so slashes and the two dot folders are refused.
bool plain_shot_name(std::string_view n) {
    return !n.empty() && n.find('/') == std::string_view::npos && n != "." && n != "..";
}

ScriptEvent event(ScriptOp op) {
    ScriptEvent e;
    e.op = op;
    return e;
}

ScriptEvent word_event(ScriptOp op, uint16_t word) {
    ScriptEvent e = event(op);
    e.word = word;
    return e;
}

ScriptEvent button_event(ScriptOp op, int button) {
    ScriptEvent e = event(op);
    e.button = button;
    return e;
}

// Works on one line and writes straight into the caller's list and error string, so both must
// outlive it. Events added before a failure stay in the list; parse_script drops them by returning
// nothing.
struct LineParser {
    int line;
    std::vector<ScriptEvent>& out;
    std::string& error;

    bool fail(const std::string& what) {
        error = "script line " + std::to_string(line) + ": " + what;
        return false;
    }
    void add(ScriptEvent e) {
        e.line = line;
        out.push_back(std::move(e));
    }
    bool key(ScriptOp op, std::string_view rest) {
        auto w = key_word_of(rest);
        if (rest.empty() || !w) return fail("unknown key \"" + std::string(rest) + "\"");
        add(word_event(op, *w));
        return true;
    }
    bool text(std::string_view rest) {
        for (char c : rest) {
            auto w = char_word(c);
            if (!w) return fail("character cannot be typed");
            add(word_event(ScriptOp::key, *w));
        }
        return true;
    }
    // Takes two words off the front of rest and leaves what follows, such as a button name, for
    // the caller. Both limits, 0 and 4096, are allowed.
    bool position(std::string_view& rest, ScriptEvent& e) {
        auto x = to_number(next_word(rest));
        auto y = to_number(next_word(rest));
        if (!x || !y || *x < 0 || *y < 0 || *x > 4096 || *y > 4096)
            return fail("expected <x> <y> pixels");
        e.x = static_cast<int>(*x);
        e.y = static_cast<int>(*y);
        e.has_pos = true;
        return true;
    }
    bool parse(std::string_view s) {
        std::string_view rest = s;
        const std::string_view cmd = next_word(rest);
        if (cmd == "text") {
            // Everything after one blank is typed, blanks included.
            std::string_view t = s.substr(s.find("text") + 4);
            // Only the separating blank goes, so a second blank after the command is typed as a
            // space.
            if (!t.empty()) t.remove_prefix(1);
            while (!t.empty() && t.back() == '\r') t.remove_suffix(1);
            return text(t);
        }
        // The text command has already returned, so a # in typed text is kept. Elsewhere a #
        // within a word, as in "a#1", does not start a comment.
        if (auto c = rest.find(" #"); c != std::string_view::npos) rest = trim(rest.substr(0, c));
        if (cmd == "key") return key(ScriptOp::key, rest);
        if (cmd == "typeahead") return key(ScriptOp::typeahead, rest);
        if (cmd == "altpad") {
            auto n = to_number(rest);
            if (!n || *n < 0 || *n > 255) return fail("altpad needs a byte 0-255");
            // The byte becomes the low half of the key word and the scan code stays 0: 65 gives
            // 0041h.
            add(word_event(ScriptOp::key, static_cast<uint16_t>(*n)));
            return true;
        }
        if (cmd == "move" || cmd == "click") {
            ScriptEvent e = event(cmd == "move" ? ScriptOp::move : ScriptOp::press);
            if (!position(rest, e)) return false;
            auto b = button_of(next_word(rest));
            if (!b || !rest.empty()) return fail("bad " + std::string(cmd) + " arguments");
            e.button = *b;
            add(e);
            // "click 10 20 right" gives a press of button 1 at 10,20, then a release of button 1
            // that sets no position.
            if (cmd == "click") add(button_event(ScriptOp::release, *b));
            return true;
        }
        if (cmd == "press" || cmd == "release") {
            auto b = button_of(next_word(rest));
            if (!b || !rest.empty()) return fail("expected left or right");
            add(button_event(cmd == "press" ? ScriptOp::press : ScriptOp::release, *b));
            return true;
        }
        if (cmd == "wait") {
            auto n = to_number(rest);
            // The upper limit is 24 hours in milliseconds, which fits the 32-bit field.
            if (!n || *n < 0 || *n > 86400000) return fail("wait needs milliseconds");
            ScriptEvent e = event(ScriptOp::wait);
            e.ms = static_cast<uint32_t>(*n);
            add(e);
            return true;
        }
        if (cmd == "shot") {
            if (!plain_shot_name(rest)) return fail("shot needs a file name without '/'");
            std::string name(rest);
            // "title" becomes "title.png", while a name with a dot anywhere is kept.
            if (name.find('.') == std::string::npos) name += ".png";
            ScriptEvent e = event(ScriptOp::shot);
            e.name = name;
            add(e);
            return true;
        }
        // With anything after it, break falls through to the unknown command error.
        if (cmd == "break" && rest.empty()) {
            add(event(ScriptOp::brk));
            return true;
        }
        return fail("unknown command \"" + std::string(cmd) + "\"");
    }
};

} // namespace

// Lists the exceptions, so an operation added later counts as input unless it is named here.
bool script_is_input(ScriptOp op) {
    return op != ScriptOp::typeahead && op != ScriptOp::wait && op != ScriptOp::shot;
}

std::optional<std::vector<ScriptEvent>> parse_script(std::string_view text, std::string& error) {
    std::vector<ScriptEvent> events;
    int line = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so that error messages and events
        // carry the script's real line numbers.
        ++line;
        const size_t nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        // A last line without a newline leaves the text empty, which ends the loop.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        const std::string_view t = trim(raw);
        if (t.empty() || t.front() == '#') continue;
        LineParser p{line, events, error};
        if (!p.parse(t)) return std::nullopt;
    }
    return events;
}

} // namespace pc
