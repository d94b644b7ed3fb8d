// The headless host: input from a script that behaves like a person at the
// keyboard, screenshots as PNG files, and the run's records for tests.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pc/dosstate.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/script.h"

namespace pc {

namespace {

HostFactory g_window_factory = nullptr;

// A poll that finds the clock where the previous one left it costs this much,
// so that a program spinning on the keyboard still sees time pass.
constexpr uint64_t kIdlePollUs = 20;
// Polls further apart than this are not one wait for input.
constexpr uint64_t kWaitGapUs = 2000000;
// A program that polls this long without a delay and without its screen
// coming to rest (an animation that plays until a key) gets the next event
// all the same; and so does one that polls, with delays, this much longer.
constexpr uint64_t kRestlessWaitUs = 10000000;
constexpr uint64_t kRestlessDelayedWaitUs = 60000000;
// A cursor blinks no faster than this.
constexpr uint64_t kBlinkMinUs = 50000;

// A scripted event comes as a person types it: when the program waits for
// input with its screen at rest. A wait for input is a run of polls; a delay
// of the program between two polls (a step of a wipe or a fade that only
// peeks for a key to cut it short) breaks the rest, and so does a change of
// the screen, unless it only goes back to the picture before (a blinking
// cursor). The settle time is longer than the short holds of the programs
// (a pressed button shown for a moment, a background before its dialog), so
// that a key does not cut them short.
struct HeadlessHost : Host {
    std::vector<ScriptEvent> events;
    size_t next = 0;
    uint64_t due_us = 0;      // the next input event not before this machine time
    bool polling = false;     // a wait for input is running
    uint64_t wait_start = 0;  // when it began
    uint64_t undelayed = 0;   // since then: polls without a delay between them
    uint64_t still_since = 0; // and since then: the same screen, or its blink
    uint64_t last_poll = 0;
    bool delayed = false; // the program delayed since the last poll
    VgaShown seen;        // the screen as the last poll saw it
    uint64_t picture = 0; // hash of the picture shown, and of the one before
    uint64_t picture_before = 0;
    uint64_t last_change = 0; // when the screen last changed
    bool delivering = false;  // guards against polls made while an event is given
    bool script_done = false;
    Frame frame; // kept from shot to shot

    void input_poll(Machine& m, bool blocking) override;
    void frame_ready(Machine&) override {}
    void wait_us(Machine&, uint64_t) override { delayed = true; }
    void tone(Machine&, uint32_t) override {}
    void at_exit(Machine& m, int code) override;
    void before_handover(Machine& m) override { save_place(m); }
    void after_child(Machine& m) override { load_place(m); }

