// Shared helpers of the kit's tests: a fresh machine in a chosen directory,
// a temporary folder, a reader for the expected-record lines, file edits.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "dbkit/dbkit.h"
#include "pc/machine.h"

namespace dbtest {

namespace fs = std::filesystem;

// The build defines the macro as the path of the fixture folder.
inline const fs::path fixtures = DBKIT_FIXTURES;

// Boots a machine whose DOS current directory (and the process's) is `dir`.
struct InDir {
    fs::path old;
    // The old directory is saved before anything changes. The machine's own directory is set after
    // the boot, which starts it afresh. Pass an absolute path: the process has already moved when
    // fs::absolute runs, so "sub" would become ".../sub/sub".
    explicit InDir(const fs::path& dir) : old(fs::current_path()) {
        pc::Config c;
        c.exit_throws = true;
        pc::boot(c);
        fs::current_path(dir);
        pc::machine().dos.cwd = fs::absolute(dir).string();
        pc::kbd_push(pc::machine(), 0x1C0D); // a key for the error report's wait
    }
    // Only the process's directory goes back; the machine stays booted. Declare an InDir after the
    // TempDir it enters, so that it is destroyed first and the folder is left before it is
    // removed.
    ~InDir() { fs::current_path(old); }
};

// The process number keeps test programs that run side by side apart, and the counter keeps apart
// the folders of one program.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("dbkit_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        // A folder left by an earlier process with the same number would otherwise bring its old
        // files into the test.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        // The overload with an error code does not throw for a file system error; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // A static inside an inline function is one object for the whole program, so test files linked
    // together share the count.
    static int& counter() {
        static int n = 0;
        return n;
    }
};

// A file that cannot be opened gives an empty vector.
inline std::vector<uint8_t> read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
inline void write_bytes(const fs::path& p, const std::vector<uint8_t>& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A small JSON reader: objects, arrays, strings (code points up to FFh kept
// as single bytes), numbers.
struct Json {
    // A vector may be declared of a type that is not complete yet, which Json is at this point.
    // Objects are lists of pairs, so members keep the order of the text. The accessors below throw
    // std::bad_variant_access when the value is of another kind.
    std::variant<std::nullptr_t, double, std::string, std::vector<Json>,
                 std::vector<std::pair<std::string, Json>>>
        v;
    const std::string& str() const { return std::get<std::string>(v); }
    double num() const { return std::get<double>(v); }
    const std::vector<Json>& arr() const { return std::get<std::vector<Json>>(v); }
    const std::vector<std::pair<std::string, Json>>& obj() const {
        return std::get<std::vector<std::pair<std::string, Json>>>(v);
    }
    // A linear search: of two members with one name, the first is returned.
    const Json& at(const std::string& k) const {
        for (const auto& [name, val] : obj())
            if (name == k) return val;
        throw std::runtime_error("no key " + k);
    }
};

// Position `i` is shared by the methods, and each leaves it just past what it read. The text is
// only viewed, so it must outlive the parser.
struct JsonParser {
    std::string_view s;
    size_t i = 0;
    void ws() {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
    // Expects `i` on the opening quote. A string without its closing quote ends in
    // std::out_of_range from at().
    std::string string() {
        std::string out;
        ++i; // opening quote
        while (s.at(i) != '"') {
            char c = s[i++];
            if (c != '\\') {
                out += c;
                continue;
            }
            char e = s.at(i++);
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                // Exactly four hex digits: "00e9" becomes the byte E9h, while "2019" is refused.
                unsigned cp = std::stoul(std::string(s.substr(i, 4)), nullptr, 16);
                i += 4;
                if (cp > 0xFF) throw std::runtime_error("code point above FFh");
                out += static_cast<char>(cp);
                break;
            }
            // A quote, a backslash or a slash stands for itself.
            default:
                out += e;
            }
        }
        ++i;
        return out;
    }
    Json value() {
        ws();
        char c = s.at(i);
        if (c == '"') return Json{string()};
        if (c == '[') {
            std::vector<Json> a;
            ++i;
            ws();
            // The loop below starts with a value, so the empty array is handled first; the object
            // does likewise.
            if (s[i] == ']') return ++i, Json{a};
            while (true) {
                a.push_back(value());
                ws();
                // Any character but the bracket is taken as the comma.
                if (s.at(i++) == ']') return Json{a};
            }
        }
        if (c == '{') {
            std::vector<std::pair<std::string, Json>> o;
            ++i;
            ws();
            if (s[i] == '}') return ++i, Json{o};
            while (true) {
                ws();
                std::string k = string();
                ws();
                ++i; // colon
                o.emplace_back(k, value());
                ws();
                if (s.at(i++) == '}') return Json{o};
            }
        }
        if (s.substr(i, 4) == "null") return i += 4, Json{nullptr};
        size_t used = 0;
        // At most 40 characters are copied, so a long line is not copied again for each number; a
        // number must fit in them. From "12.5,7" stod reads 12.5 and sets `used` to 4, which
        // leaves `i` on the comma. A word such as "true" makes it throw.
        double d = std::stod(std::string(s.substr(i, 40)), &used);
        i += used;
        return Json{d};
    }
};

inline Json parse_json(std::string_view line) {
    JsonParser p{line};
    return p.value();
}

inline std::vector<Json> read_jsonl(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<Json> out;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(parse_json(line));
    return out;
}

// Tag name -> record numbers in the tag's order, from an orders file.
inline std::map<std::string, std::vector<long>> read_orders(const fs::path& p) {
    std::ifstream in(p);
    std::map<std::string, std::vector<long>> out;
    std::string line, cur;
    while (std::getline(in, line)) {
        if (line.rfind("TAG ", 0) == 0) {
            // In "TAG CODE KEY" the second blank is at 8, so four characters from 4 are taken.
            // Without a second blank the length becomes huge and the rest of the line is the name.
            cur = line.substr(4, line.find(' ', 4) - 4);
            // Makes the entry at once, so that a tag without records appears with an empty list.
            out[cur];
        } else if (!line.empty()) {
            out[cur].push_back(std::stol(line));
        }
    }
    return out;
}

// The record numbers of a whole tag walk (top, then skip by one).
inline std::vector<long> walk(DbTable* t, const char* tag) {
    std::vector<long> out;
    DbTag* g = d4tag(t, tag);
    // An unknown tag gives the same empty list as a tag without keys.
    if (!g) return out;
    d4tag_select(t, g);
    // An error from d4top or d4skip ends the walk too. The tag stays selected and the table is no
    // longer on a record of the caller's choice, so use d4go before reading fields.
    for (int rc = d4top(t); rc == 0 && !d4eof(t); rc = d4skip(t, 1)) out.push_back(d4recno(t));
    return out;
}

inline std::string field_text(DbField* f) {
    // Taken by length, so the padding blanks stay. The result is a copy and holds when the table
    // moves on.
    return std::string(f4str(f), static_cast<size_t>(f4len(f)));
}

} // namespace dbtest

