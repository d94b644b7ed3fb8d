// Stand-in for the programs the launcher starts: appends its name and its
// arguments (tab-separated) to VPC_STANDIN_LOG and exits with the next code of
// VPC_STANDIN_EXITS_<NAME> (NAME upper case, '.' as '_'; "7,7,0": the n-th run
// of this name takes the n-th code, the last one repeating), default 0.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string base_name(const char* path) {
    std::string s = path;
    const size_t slash = s.rfind('/');
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

int runs_so_far(const char* log, const std::string& name) {
    std::ifstream in(log);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        if (line.compare(0, name.size() + 1, name + "\t") == 0 || line == name) ++n;
    return n;
}

int exit_code(const std::string& name, int run) {
    std::string var = "VPC_STANDIN_EXITS_";
    for (char c : name)
        var += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const char* codes = std::getenv(var.c_str());
    if (!codes) return 0;
    std::vector<int> list;
    std::stringstream ss(codes);
    for (std::string item; std::getline(ss, item, ',');) list.push_back(std::atoi(item.c_str()));
    if (list.empty()) return 0;
    return list[static_cast<size_t>(run) < list.size() ? static_cast<size_t>(run)
                                                       : list.size() - 1];
}

} // namespace

int main(int argc, char** argv) {
    const std::string name = base_name(argv[0]);
    const char* log = std::getenv("VPC_STANDIN_LOG");
    int run = 0;
    if (log) {
        run = runs_so_far(log, name);
        std::string line = name;
        for (int i = 1; i < argc; ++i) line += std::string("\t") + argv[i];
        if (std::FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
    }
    return exit_code(name, run);
}
