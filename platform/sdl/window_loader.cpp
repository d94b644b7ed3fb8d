// Opens the SDL window host module when a run asks for a window: headless
// runs then never load the SDL libraries and start faster. The module is
// found beside the program, so that a disk folder works wherever it is
// copied, and it reaches the machine through the table of functions given
// to it.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pc/dosstate.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/pc.h"
#include "pc/recorder.h"
#include "pc/sdl_host.h"
#include "pc/vga.h"
#include "pc/window_host.h"

namespace pc::sdl {

namespace {

[[noreturn]] void exit_program(int code) {
    pc::exit(code);
}

const WindowServices kServices = {
    &bios_key_word,   &kbd_push,
    &kbd_alt_keypad,  &kbd_empty,
    &dos_ctrl_break,  &mouse_move_pixels,
    &mouse_button,    static_cast<void (*)(const Machine&, const FrameView&)>(&mouse_overlay),
    &mouse_shown,     &vga_changed_since,
    &vga_render_into, &write_records,
    &exit_program,
};

// The folder of the running program, with a trailing '/', or "" unknown.
std::string program_folder() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    const std::string path(buf, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

std::unique_ptr<Host> open_window(Machine& m) {
    const std::string path = program_folder() + kWindowModuleName;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto make =
        module ? reinterpret_cast<MakeWindowHost>(dlsym(module, kMakeWindowHostSymbol)) : nullptr;
    if (!make) {
        std::fprintf(stderr, "vpc: cannot open the window: %s\n", dlerror());
        std::exit(1);
    }
    Host* host = make(m, kServices);
    if (!host) std::exit(1);            // the module said why
    return std::unique_ptr<Host>(host); // the module stays loaded to the end
}

} // namespace

void use_window_host() {
    register_window_host(&open_window);
}

} // namespace pc::sdl
