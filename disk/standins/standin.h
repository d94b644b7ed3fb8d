// Shared screen helpers of the demo disk's stand-ins for the outside programs:
// a text screen with a title, the arguments the program got, and a key wait.
#pragma once

#include <cctype>
#include <string>

#include "pc/machine.h"
#include "pc/pc.h"
#ifdef STANDIN_WINDOW
#include "pc/sdl_host.h"
#endif

namespace standin {

inline void start(int argc, char** argv) {
#ifdef STANDIN_WINDOW
    pc::sdl::use_window_host();
#endif
    pc::start(argc, argv);
    pc::Regs r;
    r.ax = 0x0003; // text mode 03h
    pc::int86(0x10, r);
}

// The arguments as the program got them, each in quotes.
inline std::string argument_list(int argc, char** argv) {
    if (argc < 2) return "(none)";
    std::string s;
    for (int i = 1; i < argc; ++i) s += std::string(i > 1 ? " " : "") + "\"" + argv[i] + "\"";
    return s;
}

inline void header(const char* name, const char* what, int argc, char** argv) {
    pc::con_printf("\n  %s - %s\n", name, what);
    pc::con_printf("  (a stand-in on the demo disk for the outside program)\n\n");
    pc::con_printf("  Arguments: %s\n\n", argument_list(argc, argv).c_str());
}

// A key as an upper-case character (extended keys read as 0).
inline int key() {
    int c = pc::getch();
    if (c == 0 || c == 0xE0) {
        (void)pc::getch();
        return 0;
    }
    return std::toupper(c);
}

} // namespace standin