namespace dbtest {

// Output and exit status of a shell command.
inline int run(const std::string& cmd, std::string& out) {
    // Only standard output is caught unless the command redirects the rest. The result is -1 when
    // the command cannot be started or ends by a signal.
    out.clear();
    std::FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = ::pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// The interpreter that has the independent reader, or "" when none has.
inline std::string python_with_dbfread() {
    std::string out;
    for (const char* py : {"/usr/bin/python3", "python3"})
        if (run(std::string(py) + " -c 'import dbfread' 2>/dev/null", out) == 0) return py;
    return "";
}
inline bool perl_with_xbase() {
    std::string out;
    return run("perl -MXBase -MXBase::Index -e 1 2>/dev/null", out) == 0;
}

inline const fs::path scripts = DBKIT_SCRIPTS;

// A generated table text: CODE unique, GROUP and NAME repeating, NAME in
// mixed case, a memo on every seventh row.
inline std::string generated_table(const std::string& name, int rows, bool memo) {
    std::string s = "TABLE " + name +
                    "\nVERSION F5\nFIELD CODE C 8\nFIELD GROUP C 4\n"
                    "FIELD NAME C 12\nFIELD VALUE N 9 2\n";
    if (memo) s += "FIELD TEXT M 10\n";
    s += "TAG CODE CODE\nTAG GRPCODE GROUP+CODE\nTAG UNAME UPPER(NAME)\n";
    // The fixed start makes each call with the same arguments give the same text.
    uint32_t x = 12345;
    for (int i = 0; i < rows; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which this generator relies on.
        x = x * 1103515245u + 12345u;
        char row[160];
        // 7919 and 1000003 share no factor, so codes differ as long as the product stays within 32
        // bits, up to about 540000 rows. Row 0 gives C0000013; row 127 gives 1005726 and so
        // C0005723.
        std::snprintf(row, sizeof row, "ROW C%07u|G%03u|%s%05u|%u.%02u",
                      (static_cast<uint32_t>(i) * 7919u + 13u) % 1000003u, // unique
                      (x >> 4) % 97u, (i % 2) ? "name" : "NAME", (x >> 12) % 3000u,
                      (x >> 3) % 100000u, (x >> 5) % 100u);
        s += row;
        // The escapes stay as text here, since a real line break would end the ROW line. Other
        // rows have one value fewer than fields.
        if (memo && i % 7 == 0) s += "|memo " + std::to_string(i) + "\\r\\nsecond line";
        s += "\n";
    }
    return s;
}

} // namespace dbtest
