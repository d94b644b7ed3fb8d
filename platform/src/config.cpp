// Settings from the environment and program start-up with the right host.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "pc/host.h"
#include "pc/machine.h"

namespace pc {

namespace {

// A variable set to the empty string counts as unset, so callers need only one null test and the
// default stays.
const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

bool number(const char* text, unsigned long& out) {
    char* end = nullptr;
    // strtoul reports overflow only through errno and never clears it, so an old error would
    // otherwise reject a good number.
    errno = 0;
    // Base 0 reads the prefix: 16, 0x10 and 020 all give sixteen.
    out = std::strtoul(text, &end, 0);
    // The whole text must be used up: "12k" stops at the k and is refused, and blanks alone
    // convert nothing, leaving end at text.
    return errno == 0 && end && *end == '\0' && end != text;
}

void warn(const char* name, const char* value) {
    std::fprintf(stderr, "vpc: ignoring %s=%s\n", name, value);
}

std::optional<Adapter> adapter_of(std::string_view s) {
    static constexpr std::pair<std::string_view, Adapter> names[] = {
        {"vga", Adapter::vga_colour}, {"vga-mono", Adapter::vga_mono}, {"mcga", Adapter::mcga},
        {"ega", Adapter::ega_colour}, {"ega-mono", Adapter::ega_mono}, {"cga", Adapter::cga},
        {"mda", Adapter::mda},        {"hercules", Adapter::hercules}, {"none", Adapter::none}};
    // The match is exact and in lower case; "VGA" finds nothing and the caller warns.
    for (auto [n, a] : names)
        if (n == s) return a;
    return std::nullopt;
}

// The words give status bytes that printer_fault() decodes: ready (0x90) has 0x80 and 0x10 set and
// passes, busy (0x10) lacks 0x80, and paper (0x28) stops at the 0x20 test before 0x08 is looked
// at.
std::optional<uint8_t> printer_status_of(const char* v) {
    const std::string_view s = v;
    if (s == "ready") return 0x90;
    if (s == "offline") return 0x08;
    if (s == "paper") return 0x28;
    if (s == "busy") return 0x10;
    unsigned long n = 0;
    if (number(v, n) && n <= 0xFF) return static_cast<uint8_t>(n);
    return std::nullopt;
}

} // namespace

Config config_from_env() {
    Config c;
    const char* host = env("VPC_HOST");
    // VPC_HOST decides when set, and an unknown value means headless, with a warning; only without
    // it does DISPLAY choose the window.
    c.window = host ? std::string_view(host) == "window" : env("DISPLAY") != nullptr;
    if (host && std::string_view(host) != "window" && std::string_view(host) != "headless")
        warn("VPC_HOST", host);
    if (const char* v = env("VPC_SCRIPT")) c.script = v;
    if (const char* v = env("VPC_SHOTS")) c.shot_dir = v;
    if (const char* v = env("VPC_PRINTER")) c.printer = v;
    if (const char* v = env("VPC_TRACE")) c.trace = v;
    if (const char* v = env("VPC_FAULT")) c.fault = v;
    if (const char* v = env("VPC_RECORD")) c.record = v;
    if (const char* v = env("VPC_DOSPATH")) c.dos_path = v;
    if (const char* v = env("VPC_SCRIPT_POS")) c.script_pos = v;
    unsigned long n = 0;
    if (const char* v = env("VPC_FREEMEM")) {
        // The order matters: n is meaningful only after number() succeeds, and the range check
        // keeps the cast from cutting off high bits.
        if (number(v, n) && n <= 0xFFFFFFFFul)
            c.free_memory = static_cast<uint32_t>(n);
        else
            warn("VPC_FREEMEM", v);
    }
    if (const char* v = env("VPC_SETTLE_US")) {
        // A still screen is seen over two polls at the least (a keyboard
        // poll costs 500 us), so a shorter time could never be told apart.
        if (number(v, n) && n >= kMinSettleUs && n <= 60000000ul)
            c.script_settle_us = static_cast<uint32_t>(n);
        else
            std::fprintf(stderr, "vpc: ignoring VPC_SETTLE_US=%s (from %u to 60000000 us)\n", v,
                         kMinSettleUs);
    }
    if (const char* v = env("VPC_END_US")) {
        if (number(v, n) && n <= 600000000ul)
            c.script_end_us = static_cast<uint32_t>(n);
        else
            warn("VPC_END_US", v);
    }
    if (const char* v = env("VPC_ADAPTER")) {
        if (auto a = adapter_of(v))
            c.adapter = *a;
        else
            warn("VPC_ADAPTER", v);
    }
    if (const char* v = env("VPC_PRINTER_STATUS")) {
        if (auto s = printer_status_of(v))
            c.printer_status = *s;
        else
            warn("VPC_PRINTER_STATUS", v);
    }
    // For these three switches any value but "0" means on, even "no"; unset or empty keeps the
    // default.
    if (const char* v = env("VPC_FINAL_SHOT")) c.shot_at_exit = std::string_view(v) != "0";
    if (const char* v = env("VPC_DRAWLOG")) c.draw_record = std::string_view(v) != "0";
    if (const char* v = env("VPC_ECHO")) c.echo_console = std::string_view(v) != "0";
    return c;
}

Machine& start(int argc, char** argv, Config config) {
    const HostFactory window = registered_window_host();
    // This has to be settled before boot(), which takes the config with the final choice.
    if (config.window && !window) {
        std::fprintf(stderr, "vpc: no window host in this program, running headless\n");
        config.window = false;
    }
    Machine& m = boot(config);
    m.rec.program = argc > 0 && argv && argv[0] ? argv[0] : "";
    // The factory needs a booted machine. It may also end the process, as open_window does when
    // its module fails, and then started is never set.
    if (config.window) m.host = window(m);
    m.started = true;
    finish_at_process_exit();
    return m;
}

Machine& start(int argc, char** argv) {
    return start(argc, argv, config_from_env());
}

} // namespace pc
