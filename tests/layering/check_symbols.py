#!/usr/bin/env python3
"""Checks the built code above platform/ the way the linker sees it: every
function or object its object files refer to is either the project's own,
or a part of the C and C++ libraries that does not reach the host OS.

Allowed from the C library: memory, strings, conversion and formatting into
memory, character classes, maths, random numbers, sorting, errno and the
compiler's and sanitizers' run-time. Anything else a C name refers to
(files, the console, the environment, processes, signals, the clock, sleep,
dynamic loading) is a host call. From the C++ library: everything but its
files, console streams, clocks, threads and random device.

  check_symbols.py NM --check FILE... --own FILE...
      FILEs after --check: the libraries and objects above platform/; after
      --own: the rest of the project's libraries, whose definitions count as
      the project's own. Arguments may hold ';'-separated lists. Exit 1 with
      each problem when there are any.
  check_symbols.py --self-test
      the rules find planted host references and pass the allowed ones.
"""
import re
import subprocess
import sys

ALLOWED_C = set((
    # memory
    "malloc calloc realloc free aligned_alloc memcpy memmove memset memcmp memchr memrchr "
    # strings, conversion and formatting into memory
    "strlen strnlen strcmp strncmp strcasecmp strncasecmp strcpy strncpy strcat strncat strchr "
    "strrchr strstr strspn strcspn strpbrk strdup strndup strcoll strxfrm atoi atol atoll atof "
    "strtol strtoul strtoll strtoull strtod strtof strtold snprintf vsnprintf sprintf vsprintf "
    "sscanf vsscanf "
    # character classes
    "isalpha isdigit isalnum isspace isupper islower isprint ispunct isxdigit iscntrl isgraph "
    "toupper tolower __ctype_b_loc __ctype_toupper_loc __ctype_tolower_loc "
    # maths, random numbers, sorting, errno
    "abs labs llabs div ldiv pow sqrt cbrt hypot exp exp2 expm1 log log1p log2 log10 sin cos tan "
    "asin acos atan atan2 sinh cosh tanh floor ceil round lround llround trunc rint lrint "
    "nearbyint fabs fmod modf frexp ldexp fmin fmax copysign powf sqrtf expf logf sinf cosf "
    "floorf ceilf roundf lroundf truncf fabsf fmodf atan2f rand srand rand_r qsort bsearch "
    "__errno_location "
    # the compiler's run-time
    "_Unwind_Resume __gxx_personality_v0 __stack_chk_fail __dso_handle _GLOBAL_OFFSET_TABLE_ "
    "__tls_get_addr").split())
ALLOWED_C_PATTERN = re.compile(
    r"__cxa_\w+|__cpu_\w+|__u?(div|mod|mul)[sdt]i3|__popcount\w+|"
    r"__asan_\w+|__ubsan_\w+|__sanitizer_\w+|__lsan_\w+|__gcov_\w+|__llvm_\w+|"
    r"__isoc\d+_\w*scanf|__isoc\d+_strto\w+")
# A fortified variant of an allowed function (__snprintf_chk, __memcpy_chk).
FORTIFIED = re.compile(r"__(\w+?)_chk")
HOST_CXX = re.compile(
    r"std::(__cxx11::)?(filesystem|chrono::(_V2::)?(system_clock|steady_clock|"
    r"high_resolution_clock)|thread\b|jthread|this_thread|random_device|basic_filebuf|"
    r"basic_ifstream|basic_ofstream|basic_fstream|cout\b|cerr\b|clog\b|cin\b|wcout|wcerr)")
C_NAME = re.compile(r"[A-Za-z_]\w*")


def host_reference(name):
    """Why `name` (demangled) is a host reference, or None when it is not."""
    if C_NAME.fullmatch(name):
        fort = FORTIFIED.fullmatch(name)
        if (name in ALLOWED_C or ALLOWED_C_PATTERN.fullmatch(name) or
                (fort and fort.group(1) in ALLOWED_C)):
            return None
        return name + " (neither the project's own nor a host-free C library function)"
    m = HOST_CXX.search(name)
    return name + " (the C++ library's " + m.group(0) + ")" if m else None


def symbols(nm, path):
    """(object, name) of every undefined symbol and the set of defined names."""
    undefined, defined, member = [], set(), path
    out = subprocess.run([nm, "-C", path], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        if line.endswith(":") and not line.startswith(" "):
            member = line[:-1]
            continue
        m = re.match(r"^\s*(?:[0-9a-fA-F]+\s+)?([A-Za-z?])\s+(.+)$", line)
        if not m:
            continue
        kind, name = m.groups()
        if kind == "U":
            undefined.append((member, name))
        elif kind not in "wv":  # a weak reference defines nothing
            defined.add(name)
    return undefined, defined


def problems(nm, check_files, own_files):
    own, refs = set(), []
    for path in check_files + own_files:
        undefined, defined = symbols(nm, path)
        own |= defined
        if path in check_files:
            refs += [(path, member, name) for member, name in undefined]
    found = []
    for path, member, name in refs:
        if name in own:
            continue
        why = host_reference(name)
        if why:
            where = path if member == path else "%s(%s)" % (path, member)
            found.append("%s refers to %s" % (where, why))
    return sorted(set(found))


def self_test():
    cases = [("fopen", True), ("getenv", True), ("clock_gettime", True), ("puts", True),
             ("__assert_fail", True), ("dlopen", True), ("__fprintf_chk", True),
             ("std::chrono::_V2::system_clock::now()", True),
             ("std::filesystem::__cxx11::path::_M_split_cmpts()", True),
             ("std::cout", True), ("std::thread::join()", True),
             ("memcpy", False), ("__snprintf_chk", False), ("__isoc99_sscanf", False),
             ("__asan_report_load4", False), ("__cxa_atexit", False), ("pow", False),
             ("operator new(unsigned long)", False), ("std::__throw_length_error(char const*)", False),
             ("std::locale::locale()", False), ("pc::clock()", False)]
    wrong = [(n, h) for n, h in cases if (host_reference(n) is not None) != h]
    if wrong:
        print("wrongly judged (name, is a host reference): %s" % wrong)
        return 1
    print("the rules find the planted host references and pass the allowed ones")
    return 0


def main():
    args = sys.argv[1:]
    if args == ["--self-test"]:
        return self_test()
    if len(args) < 3 or args[1] != "--check" or "--own" not in args:
        sys.exit(__doc__)
    split = args.index("--own")
    files = [[f for a in part for f in a.split(";") if f] for part in (args[2:split], args[split + 1:])]
    found = problems(args[0], files[0], files[1])
    for p in found:
        print(p)
    print("%d problems" % len(found))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
