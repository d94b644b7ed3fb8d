// Stand-in for the outside programs in exec and spawn tests: appends one line
// to the file named by VPC_STANDIN_LOG (its own name, its arguments and the
// number of descriptors it inherited above 0-2, tab-separated) and exits
// with VPC_STANDIN_EXIT (default 0).
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int inherited_descriptors() {
    DIR* d = opendir("/proc/self/fd");
    if (!d) return -1;
    int n = 0;
    while (const dirent* e = readdir(d)) {
        const int fd = std::atoi(e->d_name);
        if (e->d_name[0] != '.' && fd > 2 && fd != dirfd(d)) ++n;
    }
    closedir(d);
    return n;
}

} // namespace

int main(int argc, char** argv) {
    const char* log = std::getenv("VPC_STANDIN_LOG");
    if (log) {
        std::string line = argv[0];
        const size_t slash = line.rfind('/');
        if (slash != std::string::npos) line = line.substr(slash + 1);
        for (int i = 1; i < argc; ++i) line += std::string("\t") + argv[i];
        line += "\tfds=" + std::to_string(inherited_descriptors()) + "\n";
        if (std::FILE* f = std::fopen(log, "a")) {
            std::fputs(line.c_str(), f);
            std::fclose(f);
        }
    }
    const char* code = std::getenv("VPC_STANDIN_EXIT");
    return code ? std::atoi(code) : 0;
}
