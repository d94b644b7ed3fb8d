// ZOOMRA.EXE stand-in: the driving game. Shows the game argument it got
// ("/" skill letter, sound letter, vehicle number) and ends with 0, or with 7
// when the buyer asks for another race, which makes the launcher run it again.
#include <string_view>

#include "standin.h"

namespace {

const char* skill_name(char c) {
    return c == 'e' ? "beginner" : c == 'h' ? "advanced" : "unknown";
}

const char* sound_name(char c) {
    return c == 'y' ? "on" : c == 'n' ? "off" : "unknown";
}

void describe(std::string_view arg) {
    if (arg.size() < 4 || arg[0] != '/') {
        pc::con_printf("  No game set-up given: the game would start at its own menu.\n\n");
        return;
    }
    pc::con_printf("  Skill: %s   Sound: %s   Vehicle: %c\n\n", skill_name(arg[1]),
                   sound_name(arg[2]), arg[3]);
}

} // namespace

int main(int argc, char** argv) {
    standin::start(argc, argv);
    standin::header("ZOOMRA", "the driving game", argc, argv);
    describe(argc > 1 ? argv[1] : "");
    pc::con_printf("  R      race again (exit code 7: the launcher runs the game once more)\n");
    pc::con_printf("  other  leave the game (exit code 0)\n");
    return standin::key() == 'R' ? 7 : 0;
}
