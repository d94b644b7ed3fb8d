// Parsing of the table description text.
#include "dbtext.h"

#include <cctype>
#include <charconv>

namespace dbtools {

namespace {

// State of one parse: references to the caller's table and error string, and the current line
// counted from 1. fail returns false so that a check can report and leave in one statement.
struct Parser {
    TableDesc& t;
    std::string& error;
    int line = 0;

    bool fail(const std::string& msg) {
        error = "line " + std::to_string(line) + ": " + msg;
        return false;
    }
};

// Splits at blanks and tabs. The results are views into s, not copies, and one_line relies on that
// to find a word's position by subtracting pointers.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be a number in range: "12x", "+5" and an empty word all fail.
bool to_int(std::string_view s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string upper(std::string_view s) {
    std::string u(s);
    // The cast matters: toupper is undefined for negative values, which bytes above 127 can be
    // where char is signed.
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

bool valid_name(std::string_view n) {
    if (n.empty() || n.size() > 10) return false;
    for (char c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

bool field_line(Parser& p, const std::vector<std::string_view>& w) {
    if (w.size() < 4 || w.size() > 5) return p.fail("FIELD needs name, type, length [, decimals]");
    FieldDesc f;
    f.name = upper(w[1]);
    if (!valid_name(f.name)) return p.fail("bad field name " + std::string(w[1]));
    // Types are matched as written, so a lower-case "c" is refused, unlike names, which are
    // upper-cased.
    if (w[2].size() != 1 || std::string_view("CNFLDM").find(w[2][0]) == std::string_view::npos)
        return p.fail("field type must be one of C N F L D M");
    f.type = w[2][0];
    if (!to_int(w[3], f.length) || f.length < 1 || f.length > 254)
        return p.fail("bad field length");
    if (w.size() == 5 && (!to_int(w[4], f.decimals) || f.decimals < 0 || f.decimals >= f.length))
        return p.fail("bad decimals");
    if ((f.type == 'L' && f.length != 1) || (f.type == 'D' && f.length != 8) ||
        (f.type == 'M' && f.length != 10))
        return p.fail("L fields are 1 wide, D fields 8, M fields 10");
    // Names were upper-cased above, so "Code" and "CODE" count as the same field.
    for (const FieldDesc& o : p.t.fields)
        if (o.name == f.name) return p.fail("field " + f.name + " given twice");
    p.t.fields.push_back(f);
    return true;
}

// Works in two steps: split at the bars, then decode the escapes in each value. Fewer values than
// fields are accepted, more are not. The count is taken against the fields read so far, so FIELD
// lines must come before the rows that use them.
bool row_line(Parser& p, std::string_view rest, bool deleted) {
    RowDesc r;
    r.deleted = deleted;
    r.line = p.line;
    std::string cur;
    for (size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        // An escaped character is kept with its backslash, so an escaped bar does not split:
        // a\|b|c gives two values, "a|b" and "c". A lone backslash at the end falls through to the
        // last branch and is refused by unescape_value.
        if (c == '\\' && i + 1 < rest.size()) {
            cur += c;
            cur += rest[++i];
        } else if (c == '|') {
            r.values.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last value has no closing bar, so an empty row yields one empty value.
    r.values.push_back(cur);
    if (r.values.size() > p.t.fields.size()) return p.fail("more values than fields");
    for (std::string& v : r.values) {
        std::string u;
        if (!unescape_value(v, u)) return p.fail("bad escape in value");
        v = u;
    }
    p.t.rows.push_back(std::move(r));
    return true;
}

bool one_line(Parser& p, std::string_view s) {
    auto w = words(s);
    if (w.empty() || w[0].front() == '#') return true;
    if (w[0] == "TABLE") {
        if (w.size() != 2 || w[1].size() > 8) return p.fail("TABLE needs one name of up to 8");
        p.t.name = upper(w[1]);
        return true;
    }
    if (w[0] == "VERSION") {
        if (w.size() == 2 && w[1] == "03")
            p.t.version = 0x03;
        else if (w.size() == 2 && (w[1] == "F5" || w[1] == "f5"))
            p.t.version = 0xF5;
        else
            return p.fail("VERSION is 03 or F5");
        return true;
    }
    if (w[0] == "FIELD") return field_line(p, w);
    if (w[0] == "TAG") {
        if (w.size() < 3) return p.fail("TAG needs a name and a key expression");
        // The expression is the rest of the line from the third word on, so blanks inside it
        // survive.
        std::string_view expr = s.substr(static_cast<size_t>(w[2].data() - s.data()));
        while (!expr.empty() && (expr.back() == ' ' || expr.back() == '\t')) expr.remove_suffix(1);
        TagDesc t{upper(w[1]), std::string(expr), p.line};
        if (!valid_name(t.name)) return p.fail("bad tag name");
        p.t.tags.push_back(t);
        return true;
    }
    bool deleted = w[0] == "DELETED";
    if (deleted && (w.size() < 2 || w[1] != "ROW")) return p.fail("DELETED must come before ROW");
    std::string_view key = deleted ? "ROW" : w[0];
    if (key == "ROW") {
        const std::string_view& kw = deleted ? w[1] : w[0];
        // 3 is the length of "ROW". Only one blank after it is a separator; further blanks belong
        // to the first value, so two blanks before x give " x".
        size_t at = static_cast<size_t>(kw.data() - s.data()) + 3;
        if (at < s.size() && s[at] == ' ') ++at;
        return row_line(p, s.substr(std::min(at, s.size())), deleted);
    }
    return p.fail("unknown keyword " + std::string(w[0]));
}

} // namespace

// Decodes \|, \\, \n, \r and \x with two hex digits, so \x41 gives "A". Other escapes fail, and
// out then holds only the part decoded so far.
bool unescape_value(std::string_view in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        if (++i >= in.size()) return false;
        switch (in[i]) {
        case '|':
            out += '|';
            break;
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 'x': {
            if (i + 2 >= in.size()) return false;
            unsigned v = 0;
            auto r = std::from_chars(in.data() + i + 1, in.data() + i + 3, v, 16);
            // Both digits must have been used; \x4g stops after one and is refused.
            if (r.ptr != in.data() + i + 3) return false;
            out += static_cast<char>(v);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// Replaces whatever out held. A failure stops at the first bad line and leaves out partly filled,
// so callers should use it only after true.
bool parse_dbtext(std::string_view text, TableDesc& out, std::string& error) {
    out = TableDesc{};
    Parser p{out, error};
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        std::string_view s = text.substr(at, nl == std::string_view::npos ? nl : nl - at);
        at = nl == std::string_view::npos ? text.size() : nl + 1;
        if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
        ++p.line;
        if (!one_line(p, s)) return false;
    }
    p.line = 0;
    if (out.name.empty()) return p.fail("no TABLE line");
    if (out.fields.empty()) return p.fail("no FIELD lines");
    // Checked at the end because the VERSION line may come after the FIELD lines.
    if (out.version == 0x03)
        for (const FieldDesc& f : out.fields)
            if (f.type == 'M') return p.fail("memo fields need VERSION F5");
    return true;
}

} // namespace dbtools
