// DOS file services: handles on files of the current directory with
// case-insensitive names, the PRN device, printer status and the critical
// errors that a failing printer or disk raises.
#include "pc/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "pc/dosstate.h"
#include "pc/machine.h"
#include "pc/trace.h"

extern char** environ;

namespace pc {

namespace {

constexpr size_t kMaxHandles = 20; // FILES per process
constexpr size_t kFirstUser = 5;   // 0-4: stdin, stdout, stderr, stdaux, stdprn
constexpr int kStdPrn = 4;

bool iequal(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

std::vector<DosFile>& files(Machine& m) {
    auto& f = m.dos.files;
    if (f.empty()) {
        f.resize(kFirstUser);
        for (int h = 0; h < static_cast<int>(kFirstUser); ++h) {
            f[static_cast<size_t>(h)].open = true;
            f[static_cast<size_t>(h)].fd = h <= 2 ? h : -1;
        }
        f[kStdPrn].printer = true;
    }
    return f;
}

int fail(Machine& m, int code) {
    m.dos.last_error = code;
    return -1;
}

// The DOS devices a file name can stand for. DOS takes a device name with any
// extension and with or without a colon. This machine has no serial port,
// one printer port and no clock device a program may open.
enum class Device { none, printer, nul, console, absent };

Device device_of(std::string_view n) {
    if (!n.empty() && n.back() == ':') n.remove_suffix(1);
    n = n.substr(0, n.find('.'));
    static const struct {
        const char* name;
        Device device;
    } devices[] = {{"PRN", Device::printer}, {"LPT1", Device::printer}, {"NUL", Device::nul},
                   {"CON", Device::console}, {"AUX", Device::absent},   {"COM1", Device::absent},
                   {"COM2", Device::absent}, {"COM3", Device::absent},  {"COM4", Device::absent},
                   {"LPT2", Device::absent}, {"LPT3", Device::absent},  {"CLOCK$", Device::absent}};
    for (const auto& d : devices)
        if (iequal(n, d.name)) return d.device;
    return Device::none;
}

} // namespace

const std::string& dos_cwd(Machine& m) {
    if (m.dos.cwd.empty()) {
        char buf[PATH_MAX];
        m.dos.cwd = ::getcwd(buf, sizeof buf) ? buf : ".";
    }
    return m.dos.cwd;
}

std::vector<std::string> dos_list_dir(const std::string& dir) {
    std::vector<std::string> out;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return out;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view n = e->d_name;
        if (n != "." && n != "..") out.emplace_back(n);
    }
    ::closedir(d);
    std::sort(out.begin(), out.end()); // the same match on every file system
    return out;
}

namespace {

// dos_entry, with the entry's own status (not a link's target) in `st`.
std::optional<std::string> dos_entry_stat(const std::string& dir, std::string_view name,
                                          struct stat& st) {
    const std::string exact = dir + "/" + std::string(name);
    if (::lstat(exact.c_str(), &st) == 0) return exact;
    for (const std::string& e : dos_list_dir(dir))
        if (iequal(e, name)) {
            std::string path = dir + "/" + e;
            if (::lstat(path.c_str(), &st) != 0) st = {};
            return path;
        }
    return std::nullopt;
}

} // namespace

std::optional<std::string> dos_entry(const std::string& dir, std::string_view name) {
    struct stat st {};
    return dos_entry_stat(dir, name, st);
}

bool dos_inside(const std::string& dir, const std::string& path) {
    char real_dir[PATH_MAX], real[PATH_MAX];
    if (!::realpath(dir.c_str(), real_dir) || !::realpath(path.c_str(), real)) return false;
    std::string d = real_dir;
    if (d.back() != '/') d += '/';
    const std::string_view p = real;
    return p.size() > d.size() && p.substr(0, d.size()) == d;
}

namespace {

// Reaps the printer command once it has exited, waiting up to `grace_ms`;
// one still running then is killed. True when it exited by itself; `status`
// is its wait status.
bool end_command(pid_t pid, uint32_t grace_ms, int& status) {
    const timespec tick{0, 5'000'000};
    for (uint32_t waited = 0;; waited += 5) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return true;
        if (r < 0 && errno != EINTR) {
            status = -1;
            return false;
        }
        if (waited >= grace_ms) break;
        ::nanosleep(&tick, nullptr);
    }
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

void close_file(DosFile& f) {
    if (f.fd >= 0) ::close(f.fd);
    f = DosFile{};
}

int new_handle(Machine& m) {
    auto& f = files(m);
    for (size_t h = kFirstUser; h < f.size(); ++h)
        if (!f[h].open) return static_cast<int>(h);
    if (f.size() >= kMaxHandles) return -1;
    f.emplace_back();
    return static_cast<int>(f.size() - 1);
}

DosFile* file_of(Machine& m, int handle) {
    auto& f = files(m);
    if (handle < 0 || static_cast<size_t>(handle) >= f.size() ||
        !f[static_cast<size_t>(handle)].open)
        return nullptr;
    return &f[static_cast<size_t>(handle)];
}

int open_printer(Machine& m) {
    const int h = new_handle(m);
    if (h < 0) return fail(m, dos::err_too_many_open);
    DosFile& f = files(m)[static_cast<size_t>(h)];
    f = DosFile{};
    f.open = true;
    f.printer = true;
    f.name = "PRN";
    trace(m, "open PRN -> ok");
    m.dos.last_error = dos::err_none;
    return h;
}

// A handle on NUL (writes vanish, reads find the end) or CON (writes go to
// the screen; keyboard input does not come through handles).
int open_device(Machine& m, std::string_view name, Device d) {
    const int h = new_handle(m);
    if (h < 0) return fail(m, dos::err_too_many_open);
    DosFile f;
    f.open = true;
    f.nul = d == Device::nul;
    f.console = d == Device::console;
    f.name = std::string(name);
    files(m)[static_cast<size_t>(h)] = std::move(f);
    m.dos.last_error = dos::err_none;
    return h;
}

// Opens the device a name stands for; nothing when it names none.
std::optional<int> open_named_device(Machine& m, std::string_view name, bool reading) {
    switch (device_of(name)) {
    case Device::none:
        return std::nullopt;
    case Device::printer:
        return reading ? fail(m, dos::err_access_denied) : open_printer(m);
    case Device::nul:
    case Device::console:
        return open_device(m, name, device_of(name));
    case Device::absent:
        break;
    }
    return fail(m, dos::err_access_denied);
}

int dos_error_of(int e) {
    switch (e) {
    case ENOENT:
        return dos::err_file_not_found;
    case ENOTDIR:
        return dos::err_path_not_found;
    case EMFILE:
    case ENFILE:
        return dos::err_too_many_open;
    default:
        return dos::err_access_denied;
    }
}

int open_host(Machine& m, std::string_view name, const std::string& path, int flags) {
    const int h = new_handle(m);
    if (h < 0) return fail(m, dos::err_too_many_open);
    // Not blocking, so that a FIFO or a device put in a file's place cannot
    // hold the open; only a regular file is taken.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
    trace(m, "open %.*s -> %s", static_cast<int>(name.size()), name.data(),
          fd >= 0 ? "ok" : "failed");
    if (fd < 0) return fail(m, dos_error_of(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(m, dos::err_access_denied);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    DosFile& f = files(m)[static_cast<size_t>(h)];
    f = DosFile{};
    f.open = true;
    f.fd = fd;
    f.name = std::string(name);
    m.dos.last_error = dos::err_none;
    return h;
}

// The file to create: an existing one in any case, else the name as given.
// An entry that is there but does not resolve inside the folder (a link
// leading out, or dangling) is refused: creating through it would make a file
// elsewhere.
std::optional<std::string> create_path(Machine& m, std::string_view name) {
    if (!dos::is_plain_name(name)) return std::nullopt;
    if (auto p = dos::resolve(name)) return p;
    if (dos_entry(dos_cwd(m), name)) return std::nullopt;
    return dos_cwd(m) + "/" + std::string(name);
}

// ---- the printer device ----

constexpr uint16_t kNotReady = 0x02;      // DOS error code: not ready
constexpr uint16_t kWriteFault = 0x0A;    // DOS error code: write fault
constexpr uint16_t kDeviceWrite = 0xB900; // device error, writing; fail, retry and ignore allowed
constexpr size_t kMaxJob = size_t{16} << 20; // a command's output kept for a retry

bool printer_is_command(const Machine& m) {
    return !m.config.printer.empty() && m.config.printer.front() == '|';
}

std::vector<std::string> command_words(std::string_view cmd) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < cmd.size()) {
        while (i < cmd.size() && (cmd[i] == ' ' || cmd[i] == '\t')) ++i;
        size_t j = i;
        while (j < cmd.size() && cmd[j] != ' ' && cmd[j] != '\t') ++j;
        if (j > i) words.emplace_back(cmd.substr(i, j - i));
        i = j;
    }
    return words;
}

// The printer file: a plain name (the default PRN.TXT) is a file of the
// disk's folder, found and confined like every disk file; a path is the
// operator's own.
std::optional<std::string> printer_file(Machine& m) {
    const std::string& t = m.config.printer.empty() ? std::string("PRN.TXT") : m.config.printer;
    if (t.find('/') == std::string::npos) return create_path(m, t);
    return t;
}

bool executable_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// Whether the printer's target could be opened now, without opening it.
bool target_reachable(Machine& m) {
    if (printer_is_command(m)) {
        const auto words = command_words(std::string_view(m.config.printer).substr(1));
        if (words.empty()) return false;
        if (words[0].find('/') != std::string::npos) return executable_file(words[0]);
        const char* path = std::getenv("PATH");
        std::string_view dirs = path ? path : "/usr/bin:/bin";
        for (size_t i = 0; i <= dirs.size();) {
            size_t j = dirs.find(':', i);
            if (j == std::string_view::npos) j = dirs.size();
            const std::string dir(j > i ? dirs.substr(i, j - i) : ".");
            if (executable_file(dir + "/" + words[0])) return true;
            i = j + 1;
        }
        return false;
    }
    const auto path = printer_file(m);
    if (!path) return false;
    struct stat st {};
    if (::stat(path->c_str(), &st) == 0)
        return !S_ISDIR(st.st_mode) && ::access(path->c_str(), W_OK) == 0;
    const size_t slash = path->rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path->substr(0, slash + 1);
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

// Bytes written to the pipe that the command has not read yet.
size_t unread(int fd) {
    int n = 0;
    return ::ioctl(fd, FIONREAD, &n) == 0 && n > 0 ? static_cast<size_t>(n) : 0;
}

bool write_all(int fd, std::span<const uint8_t> data, size_t& done, uint32_t grace_ms,
               bool& stalled);

// Starts the printer command ("|lp -d x": its words, run without a shell,
// reading a pipe) and gives it the job so far.
bool start_command(Machine& m, DosFile& f) {
    std::vector<std::string> words = command_words(std::string_view(m.config.printer).substr(1));
    if (words.empty() || f.job_lost) return false;
    int p[2];
    if (::pipe2(p, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, p[0], 0);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(p[0]);
    if (rc != 0) {
        ::close(p[1]);
        return false;
    }
    // Writes wait for the command through poll(), with a bound.
    ::fcntl(p[1], F_SETFL, ::fcntl(p[1], F_GETFL) | O_NONBLOCK);
    f.fd = p[1];
    f.pid = pid;
    size_t done = 0;
    bool stalled = false;
    return write_all(f.fd, std::span(reinterpret_cast<const uint8_t*>(f.job.data()), f.job.size()),
                     done, m.config.printer_grace_ms, stalled);
}

uint16_t end_target(Machine& m, DosFile& f, bool cancel);

// True when the command has exited (it is left to be reaped).
bool command_gone(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// Opens the printer's target for a job: the printer file, appended to, or the
// command. False when it cannot be had.
bool open_target(Machine& m, DosFile& f) {
    bool ok = false;
    if (printer_is_command(m)) {
        ok = start_command(m, f);
        if (!ok) end_target(m, f, true);
    } else if (const auto path = printer_file(m)) {
        f.fd = ::open(path->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        ok = f.fd >= 0;
    }
    trace(m, "printer %s -> %s", m.config.printer.c_str(), ok ? "ok" : "failed");
    return ok;
}

// Ends the printer's target. A command is given the grace to take what is
// still in the pipe (the wait goes on while it reads) and to exit; with
// `cancel` it is ended at once. Result: 0 when the command took all its output
// and exited with status 0 (or the file closed), else the write fault.
uint16_t end_target(Machine& m, DosFile& f, bool cancel) {
    if (f.fd < 0) return 0;
    if (f.pid <= 0) {
        const int r = ::close(f.fd);
        f.fd = -1;
        return r == 0 ? 0 : kWriteFault;
    }
    const pid_t pid = f.pid;
    const uint32_t grace = m.config.printer_grace_ms;
    const timespec tick{0, 5'000'000};
    int status = -1;
    bool exited = false;
    size_t left = unread(f.fd);
    for (uint32_t idle = 0; left > 0 && !cancel;) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        if (idle >= grace) break;
        ::nanosleep(&tick, nullptr);
        idle += 5;
        const size_t now = unread(f.fd);
        if (now < left) idle = 0;
        left = now;
    }
    ::close(f.fd); // the command sees the end of its input
    f.fd = -1;
    f.pid = -1;
    if (!exited) {
        if (cancel || left > 0) ::kill(pid, SIGKILL); // stopped, or it takes no more output
        end_command(pid, grace, status);
    }
    const bool ok = !cancel && left == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    trace(m, "printer command ended -> %s", ok ? "ok" : "fault");
    return ok ? 0 : kWriteFault;
}

void reset_job(DosFile& f) {
    f.in_job = false;
    f.job.clear();
    f.job.shrink_to_fit();
    f.job_lost = false;
    f.stopped = false;
}

void keep_job(DosFile& f, std::span<const uint8_t> sent) {
    if (f.pid <= 0 || f.job_lost) return;
    if (f.job.size() + sent.size() > kMaxJob) {
        f.job_lost = true;
        f.job.clear();
        return;
    }
    f.job.append(reinterpret_cast<const char*>(sent.data()), sent.size());
}

// Ends a printer's job, raising a critical error while it did not print:
// retry starts the target again with the whole job. A job that was stopped
// ends its command at once.
int finish_job(Machine& m, DosFile& f) {
    if (!f.in_job) return 0;
    uint16_t fault = end_target(m, f, f.stopped);
    if (f.stopped) fault = 0;
    while (fault != 0) {
        const int answer = dos_critical_error(m, kDeviceWrite, fault, kPrnHeaderSeg, kPrnHeaderOff);
        if (answer != 1) {
            reset_job(f);
            if (answer == 0) return 0;
            return fail(m, dos::err_fail_int24);
        }
        fault = open_target(m, f) ? end_target(m, f, false) : kNotReady;
    }
    reset_job(f);
    m.dos.last_error = dos::err_none;
    return 0;
}

// Ends a printer's job without critical errors (exit, hand-over).
void end_job_quietly(Machine& m, DosFile& f) {
    end_target(m, f, f.stopped);
    reset_job(f);
}

// ---- faults ----

// DOS error code of a printer that cannot take output now, 0 when ready.
uint16_t printer_fault() {
    const uint8_t s = dos::printer_status();
    if (s & 0x20) return 0x09;    // out of paper
    if (!(s & 0x10)) return 0x02; // not selected: not ready
    if (s & 0x08) return 0x0A;    // I/O error: write fault
    if (!(s & 0x80)) return 0x02; // busy past the time-out
    return 0;
}

// Critical errors until the operation may go on. Result: 1 go on, 0 done as if
// it succeeded (ignore), -1 failed.
int until_ready(Machine& m, const DosFile& f, bool write) {
    for (;;) {
        uint16_t ax = 0, di = 0, bp = 0, si = 0;
        if (f.printer) {
            di = printer_fault();
            ax = 0xB900; // device error, write; fail, retry and ignore allowed
            bp = kPrnHeaderSeg;
            si = kPrnHeaderOff;
        } else if (dos::disk_fault(f.name)) {
            di = write ? 0x0A : 0x0B; // write fault / read fault
            ax = static_cast<uint16_t>((write ? 0x3F00 : 0x3E00) | 0x02); // data area, drive C:
        }
        if (di == 0) return 1;
        const int answer = dos_critical_error(m, ax, di, bp, si);
        if (answer == 0) return 0;
        if (answer == 1) continue;
        m.dos.last_error = dos::err_fail_int24;
        return -1;
    }
}

// Writes from `done` on; false when the descriptor takes no more. A printer
// command that has gone away gives EPIPE instead of ending the process; one
// that takes nothing for `grace_ms` sets `stalled`.
bool write_all(int fd, std::span<const uint8_t> data, size_t& done, uint32_t grace_ms,
               bool& stalled) {
    sigset_t pipe_sig, old;
    sigemptyset(&pipe_sig);
    sigaddset(&pipe_sig, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_sig, &old);
    bool ok = true;
    stalled = false;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{.fd = fd, .events = POLLOUT, .revents = 0};
            const int r = ::poll(&p, 1, static_cast<int>(std::min<uint32_t>(grace_ms, INT_MAX)));
            if (r > 0 || (r < 0 && errno == EINTR)) continue;
            stalled = true;
            ok = false;
            break;
        }
        if (n <= 0) {
            if (n < 0 && errno == EPIPE) {
                const timespec zero{};
                sigtimedwait(&pipe_sig, nullptr, &zero); // take the pending SIGPIPE
            }
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return ok;
}

} // namespace

void dos_close_all(Machine& m) {
    auto& f = m.dos.files;
    for (size_t h = 0; h < f.size(); ++h) {
        if (!f[h].open) continue;
        if (f[h].printer) end_job_quietly(m, f[h]);
        if (h >= kFirstUser) close_file(f[h]);
    }
}

void dos_end_printers(Machine& m) {
    for (DosFile& f : m.dos.files)
        if (f.open && f.printer) end_job_quietly(m, f);
}

} // namespace pc

namespace pc::dos {

bool is_plain_name(std::string_view name) {
    if (name.empty() || name == ".") return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

std::optional<std::string> resolve(std::string_view name) {
    if (!is_plain_name(name)) return std::nullopt;
    const std::string& cwd = dos_cwd(machine());
    struct stat st {};
    auto path = dos_entry_stat(cwd, name, st);
    if (!path) return std::nullopt;
    // A plain name's regular file, not a link, lies in the folder by itself;
    // only links (and folders) need their real paths compared.
    if (S_ISREG(st.st_mode)) return path;
    if (!dos_inside(cwd, *path)) return std::nullopt;
    // Files and folders are what DOS knows; a FIFO, socket or device is none.
    if (::stat(path->c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
        return std::nullopt;
    return path;
}

bool disk_fault(std::string_view name) {
    const std::string& fault = machine().config.fault;
    return fault.size() > 5 && fault.compare(0, 5, "disk:") == 0 &&
           iequal(std::string_view(fault).substr(5), name);
}

int open(std::string_view name, Mode mode) {
    Machine& m = machine();
    if (auto h = open_named_device(m, name, mode == Mode::read)) return *h;
    if (!is_plain_name(name)) return fail(m, err_path_not_found);
    if (mode == Mode::write) { // an existing file in any case, else a new one as named
        const auto path = create_path(m, name);
        if (!path) return fail(m, err_access_denied);
        return open_host(m, name, *path, O_WRONLY | O_CREAT);
    }
    const auto path = resolve(name);
    if (!path) return fail(m, err_file_not_found);
    return open_host(m, name, *path, mode == Mode::read ? O_RDONLY : O_RDWR);
}

namespace {

// A file that is made when missing (or the printer), opened with `flags`.
int open_or_make(std::string_view name, int flags) {
    Machine& m = machine();
    if (auto h = open_named_device(m, name, false)) return *h;
    const auto path = create_path(m, name);
    if (!path) return fail(m, dos::is_plain_name(name) ? err_access_denied : err_path_not_found);
    return open_host(m, name, *path, flags | O_CREAT);
}

} // namespace

int create(std::string_view name) {
    return open_or_make(name, O_RDWR | O_TRUNC);
}

int open_append(std::string_view name) {
    return open_or_make(name, O_WRONLY | O_APPEND);
}

long read(int handle, std::span<uint8_t> out) {
    Machine& m = machine();
    DosFile* f = file_of(m, handle);
    if (!f) return fail(m, err_invalid_handle);
    if (f->nul) return 0;
    if (f->printer || f->fd < 0 || handle < static_cast<int>(kFirstUser))
        return fail(m, err_access_denied); // no console input through handles
    const int go = until_ready(m, *f, false);
    if (go <= 0) return go == 0 ? 0 : -1;
    ssize_t n;
    do n = ::read(f->fd, out.data(), out.size());
    while (n < 0 && errno == EINTR);
    if (n < 0) return fail(m, err_access_denied);
    m.dos.last_error = err_none;
    return static_cast<long>(n);
}

namespace {

// A write to the printer: its target opened for a new job, then the data.
// A target that cannot be had, or that stops taking output, is a device
// fault; after a retry a command starts again with the job so far.
long write_printer(Machine& m, DosFile& f, std::span<const uint8_t> data) {
    const auto all = static_cast<long>(data.size());
    f.in_job = true;
    size_t done = 0;
    for (;;) {
        const int go = until_ready(m, f, true);
        if (go <= 0) {
            f.stopped = true;
            return go == 0 ? all : -1;
        }
        uint16_t fault = kNotReady;
        if (f.fd >= 0 || open_target(m, f)) {
            const size_t from = done;
            bool stalled = false;
            const bool ok = write_all(f.fd, data, done, m.config.printer_grace_ms, stalled);
            const auto sent = data.subspan(from, done - from);
            m.rec.printer.append(reinterpret_cast<const char*>(sent.data()), sent.size());
            keep_job(f, sent);
            if (ok) break;
            end_target(m, f, true); // the target is given up; a retry opens it again
            fault = kWriteFault;
        }
        const int answer = dos_critical_error(m, kDeviceWrite, fault, kPrnHeaderSeg, kPrnHeaderOff);
        if (answer != 1) {
            f.stopped = true;
            if (answer == 0) return all; // ignored: as if written
            return fail(m, dos::err_fail_int24);
        }
    }
    m.dos.last_error = dos::err_none;
    return all;
}

} // namespace

long write(int handle, std::span<const uint8_t> data) {
    Machine& m = machine();
    DosFile* f = file_of(m, handle);
    if (!f) return fail(m, err_invalid_handle);
    if (f->nul) return static_cast<long>(data.size());
    if (handle <= 2 || f->console) {
        con_write(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                  handle == 2);
        return static_cast<long>(data.size());
    }
    if (f->printer) return write_printer(m, *f, data);
    if (f->fd < 0) return fail(m, err_access_denied);
    const int go = until_ready(m, *f, true);
    if (go == 0) return static_cast<long>(data.size()); // ignored: as if written
    if (go < 0) return -1;
    size_t done = 0;
    bool stalled = false;
    if (!write_all(f->fd, data, done, m.config.printer_grace_ms, stalled))
        return fail(m, err_write_fault);
    m.dos.last_error = err_none;
    return static_cast<long>(data.size());
}

long seek(int handle, long offset, int whence) {
    Machine& m = machine();
    DosFile* f = file_of(m, handle);
    if (!f) return fail(m, err_invalid_handle);
    if (whence < 0 || whence > 2) return fail(m, err_invalid_function);
    if (f->printer || f->fd < 0) return 0;
    const off_t r = ::lseek(f->fd, offset,
                            whence == 0   ? SEEK_SET
                            : whence == 1 ? SEEK_CUR
                                          : SEEK_END);
    if (r < 0) return fail(m, err_invalid_function);
    return static_cast<long>(r);
}

long tell(int handle) {
    return seek(handle, 0, 1);
}

long filelength(int handle) {
    Machine& m = machine();
    DosFile* f = file_of(m, handle);
    if (!f) return fail(m, err_invalid_handle);
    if (f->printer || f->fd < 0) return 0;
    struct stat st {};
    if (::fstat(f->fd, &st) != 0) return fail(m, err_access_denied);
    return static_cast<long>(st.st_size);
}

int close(int handle) {
    Machine& m = machine();
    DosFile* f = file_of(m, handle);
    if (!f || handle < static_cast<int>(kFirstUser)) return fail(m, err_invalid_handle);
    const int r = f->printer ? finish_job(m, *f) : 0;
    close_file(*f);
    return r;
}

int commit(int handle) {
    Machine& m = machine();
    DosFile* f = file_of(m, handle);
    if (!f) return fail(m, err_invalid_handle);
    return f->printer ? finish_job(m, *f) : 0;
}

int access(std::string_view name, int mode) {
    Machine& m = machine();
    const Device d = device_of(name);
    if (d == Device::absent) return fail(m, err_access_denied);
    if (d != Device::none) return 0;
    const auto path = resolve(name);
    if (!path) return fail(m, is_plain_name(name) ? err_file_not_found : err_path_not_found);
    if (mode & 4 && ::access(path->c_str(), R_OK) != 0) return fail(m, err_access_denied);
    if (mode & 2 && ::access(path->c_str(), W_OK) != 0) return fail(m, err_access_denied);
    return 0;
}

int last_error() {
    return machine().dos.last_error;
}

int output_status(int handle) {
    Machine& m = machine();
    const DosFile* f = file_of(m, handle);
    if (!f) return fail(m, err_invalid_handle);
    if (!f->printer) return 0xFF;
    if (printer_fault() != 0) return 0x00;
    // A target that cannot be opened, or a command that has gone away.
    if (f->fd < 0 ? !target_reachable(m) : f->pid > 0 && command_gone(f->pid)) return 0x00;
    return 0xFF;
}

uint8_t printer_status(int port) {
    Machine& m = machine();
    if (port != 0) return 0x30;                   // no printer on that port: not selected, no paper
    if (m.config.fault == "printer") return 0x08; // off line
    if (m.config.fault == "printer:paper") return 0x28; // out of paper
    return m.config.printer_status;
}

} // namespace pc::dos
