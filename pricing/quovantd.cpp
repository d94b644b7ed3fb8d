// QUOVANTD: the pricing program on the virtual PC.
#include "pc/machine.h"
#include "pc/pc.h"
#include "quoved.h"
#ifdef QUOVANTD_WINDOW
#include "pc/sdl_host.h"
#endif

int main(int argc, char** argv) {
#ifdef QUOVANTD_WINDOW
    pc::sdl::use_window_host();
#endif
    pc::start(argc, argv);
    return quoved_main(argc, argv);
}
