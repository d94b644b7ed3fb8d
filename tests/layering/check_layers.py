#!/usr/bin/env python3
"""Checks two rules of the source tree's layers:

  - the project's headers include one another without a circle (the .cpp
    files of a folder may call each other both ways; their headers may not
    include each other in a ring);
  - nothing above platform/ (library/, API_SRC/, the three programs) calls
    the host OS: no host headers, no host file, process or clock calls;
    they reach the machine through the virtual PC's calls only.

  check_layers.py ROOT         check the tree at ROOT; the problems, exit 1
  check_layers.py --self-test  the checker finds a planted circle and host call
"""
import os
import re
import sys
import tempfile

INCLUDE_DIRS = ["library", "API_SRC", "pricing", "picture", "launcher",
                "platform/include", "platform/dbkit/include"]
ABOVE_PLATFORM = ["library", "API_SRC", "pricing", "picture", "launcher"]
# The host OS above platform/: headers of the host's system calls, files,
# streams, clocks, threads and windows, and the C and POSIX calls that reach
# files, the console, the environment, processes, signals, the clock or
# sleep. Memory, strings, formatting into memory, character classes, maths
# and random numbers of the C library are no host calls.
HOST_HEADERS = re.compile(
    r'#\s*include\s*[<"](unistd\.h|fcntl\.h|sys/[^>"]*|dirent\.h|dlfcn\.h|SDL[^>"]*|'
    r'termios\.h|signal\.h|csignal|pthread\.h|poll\.h|sched\.h|spawn\.h|pwd\.h|netdb\.h|'
    r'arpa/[^>"]*|netinet/[^>"]*|time\.h|ctime|thread|chrono|future|fstream|iostream|'
    r'filesystem|pc/host\.h|pc/window_host\.h)[>"]')
HOST_FUNCTIONS = (
    # files and the console
    "open openat creat close read write pread pwrite lseek fopen freopen fdopen fclose fread "
    "fwrite fgets fputs fgetc fputc getc putc getchar putchar gets puts printf vprintf fprintf "
    "vfprintf scanf vscanf fscanf vfscanf perror fflush fseek ftell rewind setvbuf remove rename "
    "unlink mkdir rmdir stat fstat lstat access chdir getcwd opendir readdir closedir tmpfile "
    "tmpnam mkstemp truncate ftruncate mmap munmap dup dup2 pipe ioctl fcntl isatty realpath "
    # the environment, processes and signals
    "getenv secure_getenv setenv unsetenv putenv system popen pclose fork vfork execv execve "
    "execvp execl execlp execle posix_spawn waitpid kill raise signal sigaction exit _exit "
    "_Exit quick_exit abort atexit at_quick_exit getpid getppid getuid dlopen dlsym "
    # the clock and sleep
    "time clock clock_gettime gettimeofday localtime localtime_r gmtime gmtime_r mktime "
    "strftime asctime ctime difftime timespec_get sleep usleep nanosleep").split()
# A call of one of them: plain, std:: or :: qualified; not a member (a.read,
# p->open) nor another namespace's function (pc::exit, pc::dos::open).
HOST_CALL = re.compile(r'(?<![\w.>:])(?:std::|::)?(%s)\s*\(' % "|".join(HOST_FUNCTIONS))
HOST_STD = re.compile(r'\bstd::(filesystem|chrono|thread|jthread|this_thread|random_device|'
                      r'ifstream|ofstream|fstream|filebuf|cout|cerr|clog|cin|wcout|wcerr)\b')
