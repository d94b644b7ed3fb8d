// Stub: replaced by the run-time services (clock, console, exit, programs).
#include "pc/host.h"
#include "pc/machine.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
namespace pc {
int32_t clock() {
    return clock_program_ticks(machine());
}
uint64_t micros() {
    return clock_now_us(machine());
}
void sleep_us(uint64_t us) {
    clock_advance(machine(), us);
}
int kbhit() {
    return 0;
}
int getch() {
    return 0;
}
void con_write(std::string_view t, bool e) {
    std::fwrite(t.data(), 1, t.size(), e ? stderr : stdout);
}
int con_printf(const char* f, ...) {
    va_list a;
    va_start(a, f);
    int n = std::vprintf(f, a);
    va_end(a);
    return n;
}
int con_eprintf(const char* f, ...) {
    va_list a;
    va_start(a, f);
    int n = std::vfprintf(stderr, f, a);
    va_end(a);
    return n;
}
uint32_t farcoreleft() {
    return machine().config.free_memory;
}
DateTime now() {
    return DateTime{2026, 1, 1, 0, 0, 0, 4};
}
void exit(int code) {
    std::exit(code);
}
void at_exit(void (*fn)()) {
    machine().exit_fns.push_back(fn);
}
int exec(std::string_view, const std::vector<std::string>&, bool) {
    return -1;
}
int spawn(std::string_view, const std::vector<std::string>&, bool) {
    return -1;
}
void set_int24(CritHandler h) {
    machine().dos.int24 = h;
}
void set_int23(BreakHandler h) {
    machine().dos.int23 = h;
}
Config config_from_env() {
    return Config{};
}
Machine& start(int, char**) {
    return boot(config_from_env());
}
} // namespace pc
