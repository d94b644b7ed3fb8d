// VAKOGLIM: the picture program on the virtual PC.
#include "pc/machine.h"
#include "pc/sdl_host.h"
#include "vakoglim.h"

int main(int argc, char** argv) {
#ifdef VAKOGLIM_WINDOW
    pc::sdl::use_window_host();
#endif
    pc::start(argc, argv);
    return vakoglim_main(argc, argv);
}
