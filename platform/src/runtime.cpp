// Run-time services of the virtual PC: clock and waits, console input and
// output, exit, programs by DOS name, the INT 23h/24h hooks, and start-up.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "pc/dos.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/trace.h"

extern char** environ;

namespace pc {

// ---- clock ----

int32_t clock() {
    return clock_program_ticks(machine());
}

uint64_t micros() {
    return clock_now_us(machine());
}

void sleep_us(uint64_t us) {
    Machine& m = machine();
    // On host time the clock lets the host wait (a window stays responsive);
    // on virtual time the host still sees the wait.
    clock_advance(m, us);
    if (!m.clock.host_time) m.host->wait_us(m, us);
}

// ---- break and critical errors ----

void dos_ctrl_break(Machine& m) {
    kbd_ctrl_break(m);
}

void dos_check_break(Machine& m) {
    if (!m.kbd.break_pending) return;
    m.kbd.break_pending = false;
    // DOS shows the break and drops the break word from the buffer.
    if (!kbd_empty(m) && m.kbd.ring[m.kbd.head] == 0x0000) kbd_pop(m);
    con_write("^C\n");
    const bool go_on = m.dos.int23 && m.dos.int23() != 0;
    trace(m, "int23 %s", go_on ? "continue" : "abort");
    if (!go_on) pc::exit(kDosAbortExit);
}

int dos_critical_error(Machine& m, uint16_t ax, uint16_t di, uint16_t bp, uint16_t si) {
    trace(m, "int24 ax=%04X di=%04X", ax, di);
    if (!m.dos.int24 || m.dos.in_critical) return 3; // fail
    m.dos.in_critical = true;
    int answer = 3;
    try {
        answer = m.dos.int24(ax, di, bp, si);
    } catch (...) {
        m.dos.in_critical = false;
        throw;
    }
    m.dos.in_critical = false;
    if (answer == 2) pc::exit(kDosAbortExit);
    return answer >= 0 && answer <= 3 ? answer : 3;
}

void set_int24(CritHandler h) {
    machine().dos.int24 = h;
}

void set_int23(BreakHandler h) {
    machine().dos.int23 = h;
}

// ---- console input ----

int kbhit() {
    Machine& m = machine();
    dos_check_break(m);
    if (m.dos.pending_scan >= 0) return 1;
    Regs r;
    r.ax = 0x0100;
    int16(m, r);
    return r.zflag ? 0 : 1;
}

int getch() {
    Machine& m = machine();
    if (m.dos.pending_scan >= 0) {
        const int scan = m.dos.pending_scan;
        m.dos.pending_scan = -1;
        return scan;
    }
    for (;;) {
        dos_check_break(m);
        Regs r;
        r.ax = 0x0000;
        int16(m, r);
        if (r.ax == 0x0000 && m.kbd.break_pending) continue; // the break word
        const uint8_t ascii = r.al();
        if (ascii == 0x00 || ascii == 0xE0) m.dos.pending_scan = r.ah();
        return ascii;
    }
}

// ---- console output ----

namespace {

bool text_mode(const Machine& m) {
    const uint8_t mode = m.bios.mode & 0x7F;
    return mode <= 0x03 || mode == 0x07;
}

void screen_put(Machine& m, char c) {
    const uint8_t colour = 0x07;
    const auto ch = static_cast<uint8_t>(c);
    if (ch == '\n') {
        bios_teletype(m, '\r', colour);
        bios_teletype(m, '\n', colour);
    } else if (ch == '\t') {
        // DOS expands a tab to the next multiple of eight columns.
        const int page = bda_read(m, 0x62) & 7;
        int col = bda_read(m, static_cast<uint16_t>(0x50 + page * 2));
        do {
            bios_teletype(m, ' ', colour);
            ++col;
        } while (col % 8 != 0 && col < 80);
    } else {
        bios_teletype(m, ch, text_mode(m) ? colour : 0x07);
    }
}

int con_vprintf(bool to_stderr, const char* fmt, va_list ap) {
    const std::string text = vformat(fmt, ap);
    con_write(text, to_stderr);
    return static_cast<int>(text.size());
}

} // namespace

std::string vformat(const char* fmt, va_list ap) {
    va_list copy;
    va_copy(copy, ap);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), fmt, ap);
    text.resize(static_cast<size_t>(n));
    return text;
}

std::string format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string text = vformat(fmt, ap);
    va_end(ap);
    return text;
}

void con_write(std::string_view text, bool to_stderr) {
    Machine& m = machine();
    for (char c : text) screen_put(m, c);
    m.rec.console.append(text);
    if (m.config.echo_console) {
        std::FILE* f = to_stderr ? stderr : stdout;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fflush(f);
    }
}

int con_printf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const int n = con_vprintf(false, fmt, ap);
    va_end(ap);
    return n;
}

int con_eprintf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const int n = con_vprintf(true, fmt, ap);
    va_end(ap);
    return n;
}

// ---- memory, time ----

uint32_t farcoreleft() {
    return machine().config.free_memory;
}

DateTime now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                    tm.tm_min,         tm.tm_sec,     tm.tm_wday};
}

bool draw_record_wanted() {
    return machine().config.draw_record;
}

void set_shot_annex(std::string (*annex)()) {
    machine().shot_annex = annex;
}

// ---- exit ----

void at_exit(void (*fn)()) {
    machine().exit_fns.push_back(fn);
}

