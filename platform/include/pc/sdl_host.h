// The SDL2 window host (target platform_sdl).
#pragma once

namespace pc::sdl {

// Make pc::start open a window when the settings ask for one.
void use_window_host();

} // namespace pc::sdl
