// VAKOINTE.EXE stand-in: the multimedia interface the picture program hands
// over to. It got "-Return", or the driving-game argument, the model-line
// index and "-n2". It offers the pricing program, the driving game through the
// launcher (when a game was set up), the feedback questionnaire (the picture
// program at its state 8, through the launcher), or the end.
#include <string>
#include <vector>

#include "standin.h"

namespace {

void run(const char* program, const std::vector<std::string>& args) {
    pc::exec(program, args, true);
    pc::con_printf("\n  %s could not be started.  Press a key.\n", program);
    (void)standin::key();
}

} // namespace

int main(int argc, char** argv) {
    standin::start(argc, argv);
    const std::string game = argc > 1 && argv[1][0] == '/' ? argv[1] : "";
    for (;;) {
        standin::header("VAKOINTE", "the multimedia interface", argc, argv);
        if (argc > 2 && !game.empty()) pc::con_printf("  Model line chosen: %s\n\n", argv[2]);
        pc::con_printf("  P    start the pricing program QUOVANTD\n");
        if (!game.empty())
            pc::con_printf("  G    start the driving game through VAKO (%s)\n", game.c_str());
        pc::con_printf("  F    fill in the customer feedback questionnaire\n");
        pc::con_printf("  Esc  end\n");
        const int k = standin::key();
        if (k == 'P')
            run("QUOVANTD", {""});
        else if (k == 'G' && !game.empty())
            run("VAKO", {game, ""});
        else if (k == 'F')
            run("VAKO", {"-n8", ""});
        else if (k == 27)
            return 0;
        pc::Regs r;
        r.ax = 0x0003;
        pc::int86(0x10, r);
    }
}
