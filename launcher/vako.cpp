// VAKO: the launcher the disk starts with. It reads its options from the last
// to the first, runs the driving game as a child while the game asks to be run
// again, checks free memory and hands over to the picture program (or to the
// debugger). It opens no files and shows no graphics.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"
#include "pc/pc.h"
#ifdef VAKO_WINDOW
#include "pc/sdl_host.h"
#endif
#include "vidlib.h"
#include "vmode.h"

namespace {

constexpr const char* kSelf = "VAKO.EXE";
constexpr const char* kPicture = "VAKOGLIM.EXE";
constexpr const char* kGame = "ZOOMRA.EXE";
constexpr const char* kDebugger = "TD286";
constexpr const char* kDebuggerTarget = " ..VAKOGLIM.EXE";
constexpr uint32_t kMinMemory = 400000;
constexpr int kGameAgain = 7; // the game's exit code that asks for another run
constexpr size_t kGameArgChars = 4;

// The far address of the launcher's 23-byte data area that the memory argument
// names. The picture program ignores the argument; it is a fixed value here, so
// no address of this process ever leaves it.
constexpr uint32_t kMemoryArea = 0x1F3A0042;

const char* n_option = "-n2"; // passed on to the picture program
int debug_flag = 0;
char game_arg[kGameArgChars + 1] = {};

// First two characters of an argument; an empty or one-character argument
// reads as blanks past its end, never past its terminator.
char arg_char(std::string_view arg, size_t i) {
    return i < arg.size() ? arg[i] : '\0';
}

void puts_line(std::string_view text) {
    pc::con_write(text);
    pc::con_write("\n");
}

void print_version() {
    puts_line("The Vako Simulator 6");
    puts_line("Copyright (c) 1994 Vako Motor Company.  All rights reserved.");
    puts_line("December 1, 1994  Vako Glimora! 2.0"
              "                    ");
}

// Runs the driving game with `arg` (cut to four characters), again while it
// exits with 7; text mode is set after each run. A game that cannot be started
// counts as ended.
void run_game(std::string_view arg) {
    const size_t n = arg.size() < kGameArgChars ? arg.size() : kGameArgChars;
    arg.copy(game_arg, n);
    game_arg[n] = '\0';
    int code = 0;
    do {
        code = pc::spawn(kGame, {game_arg, ""}, true);
        vmode(0);
    } while (code == kGameAgain);
}

std::string memory_argument() {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(kMemoryArea));
    return std::string("-m0x") + hex;
}

} // namespace

long arg_atol(const char* text) {
    return text ? std::atol(text) : 0;
}

int start_mem_check() {
    const uint32_t free_bytes = pc::farcoreleft();
    if (free_bytes >= kMinMemory) return 0;
    vmode(0);
    put_cursor(0, 0);
    pc::con_write("\n");
    pc::con_write("Sorry.  This program requires more memory.\n");
    pc::con_write("You should have 520K DOS application memory available\n");
    pc::con_printf("before running this program, only have %ld", static_cast<long>(free_bytes));
    pc::exit(1);
}

int main(int argc, char** argv) {
#ifdef VAKO_WINDOW
    pc::sdl::use_window_host();
#endif
    pc::Config config = pc::config_from_env();
    pc::start(argc, argv, config);

    for (int i = argc - 1; i >= 1; --i) {
        const std::string_view arg = argv[i];
        const char c0 = arg_char(arg, 0);
        const char c1 = arg_char(arg, 1);
        if (c0 == '-') {
            if (c1 == 'n') {
                n_option = argv[i];
            } else if (c1 == 'd') {
                debug_flag = 1;
            } else if (c1 == 'r' || c1 == 'R') {
                pc::exec(kSelf, {""}, true);
                return 0;
            } else if (c1 == 'v' || c1 == 'V') {
                print_version();
                return 0;
            }
        } else if (c0 == '/' && c1 != 'c') {
            run_game(arg);
        }
    }

    start_mem_check();
    const std::string memory = memory_argument();
    if (debug_flag)
        pc::exec(kDebugger, {kDebuggerTarget, memory, n_option, ""}, true);
    else
        pc::exec(kPicture, {n_option, ""}, true);
    return -1;
}
