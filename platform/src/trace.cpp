// Trace file: appended line by line while VPC_TRACE names one.
#include "pc/trace.h"

#include <cstdarg>
#include <cstdio>

#include "pc/machine.h"

namespace pc {

void trace(Machine& m, const char* fmt, ...) {
    if (m.config.trace.empty()) return;
    std::FILE* f = std::fopen(m.config.trace.c_str(), "a");
    if (!f) return;
    std::fprintf(f, "%10llu ", static_cast<unsigned long long>(clock_now_us(m)));
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(f, fmt, ap);
    va_end(ap);
    std::fputc('\n', f);
    std::fclose(f);
}

} // namespace pc