namespace {

// What every end of a run does once: the program's exit functions (last
// registered first; one that exits again ends at once), the speaker off, the
// files closed, and the host's last frame and records. `code` is unknown (-1,
// not recorded) when the program returned from main.
void finish(Machine& m, int code, bool code_known) {
    if (m.dos.exiting) return;
    m.dos.exiting = true;
    while (!m.exit_fns.empty()) {
        auto fn = m.exit_fns.back();
        m.exit_fns.pop_back();
        fn();
    }
    speaker_off(m);
    dos_close_all(m);
    if (code_known) m.rec.exits.push_back(code);
    trace(m, "exit %d", code);
    m.host->at_exit(m, code);
}

void finish_on_return_from_main() {
    Machine& m = machine();
    if (m.started) finish(m, -1, false);
}

} // namespace

void finish_at_process_exit() {
    static bool registered = false;
    if (!registered) registered = std::atexit(&finish_on_return_from_main) == 0;
}

void exit(int code) {
    Machine& m = machine();
    finish(m, code, true);
    std::fflush(stdout);
    std::fflush(stderr);
    if (m.config.exit_throws) throw ProgramExit{code};
    std::exit(code);
}

// ---- programs ----

namespace {

bool iequal(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        const size_t end = std::min(s.find(sep, start), s.size());
        if (end > start) out.emplace_back(s.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// A regular, executable file in `dir` whose name equals `name` in any case.
// With `confined` (the disk's own folder) it must lie inside `dir` once links
// are followed; the folders of the DOS path are the user's and taken as they are.
std::optional<std::string> find_in(const std::string& dir, std::string_view name, bool confined) {
    for (const std::string& entry : dos_list_dir(dir)) {
        if (!iequal(entry, name)) continue;
        const std::string path = dir + "/" + entry;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(path.c_str(), X_OK) == 0 && (!confined || dos_inside(dir, path)))
            return path;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> find_program(Machine& m, std::string_view program, bool search_path) {
    if (!dos::is_plain_name(program)) return std::nullopt;
    std::vector<std::string> names;
    if (program.find('.') != std::string_view::npos) {
        names.emplace_back(program);
    } else { // DOS tries .COM before .EXE
        names.push_back(std::string(program) + ".COM");
        names.push_back(std::string(program) + ".EXE");
    }
    std::vector<std::string> dirs{dos_cwd(m)};
    if (search_path)
        for (std::string& d : split(m.config.dos_path, ':')) dirs.push_back(std::move(d));
    for (size_t i = 0; i < dirs.size(); ++i)
        for (const std::string& n : names)
            if (auto p = find_in(dirs[i], n, i == 0)) return p;
    return std::nullopt;
}

namespace {

// The argument list ends at its first empty string, as the DOS command tail does.
std::vector<std::string> tail_args(const std::vector<std::string>& args) {
    auto end = std::find(args.begin(), args.end(), std::string{});
    return {args.begin(), end};
}

// The command tail holds the arguments with a blank between each two, in the
// 128 bytes of the program segment prefix: at most 127 characters.
constexpr size_t kMaxTail = 127;

bool tail_fits(const std::vector<std::string>& args) {
    size_t n = args.empty() ? 0 : args.size() - 1;
    for (const std::string& a : args) n += a.size();
    return n <= kMaxTail;
}

std::vector<char*> argv_of(std::string& path, std::vector<std::string>& args) {
    std::vector<char*> argv{path.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

long file_size(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

int run_program(bool overlay, std::string_view program, const std::vector<std::string>& args,
                bool search_path) {
    Machine& m = machine();
    ProcessEvent ev{overlay, std::string(program), "", tail_args(args), -1};
    const auto path = find_program(m, program, search_path);
    trace(m, "%s %.*s -> %s", overlay ? "exec" : "spawn", static_cast<int>(program.size()),
          program.data(), path ? path->c_str() : "(not found)");
    if (!path || !tail_fits(ev.args)) {
        if (path) trace(m, "command tail of %s too long", path->c_str());
        errno = path ? E2BIG : ENOENT;
        m.rec.processes.push_back(ev);
        return -1;
    }
    ev.resolved = *path;
    std::string argv0 = *path;
    std::vector<std::string> argv_store = ev.args;
    std::vector<char*> argv = argv_of(argv0, argv_store);
    std::fflush(stdout);
    std::fflush(stderr);
    dos_end_printers(m); // a printer command does not outlive the hand-over
    if (m.host) m.host->before_handover(m);
    if (overlay) {
        ev.result = 0;
        m.rec.processes.push_back(ev);
        // The records of this run are written before the process is replaced.
        const long before = m.config.record.empty() ? -1 : file_size(m.config.record);
        if (!m.config.record.empty()) write_records(m.rec, m.config.record);
        speaker_off(m);
        ::execv(path->c_str(), argv.data()); // DOS files are close-on-exec
        if (!m.config.record.empty()) ::truncate(m.config.record.c_str(), before < 0 ? 0 : before);
        m.rec.processes.back().result = -1;
        return -1;
    }
    pid_t pid = -1;
    if (::posix_spawn(&pid, path->c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        m.rec.processes.push_back(ev);
        return -1;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (m.host) m.host->after_child(m);
    ev.result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m.rec.processes.push_back(ev);
    return ev.result;
}

} // namespace

int exec(std::string_view program, const std::vector<std::string>& args, bool search_path) {
    return run_program(true, program, args, search_path);
}

int spawn(std::string_view program, const std::vector<std::string>& args, bool search_path) {
    return run_program(false, program, args, search_path);
}

} // namespace pc