    bool mouse_next() const;
    bool at_rest(const Machine& m, uint64_t us) const;
    bool new_picture(Machine& m, uint64_t now);
    void deliver(Machine& m, bool blocking);
    void after_input(Machine& m);
    void give(Machine& m, const ScriptEvent& e);
    void shot(Machine& m, const std::string& name);
    void save_place(const Machine& m) const;
    void load_place(const Machine& m);
};

// With VPC_SCRIPT_POS the programs of a chain (exec, spawn) share one script,
// as one person types at them in turn: each starts where the last left off.
void HeadlessHost::save_place(const Machine& m) const {
    if (m.config.script_pos.empty()) return;
    if (std::FILE* f = std::fopen(m.config.script_pos.c_str(), "w")) {
        std::fprintf(f, "%zu\n", next);
        std::fclose(f);
    }
}

void HeadlessHost::load_place(const Machine& m) {
    if (m.config.script_pos.empty()) return;
    std::FILE* f = std::fopen(m.config.script_pos.c_str(), "r");
    if (!f) return;
    size_t place = 0;
    if (std::fscanf(f, "%zu", &place) == 1) next = std::min(place, events.size());
    std::fclose(f);
}

namespace {

// NAME.draw beside the screenshot NAME.png.
void write_annex(const std::string& png_path, const std::string& text) {
    const size_t dot = png_path.rfind('.');
    const size_t slash = png_path.rfind('/');
    const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string path = (has_ext ? png_path.substr(0, dot) : png_path) + ".draw";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

} // namespace

void HeadlessHost::shot(Machine& m, const std::string& name) {
    Frame& f = frame;
    vga_render(m.vga, f);
    mouse_overlay(m, f);
    const std::string path = m.config.shot_dir.empty() ? name : m.config.shot_dir + "/" + name;
    if (write_png(path, f)) {
        m.rec.screenshots.push_back(path);
        std::fprintf(stderr, "vpc: screenshot %s\n", path.c_str());
        if (m.shot_annex) write_annex(path, m.shot_annex());
    } else {
        std::fprintf(stderr, "vpc: cannot write screenshot %s\n", path.c_str());
    }
}

void HeadlessHost::give(Machine& m, const ScriptEvent& e) {
    if (script_is_input(e.op) || e.op == ScriptOp::typeahead)
        m.rec.inputs.push_back({e.line, clock_now_us(m)});
    switch (e.op) {
    case ScriptOp::key:
    case ScriptOp::typeahead:
        kbd_push(m, e.word);
        break;
    case ScriptOp::move:
        mouse_move_pixels(m, e.x, e.y);
        break;
    case ScriptOp::press:
        if (e.has_pos) mouse_move_pixels(m, e.x, e.y);
        mouse_button(m, e.button, true);
        break;
    case ScriptOp::release:
        mouse_button(m, e.button, false);
        break;
    case ScriptOp::brk:
        dos_ctrl_break(m);
        break;
    case ScriptOp::wait:
    case ScriptOp::shot:
        break;
    }
}

// Right after an input event: the waits and type-ahead that follow it take
// effect at once; screenshots wait until the program waits for input again.
void HeadlessHost::after_input(Machine& m) {
    while (next < events.size()) {
        const ScriptEvent& e = events[next];
        if (e.op == ScriptOp::wait)
            due_us = std::max(due_us, clock_now_us(m)) + uint64_t{e.ms} * 1000;
        else if (e.op == ScriptOp::typeahead)
            give(m, e);
        else
            break;
        ++next;
    }
}

void HeadlessHost::deliver(Machine& m, bool blocking) {
    delivering = true;
    while (next < events.size()) {
        const ScriptEvent& e = events[next];
        if (!script_is_input(e.op)) {
            if (e.op == ScriptOp::shot)
                shot(m, e.name);
            else if (e.op == ScriptOp::wait)
                due_us = std::max(due_us, clock_now_us(m)) + uint64_t{e.ms} * 1000;
            else
                give(m, e);
            ++next;
            continue;
        }
        const uint64_t now = clock_now_us(m);
        if (now < due_us) {
            if (!blocking) break;
            clock_advance(m, due_us - now); // the program sits in its read meanwhile
        }
        ++next;
        give(m, e);
        after_input(m);
        polling = false;
        delivering = false;
        return;
    }
    delivering = false;
    if (next < events.size()) return;
    // The script is used up and the program waits for input again: at once
    // in a blocking read, after script_end_us at rest otherwise.
    if (!blocking && !at_rest(m, m.config.script_end_us)) return;
    script_done = true;
    pc::exit(kScriptEndExit);
}

// True when the next input event of the script is a mouse event.
bool HeadlessHost::mouse_next() const {
    for (size_t i = next; i < events.size(); ++i) {
        const ScriptOp op = events[i].op;
        if (script_is_input(op))
            return op == ScriptOp::move || op == ScriptOp::press || op == ScriptOp::release;
    }
    return false;
}

// True when the program has waited for input with its screen at rest for
// `us`, or has waited restlessly for very long.
bool HeadlessHost::at_rest(const Machine& m, uint64_t us) const {
    const uint64_t now = clock_now_us(m);
    const uint64_t settle = m.config.script_settle_us;
    return now - still_since >= us ||
           now - undelayed >= std::max<uint64_t>(kRestlessWaitUs, settle) ||
           now - wait_start >= std::max<uint64_t>(kRestlessDelayedWaitUs, settle);
}

// After a change of the machine's screen: true when the picture is new, false
// when it only went back to the one before. Changes that follow one another
// quickly (a transition, an animation) are new without a look at them.
bool HeadlessHost::new_picture(Machine& m, uint64_t now) {
    const bool quick = now - last_change < kBlinkMinUs;
    last_change = now;
    if (quick) {
        picture = picture_before = 0;
        return true;
    }
    vga_render(m.vga, frame);
    uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(frame.width);
    for (uint32_t px : frame.rgba) h = (h ^ px) * 1099511628211ull;
    if (h == picture) return false;
    const bool back = h == picture_before && h != 0;
    picture_before = picture;
    picture = h;
    return !back;
}

void HeadlessHost::input_poll(Machine& m, bool blocking) {
    if (delivering) return;
    // With keys waiting the program has something to read; mouse events still
    // come, since a program may wait for a button release before reading keys.
    if (!kbd_empty(m) && !(mouse_next() && !blocking)) {
        polling = false;
        return;
    }
    if (blocking) {
        deliver(m, true);
        return;
    }
    uint64_t now = clock_now_us(m);
    if (polling && now == last_poll) {
        clock_poll(m, kIdlePollUs);
        now = clock_now_us(m);
    }
    const bool changed = vga_changed_since(m.vga, seen) && new_picture(m, now);
    if (!polling || now - last_poll > kWaitGapUs) {
        // A first poll (or one after a long pause) only starts a wait: a
        // single peek that discards type-ahead must not receive the next key.
        polling = true;
        wait_start = undelayed = still_since = last_poll = now;
        delayed = false;
        return;
    }
    if (delayed) undelayed = now;
    if (changed || delayed) still_since = now;
    delayed = false;
    last_poll = now;
    if (at_rest(m, m.config.script_settle_us)) deliver(m, false);
}

void HeadlessHost::at_exit(Machine& m, int code) {
    (void)code;
    save_place(m);
    if (script_done || m.config.shot_at_exit) shot(m, "final.png");
    if (!m.config.record.empty() && !write_records(m.rec, m.config.record))
        std::fprintf(stderr, "vpc: cannot write record file %s\n", m.config.record.c_str());
}

[[noreturn]] void script_error(const Machine& m, const std::string& what) {
    std::fprintf(stderr, "vpc: %s\n", what.c_str());
    if (m.config.exit_throws) throw ProgramExit{2};
    std::exit(2);
}

std::string script_source(const Machine& m) {
    if (m.config.script.empty()) return m.config.script_text;
    std::ifstream in(m.config.script, std::ios::binary);
    if (!in) script_error(m, "cannot read script " + m.config.script);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

std::unique_ptr<Host> make_headless_host(Machine& m) {
    auto h = std::make_unique<HeadlessHost>();
    std::string error;
    auto events = parse_script(script_source(m), error);
    if (!events) script_error(m, error);
    h->events = std::move(*events);
    h->load_place(m);
    // Type-ahead at the start of the script is in the buffer before the
    // program runs.
    while (h->next < h->events.size() && h->events[h->next].op == ScriptOp::typeahead)
        h->give(m, h->events[h->next++]);
    return h;
}

void register_window_host(HostFactory f) {
    g_window_factory = f;
}

HostFactory registered_window_host() {
    return g_window_factory;
}

} // namespace pc
