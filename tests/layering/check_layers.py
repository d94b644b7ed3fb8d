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
HOST_HEADERS = re.compile(
    r'#\s*include\s*[<"](unistd\.h|fcntl\.h|sys/[^>"]*|dirent\.h|dlfcn\.h|SDL[^>"]*|'
    r'termios\.h|signal\.h|csignal|pthread\.h|thread|chrono|fstream|filesystem|ctime|'
    r'pc/host\.h|pc/window_host\.h)[>"]')
HOST_CALLS = re.compile(
    r'\b(fopen|freopen|getenv|setenv|popen|fork|execv|execvp|execl|system|'
    r'std::filesystem|std::ifstream|std::ofstream|std::fstream|std::chrono|std::thread|'
    r'time|clock_gettime|gettimeofday|sleep|usleep)\s*\(')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    text = re.sub(r'//[^\n]*', '', text)
    return re.sub(r'"(\\.|[^"\\\n])*"', '""', text)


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


def host_calls(root):
    problems = []
    for src in sources(root, ABOVE_PLATFORM, (".h", ".cpp")):
        with open(src, encoding="latin-1") as f:
            text = f.read()
        rel = os.path.relpath(src, root)
        for m in HOST_HEADERS.finditer(text):
            problems.append("%s includes the host header %s" % (rel, m.group(1)))
        for m in HOST_CALLS.finditer(strip_comments(text)):
            line = strip_comments(text)[:m.start()].count("\n") + 1
            problems.append("%s:%d calls the host: %s" % (rel, line, m.group(1)))
    return problems


def check(root):
    return header_circles(root) + host_calls(root)


def self_test():
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "library"))
        files = {"library/a.h": '#include "b.h"\n', "library/b.h": '#include "a.h"\n',
                 "library/c.cpp": '#include <unistd.h>\nint f() { return fopen("x", "r") != 0; }\n'}
        for name, text in files.items():
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        found = check(root)
        want = ["circle", "host header unistd.h", "calls the host: fopen"]
        missing = [w for w in want if not any(w in p for p in found)]
        if missing:
            print("the checker missed: %s (found %s)" % (missing, found))
            return 1
    print("the checker finds a planted circle and host call")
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
