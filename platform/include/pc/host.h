// A host shows the machine to a person (SDL window) or runs it headless for
// tests. The machine calls it when the program polls for input, waits, or
// may have changed the screen, and when the program ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace pc {

struct Machine;
struct Frame;

struct Host {
    virtual ~Host() = default;
    // The program polls for input (keyboard peek/read, mouse status): feed
    // what has arrived. `blocking` for a read that waits until a key comes.
    virtual void input_poll(Machine& m, bool blocking) = 0;
    // A vertical retrace began or the program waits: the frame may be shown.
    virtual void frame_ready(Machine& m) = 0;
    // Time passes in a wait of the program.
    virtual void wait_us(Machine& m, uint64_t us) = 0;
    // Audio: the speaker now sounds `hz` (0 silent).
    virtual void tone(Machine& m, uint32_t hz) = 0;
    // The program ends with `code`.
    virtual void at_exit(Machine& m, int code) = 0;
    // The program is about to exec or spawn another one, and a spawned child
    // has ended: a host may pass its input on to the other program.
    virtual void before_handover(Machine&) {}
    virtual void after_child(Machine&) {}
};

std::unique_ptr<Host> make_headless_host(Machine& m);
// Set by platform_sdl when it is linked and asked for.
using HostFactory = std::unique_ptr<Host> (*)(Machine& m);
void register_window_host(HostFactory f);
// The registered window host factory, nullptr when none.
HostFactory registered_window_host();

// A program started by pc::start that returns from main ends as pc::exit
// ends it (speaker off, files closed, last frame and records), but without an
// exit line in the records.
void finish_at_process_exit();

// Exit code of a headless run whose script is used up while the program
// waits for input again.
constexpr int kScriptEndExit = 86;

// Write a frame as PNG (8-bit RGB); false on failure.
bool write_png(const std::string& path, const Frame& f);

} // namespace pc
