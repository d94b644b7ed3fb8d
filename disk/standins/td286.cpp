// TD286 stand-in: the debugger. Its first argument names the program to debug
// (the launcher passes " ..VAKOGLIM.EXE"); it runs that program with the rest
// of its arguments.
#include <string>
#include <vector>

#include "standin.h"

int main(int argc, char** argv) {
    standin::start(argc, argv);
    standin::header("TD286", "the debugger", argc, argv);
    std::string target = argc > 1 ? argv[1] : "";
    const size_t start = target.find_first_not_of(" .");
    target = start == std::string::npos ? "" : target.substr(start);
    if (target.empty()) {
        pc::con_printf("  No program to debug.\n");
        return 1;
    }
    std::vector<std::string> rest(argv + 2, argv + argc);
    rest.push_back("");
    pc::con_printf("  Running %s\n", target.c_str());
    pc::exec(target, rest, true);
    pc::con_printf("  %s could not be started.\n", target.c_str());
    return 1;
}
