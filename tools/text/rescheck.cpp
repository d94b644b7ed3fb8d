// Checks a resource text file: lists its nodes and reports unknown commands,
// bad text escapes, nested runs of missing nodes, long lines and missing CR LF
// line ends, each with its line number.
//   rescheck [--picture] FILE.res
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "resfile.h"
#include "token.h"
#include "variant.h"

namespace {

// The text is held without its CR and LF; crlf is true only when both were there.
struct Line {
    int number;
    std::string text;
    bool crlf;
};

// The count takes in every line after the node's own line up to the next node, comments and
// commands included.
struct Node {
    std::string name;
    int line;
    int count = 0;
};

// Raised only by report; main turns it into the exit status.
int problems = 0;
std::string file_name;

void report(int line, const std::string& what) {
    std::printf("%s:%d: %s\n", file_name.c_str(), line, what.c_str());
    ++problems;
}

// "A\r\nB" gives A with crlf set and B without it. Data that ends in LF adds no empty line after
// it, because start has then reached the size.
std::vector<Line> split_lines(const std::string& data) {
    std::vector<Line> lines;
    size_t start = 0;
    int number = 1;
    while (start < data.size()) {
        size_t end = data.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = data.size();
        std::string text = data.substr(start, end - start);
        const bool crlf = !last && !text.empty() && text.back() == '\r';
        // A CR at the very end of the data is dropped from the text too, though without an LF the
        // line does not count as CR LF.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        lines.push_back({number++, text, crlf});
        start = end + 1;
    }
    return lines;
}

// Letters that take a number after them; f and l do so only outside the picture variant, and
// within it check_escapes reports them as unknown.
bool numeric_letter(char c) {
    if (c == 'f' || c == 'l') return !lib_is_picture();
    return c == 'c' || c == 'p' || c == 'q' || c == 'x' || c == 'y';
}

// True when a run of decimal digits is `limit` or more, however long it is.
bool at_least(std::string_view digits, long limit) {
    long v = 0;
    for (char c : digits) {
        // Stopping at the limit keeps v small: with a limit of 50 it is at most 49 before a step
        // and 499 after it, so a long run of digits cannot overflow.
        v = v * 10 + (c - '0');
        if (v >= limit) return true;
    }
    return false;
}

// Walks the escapes of a text line as the glyph writer reads them.
void check_escapes(const Line& l) {
    const std::string& s = l.text;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') continue;
        if (i + 1 >= s.size()) {
            report(l.number, "backslash at the end of the line opens an escape");
            return;
        }
        // Moving i onto the letter means the second backslash of a pair is used up here and does
        // not open an escape of its own.
        const char letter = s[++i];
        if (letter == '\\' || letter == 'b' || letter == 'd' || letter == 'n' || letter == 'r')
            continue;
        if (!numeric_letter(letter)) {
            report(l.number, std::string("unknown escape '\\") + letter + "'");
            continue;
        }
        // A numeric escape is a letter, an optional sign, digits and then one character that
        // closes it.
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const size_t digits_at = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
        const std::string digits = s.substr(digits_at, j - digits_at);
        if ((letter == 'p' || letter == 'q') && !digits.empty() && at_least(digits, 50))
            report(l.number, std::string("\\") + letter + digits + " is past the 50 positions");
        // The number ran to the end of the line with nothing after it to close it.
        if (j >= s.size()) {
            report(l.number, std::string("escape \\") + letter + " is still open at the line end");
            return;
        }
        // A backslash right after the number only closes the escape. In "\x10\y20" it ends the x
        // escape, which leaves "y20" as plain text; "\x10\\y20" has the extra backslash and
        // passes.
        if (s[j] == '\\' && j + 2 < s.size() && numeric_letter(s[j + 1]) &&
            (std::isdigit(static_cast<unsigned char>(s[j + 2])) || s[j + 2] == '+' ||
             s[j + 2] == '-'))
            report(l.number, std::string("escape after \\") + letter + digits +
                                 "\\ has no backslash of its own and is drawn as text");
        // A closing backslash is consumed. For another closer i steps back one, so the loop's
        // increment lands on that character and it is scanned as text.
        i = s[j] == '\\' ? j : j - 1;
    }
}

// A keyword such as "(intro)" names a node to run. It is only collected here, since that node may
// be defined further down the file; main looks it up after the last line.
void check_command(const Line& l, std::vector<std::pair<int, std::string>>& nested) {
    std::string keyword;
    parse_command(l.text.c_str(), keyword);
    if (!keyword.empty() && keyword[0] == '(') {
        std::string name = keyword.substr(1);
        if (size_t close = name.find(')'); close != std::string::npos) name.resize(close);
        nested.emplace_back(l.number, name);
        return;
    }
    if (!find_token(keyword.c_str())) report(l.number, "unknown command " + keyword);
}

// Node names are compared without regard to case. The cast to unsigned char is needed because
// toupper is undefined for negative values other than EOF.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

int main(int argc, char** argv) {
    int argi = 1;
    if (argi < argc && std::string(argv[argi]) == "--picture") {
        // Must come before the lines are checked, as numeric_letter asks for the variant.
        lib_set_variant(LibVariant::picture);
        ++argi;
    }
    if (argi >= argc) {
        std::fprintf(stderr, "usage: rescheck [--picture] FILE.res\n");
        // Status 2 means the check could not run, 1 that it found problems and 0 that it found
        // none.
        return 2;
    }
    file_name = argv[argi];
    // Binary mode keeps each CR in the data on platforms that would otherwise translate line ends.
    std::ifstream in(file_name, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "rescheck: cannot read %s\n", file_name.c_str());
        return 2;
    }
    const std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<Line> lines = split_lines(data);

    std::vector<Node> nodes;
    std::map<std::string, int> names;
    std::vector<std::pair<int, std::string>> nested;
    for (const Line& l : lines) {
        if (!l.crlf) report(l.number, "line does not end with CR LF");
        if (!l.text.empty() && l.text[0] == '*') {
            nodes.push_back({l.text.substr(1), l.number});
            // emplace keeps the first definition, and the repeated node still stays in the list
            // and counts towards the node limit.
            if (!names.emplace(upper(l.text.substr(1)), l.number).second)
                report(l.number, "node " + l.text.substr(1) + " is defined twice");
            continue;
        }
        // Lines ahead of the first node belong to none, so only their line ends are checked.
        if (nodes.empty()) continue;
        ++nodes.back().count;
        if (l.text.size() > static_cast<size_t>(kResLineMax))
            report(l.number, "line is longer than 511 characters and is cut");
        // Comment lines count towards the node and its length check, but their text is not scanned
        // for escapes.
        if (!l.text.empty() && l.text[0] == '#') continue;
        if (!l.text.empty() && l.text[0] == '.')
            check_command(l, nested);
        else
            check_escapes(l);
    }
    for (const auto& [line, name] : nested)
        if (!names.count(upper(name))) report(line, "node " + name + " run here does not exist");
    // The index equal to the limit is the first node too many: with a limit of 3, the fourth
    // node's line is reported.
    if (static_cast<int>(nodes.size()) > res_max_nodes())
        report(nodes[static_cast<size_t>(res_max_nodes())].line,
               "more than " + std::to_string(res_max_nodes()) + " nodes");

    for (const Node& n : nodes)
        std::printf("%-48s line %5d  %d lines\n", n.name.c_str(), n.line, n.count);
    std::printf("%zu nodes, %d problems\n", nodes.size(), problems);
    return problems ? 1 : 0;
}
