// What the window host module and the program that opens it share: the
// machine's functions the module calls, handed to it as a table, so that the
// program need not export its symbols, and the module's one entry point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pc {

struct Machine;
struct Host;
struct Recorder;
struct FrameView;
struct MouseShown;
struct Vga;
struct VgaShown;

struct WindowServices {
    std::optional<uint16_t> (*bios_key_word)(uint8_t scancode, uint8_t mods);
    bool (*kbd_push)(Machine& m, uint16_t word);
    bool (*kbd_alt_keypad)(Machine& m, uint8_t value);
    bool (*kbd_empty)(const Machine& m);
    void (*ctrl_break)(Machine& m);
    void (*mouse_move_pixels)(Machine& m, int px, int py);
    void (*mouse_button)(Machine& m, int button, bool down);
    void (*mouse_overlay)(const Machine& m, const FrameView& f);
    MouseShown (*mouse_shown)(const Machine& m);
    bool (*vga_changed_since)(const Vga& v, VgaShown& last);
    void (*vga_render_into)(const Vga& v, FrameView out);
    bool (*write_records)(const Recorder& rec, const std::string& path);
    void (*exit)(int code); // pc::exit: does not return
};

// The module's entry point: a window host for `m` (owned by the caller), or
// nullptr with a message on stderr when no window can be opened.
using MakeWindowHost = Host* (*)(Machine& m, const WindowServices& services);
inline constexpr const char* kMakeWindowHostSymbol = "vpc_make_window_host";
// The module's file name, looked for beside the program.
inline constexpr const char* kWindowModuleName = "libvpc_sdl_window.so";

} // namespace pc
