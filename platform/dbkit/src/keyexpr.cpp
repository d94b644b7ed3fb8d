// Key expressions: field names joined by "+", each optionally as UPPER(name);
// and the value type of any expression, for the key form of a tag.
#include <cctype>

#include "bytes.h"
#include "dbkit/files.h"

namespace dbkit {

namespace {

// Two separate readings of an index expression are made here. One splits a plain concatenation
// into key parts, each holding a position in the caller's field list, so the same list must be
// used with those parts later. The other does not evaluate anything: it looks at the leading term
// and answers with a type letter, C, N, D or L, or 0 when it cannot tell. Names are compared
// without regard to case in both.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Resolves one term to a field position. " upper( name ) " is trimmed, loses its wrapper and
// becomes "name" with the upper flag set. A term that names no field gives false, and the part
// must then not be used.
bool parse_part(std::string_view term, const std::vector<FieldInfo>& fields, KeyPart& part) {
    term = trim(term);
    part.upper = false;
    if (term.size() > 6 && same_name(term.substr(0, 5), "UPPER")) {
        // Trimming again lets blanks stand between UPPER and its bracket.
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
        if (ascii_upper(static_cast<uint8_t>(a[i])) != ascii_upper(static_cast<uint8_t>(b[i])))
            return false;
    return true;
}

bool parse_key_expression(std::string_view expr, const std::vector<FieldInfo>& fields,
                          std::vector<KeyPart>& parts) {
    parts.clear();
    // For "A+UPPER(B)" the first pass takes "A" and drops it with its plus; the second finds no
    // plus, so substr takes the whole rest and the loop ends. On failure the parts parsed so far
    // remain in the list, so callers must go by the result.
    while (true) {
        size_t plus = expr.find('+');
        KeyPart p;
        if (!parse_part(expr.substr(0, plus), fields, p)) return false;
        parts.push_back(p);
        if (plus == std::string_view::npos) return true;
        expr.remove_prefix(plus + 1);
    }
}

namespace {

struct FunctionType {
    const char* name;
    char type;
};

// Functions whose value type does not depend on their arguments.
static const FunctionType function_types[] = {
    {"UPPER", 'C'},  {"LOWER", 'C'},   {"DTOS", 'C'},      {"DTOC", 'C'},      {"STR", 'C'},
    {"SUBSTR", 'C'}, {"LEFT", 'C'},    {"RIGHT", 'C'},     {"TRIM", 'C'},      {"LTRIM", 'C'},
    {"RTRIM", 'C'},  {"ALLTRIM", 'C'}, {"PADL", 'C'},      {"PADR", 'C'},      {"PADC", 'C'},
    {"CHR", 'C'},    {"SPACE", 'C'},   {"REPLICATE", 'C'}, {"TRANSFORM", 'C'}, {"CMONTH", 'C'},
    {"CDOW", 'C'},   {"TTOC", 'C'},    {"VAL", 'N'},       {"LEN", 'N'},       {"YEAR", 'N'},
    {"MONTH", 'N'},  {"DAY", 'N'},     {"RECNO", 'N'},     {"INT", 'N'},       {"ABS", 'N'},
    {"ROUND", 'N'},  {"ASC", 'N'},     {"AT", 'N'},        {"DOW", 'N'},       {"CTOD", 'D'},
    {"DATE", 'D'},   {"STOD", 'D'},    {"DELETED", 'L'},   {"EMPTY", 'L'},
};

// Reduces stored field types to the value types of expressions: currency, integer and double all
// count as N, and a date with time counts as D. A type not listed, such as a memo, gives 0.
char field_value_type(char field_type) {
    switch (field_type) {
    case 'C':
    case 'V':
        return 'C';
    case 'N':
    case 'F':
    case 'B':
    case 'I':
    case 'Y':
        return 'N';
    case 'D':
    case 'T':
        return 'D';
    case 'L':
        return 'L';
    default:
        return 0;
    }
}

// A function name as written: in full, or cut to four letters or more.
char function_type(std::string_view name) {
    for (const FunctionType& f : function_types) {
        const std::string_view full = f.name;
        if (name.size() > full.size()) continue;
        // "SUBS" has four letters and matches SUBSTR, while "STR" is accepted only because it is
        // the full name; "SU" matches nothing.
        if ((name.size() >= 4 || name.size() == full.size()) &&
            same_name(full.substr(0, name.size()), name))
            return f.type;
    }
    return 0;
}

bool is_name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

} // namespace

char expression_type(std::string_view expr, const std::vector<FieldInfo>& fields) {
    // Each further pass drops one opening bracket or one alias, and the limit ends the search with
    // 0 on deeper nesting.
    for (int depth = 0; depth < 64; ++depth) {
        expr = trim(expr);
        if (expr.empty()) return 0;
        const char c = expr.front();
        if (c == '(') {
            expr.remove_prefix(1);
            continue;
        }
        // A string literal in front settles the type, whatever follows it.
        if (c == '"' || c == '\'' || c == '[') return 'C';
        if (c == '.') // .5 a number; .T., .F., .NOT. logical
            return expr.size() > 1 && std::isdigit(static_cast<unsigned char>(expr[1])) ? 'N' : 'L';
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+') return 'N';
        if (c == '!') return 'L';
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != '_') return 0;
        size_t n = 0;
        while (n < expr.size() && is_name_char(expr[n])) ++n;
        const std::string_view name = expr.substr(0, n);
        std::string_view rest = trim(expr.substr(n));
        // "CUST->NAME" leaves "NAME" for the next pass; the alias itself is not checked against
        // the table.
        if (rest.size() >= 2 && rest.substr(0, 2) == "->") { // ALIAS->FIELD
            expr = rest.substr(2);
            continue;
        }
        // The bracket decides before the field list is searched, so DATE() is the function and a
        // bare DATE is looked up as a field.
        if (!rest.empty() && rest.front() == '(') return function_type(name);
        for (const FieldInfo& f : fields)
            if (same_name(f.name, name)) return field_value_type(f.type);
        return 0;
    }
    return 0;
}

// The blank is chosen only when all parts are type C fields; one part of another type makes the
// fill 0. An empty list gives the blank.
uint8_t key_fill(const std::vector<KeyPart>& parts, const std::vector<FieldInfo>& fields) {
    for (const KeyPart& p : parts)
        if (fields[p.field].type != 'C') return 0;
    return ' ';
}

} // namespace dbkit
