// Key expressions: field names joined by "+", each optionally as UPPER(name).
#include <cctype>

#include "dbkit/files.h"

namespace dbkit {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool parse_part(std::string_view term, const std::vector<FieldInfo>& fields, KeyPart& part) {
    term = trim(term);
    part.upper = false;
    if (term.size() > 6 && same_name(term.substr(0, 5), "UPPER")) {
        std::string_view rest = trim(term.substr(5));
        if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')') return false;
        term = trim(rest.substr(1, rest.size() - 2));
        part.upper = true;
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        if (same_name(fields[i].name, term)) {
            part.field = i;
            return true;
        }
    }
    return false;
}

} // namespace

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool parse_key_expression(std::string_view expr, const std::vector<FieldInfo>& fields,
                          std::vector<KeyPart>& parts) {
    parts.clear();
    while (true) {
        size_t plus = expr.find('+');
        KeyPart p;
        if (!parse_part(expr.substr(0, plus), fields, p)) return false;
        parts.push_back(p);
        if (plus == std::string_view::npos) return true;
        expr.remove_prefix(plus + 1);
    }
}

uint8_t key_fill(const std::vector<KeyPart>& parts, const std::vector<FieldInfo>& fields) {
    for (const KeyPart& p : parts)
        if (fields[p.field].type != 'C') return 0;
    return ' ';
}

} // namespace dbkit
