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
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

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

bool is_printer_name(std::string_view n) {
    return iequal(n, "PRN") || iequal(n, "PRN:");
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

// Ends a printer command that has not exited within `grace_ms`, and reaps it.
void end_command(pid_t pid, uint32_t grace_ms) {
    const timespec tick{0, 5'000'000};
    for (uint32_t waited = 0;; waited += 5) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) return;
        if (waited >= grace_ms) break;
        ::nanosleep(&tick, nullptr);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

void close_file(Machine& m, DosFile& f) {
    if (f.fd >= 0) ::close(f.fd); // the command sees the end of its input
    if (f.pid > 0) end_command(f.pid, m.config.printer_grace_ms);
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

// The printer command ("|lp -d x"): its words, run without a shell, reading a pipe.
bool start_printer_command(DosFile& f, std::string_view cmd) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < cmd.size()) {
        while (i < cmd.size() && (cmd[i] == ' ' || cmd[i] == '\t')) ++i;
        size_t j = i;
        while (j < cmd.size() && cmd[j] != ' ' && cmd[j] != '\t') ++j;
        if (j > i) words.emplace_back(cmd.substr(i, j - i));
        i = j;
    }
    if (words.empty()) return false;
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
    return true;
}

int open_printer(Machine& m) {
    const int h = new_handle(m);
    if (h < 0) return fail(m, dos::err_too_many_open);
    DosFile f{.open = true, .printer = true, .fd = -1, .pid = -1, .name = "PRN"};
    const std::string& target = m.config.printer;
    bool ok = false;
    if (!target.empty() && target.front() == '|') {
        ok = start_printer_command(f, std::string_view(target).substr(1));
    } else {
        const std::string path = target.empty()
                                     ? dos_cwd(m) + "/PRN.TXT"
                                     : (target.front() == '/' ? target : dos_cwd(m) + "/" + target);
        f.fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        ok = f.fd >= 0;
    }
    trace(m, "open PRN -> %s", ok ? "ok" : "failed");
    if (!ok) return fail(m, dos::err_access_denied);
    files(m)[static_cast<size_t>(h)] = f;
    return h;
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
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    trace(m, "open %.*s -> %s", static_cast<int>(name.size()), name.data(),
          fd >= 0 ? "ok" : "failed");
    if (fd < 0) return fail(m, dos_error_of(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fail(m, dos::err_access_denied);
    }
    files(m)[static_cast<size_t>(h)] = DosFile{.open = true, .fd = fd, .name = std::string(name)};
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

bool disk_fault_on(const Machine& m, const DosFile& f) {
    const std::string& fault = m.config.fault;
    return fault.size() > 5 && fault.compare(0, 5, "disk:") == 0 &&
           iequal(std::string_view(fault).substr(5), f.name);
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
        } else if (disk_fault_on(m, f)) {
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
    for (size_t h = kFirstUser; h < f.size(); ++h)
        if (f[h].open) close_file(m, f[h]);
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
    return path;
}

int open(std::string_view name, Mode mode) {
    Machine& m = machine();
    if (is_printer_name(name))
        return mode == Mode::read ? fail(m, err_access_denied) : open_printer(m);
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
    if (is_printer_name(name)) return open_printer(m);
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

long write(int handle, std::span<const uint8_t> data) {
    Machine& m = machine();
    DosFile* f = file_of(m, handle);
    if (!f) return fail(m, err_invalid_handle);
    if (handle <= 2) { // the console
        con_write(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                  handle == 2);
        return static_cast<long>(data.size());
    }
    if (f->printer && handle == kStdPrn && f->fd < 0) {
        // stdprn opens the printer target on first use.
        const int h = open_printer(m);
        if (h < 0) return -1;
        auto& all = files(m);
        all[kStdPrn] = all[static_cast<size_t>(h)];
        all[static_cast<size_t>(h)] = DosFile{};
        f = &all[kStdPrn];
    }
    if (f->fd < 0) return fail(m, err_access_denied);
    size_t done = 0;
    for (;;) {
        const int go = until_ready(m, *f, true);
        if (go == 0) return static_cast<long>(data.size()); // ignored: as if written
        if (go < 0) return -1;
        const size_t from = done;
        bool stalled = false;
        const bool ok = write_all(f->fd, data, done, m.config.printer_grace_ms, stalled);
        if (f->printer)
            m.rec.printer.append(reinterpret_cast<const char*>(data.data() + from), done - from);
        if (ok) break;
        if (!f->printer) return fail(m, err_write_fault);
        if (stalled && f->pid > 0) { // a command that stopped reading is ended
            ::kill(f->pid, SIGKILL);
            end_command(f->pid, 0);
            f->pid = -1;
        }
        // The printer stopped taking output: a device write fault.
        const int answer = dos_critical_error(m, 0xB900, 0x0A, kPrnHeaderSeg, kPrnHeaderOff);
        if (answer == 0) return static_cast<long>(data.size());
        if (answer != 1) {
            m.dos.last_error = err_fail_int24;
            return -1;
        }
    }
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
    close_file(m, *f);
    return 0;
}

int access(std::string_view name, int mode) {
    Machine& m = machine();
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
    if (f->printer && printer_fault() != 0) return 0x00;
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