# A name after a type is declared, not called (a member function `bool read(`).
DECLARED_AFTER = re.compile(r'([A-Za-z_]\w*)[\s*&]+$')
NOT_TYPES = {"return", "else", "do", "case", "throw", "co_return", "co_await", "co_yield",
             "sizeof", "new", "delete", "not", "and", "or"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def blank(m):
    """The matched text with everything but its line ends blanked."""
    return re.sub(r'[^\n]', ' ', m.group(0))


def strip_comments(text):
    """Comments and the insides of string and character literals blanked,
    lines kept where they were."""
    return re.sub(r'/\*.*?\*/|//[^\n]*|"(\\.|[^"\\\n])*"|\'(\\.|[^\'\\\n])+\'', blank, text,
                  flags=re.S)


def sources(root, folders, exts):
    for folder in folders:
        base = os.path.join(root, folder)
        for dirpath, _, files in os.walk(base):
            for f in sorted(files):
                if f.endswith(exts):
                    yield os.path.join(dirpath, f)


def resolve(root, including, name):
    for d in [os.path.dirname(including)] + [os.path.join(root, i) for i in INCLUDE_DIRS]:
        p = os.path.normpath(os.path.join(d, name))
        if os.path.isfile(p):
            return p
    return None


def header_circles(root):
    graph = {}
    for h in sources(root, INCLUDE_DIRS + ["platform/src"], (".h",)):
        with open(h, encoding="latin-1") as f:
            names = INCLUDE.findall(f.read())
        graph[h] = [p for p in (resolve(root, h, n) for n in names) if p and p.endswith(".h")]
    problems, state = [], {}

    def visit(h, path):
        state[h] = 1
        for d in graph.get(h, []):
            if state.get(d) == 1:
                ring = path[path.index(d):] + [d]
                problems.append("headers include each other in a circle: " +
                                " -> ".join(os.path.relpath(p, root) for p in ring))
            elif d not in state:
                visit(d, path + [d])
        state[h] = 2

    for h in sorted(graph):
        if h not in state:
            visit(h, [h])
    return problems


def host_calls_in(text):
    """(line, what) of every host header and host call in a source text."""
    found = [(text[:m.start()].count("\n") + 1, "includes the host header " + m.group(1))
             for m in HOST_HEADERS.finditer(text)]
    code = strip_comments(text)
    for m in HOST_CALL.finditer(code):
        before = DECLARED_AFTER.search(code, 0, m.start())
        if before and before.end() == m.start() and before.group(1) not in NOT_TYPES:
            continue
        found.append((code[:m.start()].count("\n") + 1, "calls the host: " + m.group(1)))
    for m in HOST_STD.finditer(code):
        found.append((code[:m.start()].count("\n") + 1, "uses the host: std::" + m.group(1)))
    return sorted(found)


def host_calls(root):
    problems = []
    for src in sources(root, ABOVE_PLATFORM, (".h", ".cpp")):
        with open(src, encoding="latin-1") as f:
            text = f.read()
        rel = os.path.relpath(src, root)
        problems += ["%s:%d %s" % (rel, line, what) for line, what in host_calls_in(text)]
    return problems


def check(root):
    root = os.path.abspath(root)  # one spelling of every path, for the include graph
    return header_circles(root) + host_calls(root)


def self_test():
    """Plants a three-header circle and every kind of host use in a scratch
    tree, beside look-alikes that are no host calls; the checker must report
    exactly the planted faults."""
    files = {
        "library/a.h": '#include "b.h"\n',
        "library/b.h": '#include "../pricing/c.h"\n',
        "pricing/c.h": '#include "a.h"\n#include "d.h"\n',
        "pricing/d.h": "#pragma once\n",
        "library/host.cpp": "#include <unistd.h>\n"
                            "int f() { return open(\"x\", 0); }\n"
                            "long g() { return std::time(nullptr); }\n"
                            "void h() { std::cout << 1; }\n",
        "picture/fine.cpp": "struct S { bool read(int n); };\n"
                            "// fopen(\"x\") in a comment\n"
                            "void k(S& s) { s.read(1); pc::exit(0); pc::dos::open(\"x\", 0); }\n"
                            "const char* t = \"getenv(x)\";\n",
    }
    want = ["circle: library/a.h -> library/b.h -> pricing/c.h -> library/a.h",
            "library/host.cpp:1 includes the host header unistd.h",
            "library/host.cpp:2 calls the host: open",
            "library/host.cpp:3 calls the host: time",
            "library/host.cpp:4 uses the host: std::cout"]
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        found = check(os.path.join(".", os.path.relpath(root)))  # a relative root too
    missing = [w for w in want if not any(p.endswith(w) for p in found)]
    extra = [p for p in found if not any(p.endswith(w) for w in want)]
    if missing or extra:
        print("the checker missed %s, wrongly reported %s" % (missing, extra))
        return 1
    print("the checker finds the planted circle and host uses, and nothing else")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    problems = check(sys.argv[1])
    for p in problems:
        print(p)
    print("%d problems" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
