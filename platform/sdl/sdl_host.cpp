// Stub: replaced by the SDL window host.
#include "pc/host.h"
namespace pc::sdl {
void use_window_host() {}
} // namespace pc::sdl
