// Opens the SDL window host module when a run asks for a window: headless
// runs then never load the SDL libraries and start faster.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "pc/dosstate.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/pc.h"
#include "pc/recorder.h"
#include "pc/sdl_host.h"
#include "pc/vga.h"

namespace pc::sdl {

namespace {

// The machine's functions that the module calls: naming them here links them
// into every program that can open a window, whose symbols are exported
// (-rdynamic) for the module.
[[maybe_unused]] void* const kModuleUses[] = {
    reinterpret_cast<void*>(&bios_key_word),
    reinterpret_cast<void*>(&dos_ctrl_break),
    reinterpret_cast<void*>(&kbd_alt_keypad),
    reinterpret_cast<void*>(&kbd_empty),
    reinterpret_cast<void*>(&kbd_push),
    reinterpret_cast<void*>(&mouse_button),
    reinterpret_cast<void*>(&mouse_move_pixels),
    reinterpret_cast<void*>(
        static_cast<void (*)(const Machine&, const FrameView&)>(&mouse_overlay)),
    reinterpret_cast<void*>(&mouse_shown),
    reinterpret_cast<void*>(&vga_changed_since),
    reinterpret_cast<void*>(&vga_render_into),
    reinterpret_cast<void*>(&write_records),
    reinterpret_cast<void*>(&pc::exit),
};

std::unique_ptr<Host> open_window(Machine& m) {
    using Make = Host* (*)(Machine&);
    void* module = dlopen(VPC_SDL_MODULE, RTLD_NOW | RTLD_LOCAL);
    const auto make =
        module ? reinterpret_cast<Make>(dlsym(module, "vpc_make_window_host")) : nullptr;
    if (!make) {
        std::fprintf(stderr, "vpc: cannot open the window: %s\n", dlerror());
        std::exit(1);
    }
    return std::unique_ptr<Host>(make(m)); // the module stays loaded to the end
}

} // namespace

void use_window_host() {
    register_window_host(&open_window);
}

} // namespace pc::sdl
