// Database context, make switches, error log and the small shared routines.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/dos.h"
#include "pc/pc.h"
#include "vdb.h"

using namespace vdb;

DbContext Code_Base;
int Vako_Flag = 1, Selvane_Flag = 1, Corlask_Flag = 1, Foreign_Flag = 0;
// Texts padded with blanks to eight characters. set_database_configuration puts null in the entry
// of a make that is switched off, so readers must test for null.
const char* make_strs[3] = {"VAKO    ", "SELVANE ", "CORLASK "};
int Num_Profile_Lines = 0;
// Taken from the record count of MODELLAB.DBF when VDBInitVakoDb runs with flag 0; with another
// flag it stays 0 after the reset.
int Max_Spec_Lines = 0;
int Num_Spec_Lines = 0;

namespace {

// A constant copy, from which entries of make_strs that were set to null can be restored.
constexpr const char* make_codes[3] = {"VAKO    ", "SELVANE ", "CORLASK "};
VdbVariant variant = VdbVariant::pricing;

// A table the kit reported in this run, by its name as the kit opened it
// ("MODEL.DBF"), with the error it latched.
struct reported_table {
    std::string name;
    int code = 0;
};
std::vector<reported_table> reported_tables;

const reported_table* find_reported(const std::string& kit_name) {
    for (const reported_table& r : reported_tables)
        if (r.name == kit_name) return &r;
    return nullptr;
}

// Every query opens its tables and closes them all at its end, and a query
// that needs another runs it first: an open with no table open starts a
// query. An error that the kit latched in an earlier query was reported
// there and answered with that query's failure result, so it is cleared
// here; only its table stays unusable for the rest of the run.
void start_query() {
    if (!Code_Base.tables.empty() || Code_Base.error_code == 0) return;
    if (find_reported(Code_Base.error_table) == nullptr)
        reported_tables.push_back({Code_Base.error_table, Code_Base.error_code});
    Code_Base.error_code = 0;
}

void reset_globals() {
    Vako_Flag = Selvane_Flag = Corlask_Flag = 1;
    Foreign_Flag = 0;
    for (int i = 0; i < 3; ++i) make_strs[i] = make_codes[i];
    Num_Profile_Lines = Max_Spec_Lines = Num_Spec_Lines = 0;
}

// Takes the tag of a table and walks to its first key; the results are not used.
void probe_table(const char* name, const char* tag_name) {
    DbTable* t = openDbfFile(name);
    if (t == nullptr) return;
    DbTag* tag = d4tag(t, tag_name);
    d4tag_select(t, tag);
    d4top(t);
    t4top(tag);
    d4close(t);
}

} // namespace

void VDBSetVariant(VdbVariant v) {
    variant = v;
}
VdbVariant VDBGetVariant() {
    return variant;
}

int VDBInitVakoDb(int flag) {
    if (variant == VdbVariant::picture) flag = 1;
    // A new run: nothing open, no error kept from an earlier context.
    d4close_all(&Code_Base);
    Code_Base.error_code = 0;
    reported_tables.clear();
    reset_globals();
    d4init(&Code_Base);
    Code_Base.access_exclusive = 1;
    Code_Base.read_only = 1;
    if (flag != 0)
        probe_table("COLORM.DBF", "COLORM");
    else
        probe_table("SPEC.DBF", "SPEC");
    set_database_configuration();
    Num_Profile_Lines = get_num_records("MODLILAB.DBF");
    if (flag == 0) Max_Spec_Lines = get_num_records("MODELLAB.DBF");
    get_num_model_line_records();
    if (build_model_line_table() == nullptr) return 1;
    if (flag != 0) return 0;
    return build_model_style_table() == nullptr ? 1 : 0;
}

void VDBDeInitVakoDb() {
    // The variant at this moment decides what is released, so it should still be the one that was
    // set for the initialization.
    if (variant == VdbVariant::pricing) {
        kill_glob_opt_data();
        kill_model_style_table();
    }
    kill_model_line_table();
    // Tables close while their context is still valid; the context is then undone, and the
    // library's memory is reset last.
    d4close_all(&Code_Base);
    d4init_undo(&Code_Base);
    mem4reset();
}

int VDBGetVer() {
    return 200;
}

// Without CONFIG.DBF the switches keep their values, which after reset_globals means three makes
// on and foreign off.
void set_database_configuration() {
    DbTable* t = openDbfFile("CONFIG.DBF");
    if (t != nullptr) {
        d4go(t, 1);
        Vako_Flag = f4true(d4field(t, "VAKO"));
        Selvane_Flag = f4true(d4field(t, "SELVANE"));
        Corlask_Flag = f4true(d4field(t, "CORLASK"));
        Foreign_Flag = f4true(d4field(t, "FOREIGN"));
        const int flags[3] = {Vako_Flag, Selvane_Flag, Corlask_Flag};
        // With SELVANE false, make_strs[1] becomes null and the other entries keep their
        // positions, so an index still names the same make.
        for (int i = 0; i < 3; ++i) make_strs[i] = flags[i] != 0 ? make_codes[i] : nullptr;
    }
    d4close_all(&Code_Base);
}

namespace {

// The 24-character date and time text: "Sun Dec 20 06:13:17 2026".
std::string date_time_text(const pc::DateTime& t) {
    static constexpr const char* days[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* day = days[(t.weekday % 7 + 7) % 7];
    const char* month = months[((t.month - 1) % 12 + 12) % 12];
    return pc::format("%.3s %.3s %2d %02d:%02d:%02d %d", day, month, t.day, t.hour, t.minute,
                      t.second, t.year);
}

} // namespace

void file_append_error_msg(std::string_view msg) {
    const pc::DateTime now = pc::now();
    int h = pc::dos::open_append("ERRORS.LOG");
    // If the log cannot be opened the message is dropped, and the caller is not told.
    if (h < 0) return;
    std::string entry = "Date and time are: " + date_time_text(now) + "\r\n***\t";
    entry.append(msg);
    entry += "\r\n\r\n";
    pc::dos::write(h, std::span(reinterpret_cast<const uint8_t*>(entry.data()), entry.size()));
    pc::dos::close(h);
}

void dbu_exit_func(std::string_view msg) {
    // The message is logged first, since nothing after pc::exit would write it.
    file_append_error_msg(msg);
    d4close_all(&Code_Base);
    pc::exit(1);
}

DbTable* openDbfFile(const char* name) {
    start_query();
    if (name != nullptr) {
        // A table reported before fails again at once, without a report, and
        // takes the rest of its query with it as it did then.
        if (const reported_table* r = find_reported(d4table_name(name))) {
            Code_Base.error_code = r->code;
            Code_Base.error_table = r->name;
            return nullptr;
        }
    }
    return d4open(&Code_Base, name);
}

// A table that does not open and a negative count both give 0, so callers can use the result as a
// size.
int get_num_records(const char* name) {
    DbTable* t = openDbfFile(name);
    if (t == nullptr) return 0;
    int n = d4reccount(t);
    d4close(t);
    return n < 0 ? 0 : n;
}

// n must be the count the list was made with. Null entries are harmless to free, so a partly
// filled list can be passed. The null result lets a caller free and return in one statement.
char** kill_char_array(char*** list, int n) {
    if (list == nullptr) return nullptr;
    if (*list != nullptr) {
        for (int i = 0; i < n; ++i) std::free((*list)[i]);
        std::free(*list);
    }
    *list = nullptr;
    return nullptr;
}

void remove_trailing_spaces(char* s) {
    if (s == nullptr) return;
    size_t n = std::strlen(s);
    while (n > 0 && s[n - 1] == ' ') s[--n] = '\0';
}

void remove_leading_spaces(char* s) {
    if (s == nullptr) return;
    size_t k = 0;
    while (s[k] == ' ') ++k;
    // Source and target overlap, hence memmove; the extra byte carries the terminating zero along.
    if (k > 0) std::memmove(s, s + k, std::strlen(s + k) + 1);
}

void remove_trailing_spaces(std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

void remove_leading_spaces(std::string& s) {
    size_t k = s.find_first_not_of(' ');
    // A string of blanks has no first other character, so its whole length is erased.
    s.erase(0, k == std::string::npos ? s.size() : k);
}

namespace {

// Six-digit walk: leading zeros as blanks, a comma after the third digit once
// a non-zero digit was seen, "0" for an amount of 0 digits.
std::string comma_walk(long long magnitude) {
    // The magnitude is not negative and is padded to at least six digits, so the subtraction of 6
    // below cannot wrap around.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%06lld", magnitude);
    std::string_view d(digits);
    std::string out;
    bool seen = false;
    // Digits beyond six (amounts of 1,000,000 and more) come first, each
    // group of three followed by a comma.
    const size_t extra = d.size() - 6;
    for (size_t i = 0; i < extra; ++i) {
        out += d[i];
        // For 1234567 there is one extra digit: it gives "1,", and the six-digit walk adds
        // "234,567".
        if ((extra - i - 1) % 3 == 0) out += ',';
    }
    if (extra > 0) seen = true;
    for (size_t i = 0; i < 6; ++i) {
        char c = d[extra + i];
        // A zero before the first non-zero digit becomes a blank to keep the width: 950 is walked
        // as "000950" and gives three blanks and "950", without a comma.
        if (c == '0')
            out += seen ? '0' : ' ';
        else if (c >= '1' && c <= '9') {
            out += c;
            seen = true;
        } else
            out += ' ';
        if (i == 2 && seen) out += ',';
    }
    if (!seen) out.back() = '0';
    return out;
}

} // namespace

std::string make_comma_string(long value) {
    if (value == -1) return "   n/c";
    if (value == 0) return "   n/a";
    if (value == -2) return "  inc.";
    if (value < 0) return std::string("-").append(comma_walk(-static_cast<long long>(value)));
    return comma_walk(value);
}

namespace vdb {

char** new_char_array(int n) {
    if (n < 0) n = 0;
    // One slot more than n, and zeroed, so the list ends with a null pointer.
    return static_cast<char**>(std::calloc(static_cast<size_t>(n) + 1, sizeof(char*)));
}

char* new_c_string(std::string_view s) {
    // The zeroed extra byte ends the string; empty text gives an allocated empty string, not null.
    char* p = static_cast<char*>(std::calloc(s.size() + 1, 1));
    if (p != nullptr && !s.empty()) std::memcpy(p, s.data(), s.size());
    return p;
}

// Builds exactly n strings: items beyond n are dropped and missing ones become empty strings. The
// caller owns the list and frees it with kill_char_array and the same n.
char** make_string_list(const std::vector<std::string>& items, int n) {
    char** list = new_char_array(n);
    if (list == nullptr) return nullptr;
    for (int i = 0; i < n; ++i) {
        std::string_view s = static_cast<size_t>(i) < items.size() ? items[i] : std::string_view{};
        list[i] = new_c_string(s);
        // The slots not yet filled are null, so the partial list can be freed with the full n.
        if (list[i] == nullptr) return kill_char_array(&list, n);
    }
    return list;
}

std::string field_text(DbField* f) {
    if (f == nullptr) return {};
    const char* s = f4str(f);
    // Copied at once, because f4str returns a buffer inside the library that a later call may
    // overwrite.
    return s != nullptr ? std::string(s) : std::string{};
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

bool same_text_ci(std::string_view a, std::string_view b) {
    // Lengths must match, so callers trim padding first. Bytes from 128 up are compared unchanged;
    // case is folded for ASCII letters.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x < 128) x = static_cast<unsigned char>(std::tolower(x));
        if (y < 128) y = static_cast<unsigned char>(std::tolower(y));
        if (x != y) return false;
    }
    return true;
}

DbTable* open_with_tag(const char* name, const char* tag) {
    DbTable* t = openDbfFile(name);
    DbTag* g = t != nullptr ? d4tag(t, tag) : nullptr;
    if (g == nullptr) {
        d4close(t); // the caller gets no table to close
        return nullptr;
    }
    d4tag_select(t, g);
    return t;
}

// Both ways out close every table of Code_Base, so a caller must not go on using a table it opened
// earlier.
char** read_labels(const char* table, const char* tag, int n) {
    DbTable* t = openDbfFile(table);
    if (t == nullptr) {
        d4close_all(&Code_Base);
        return nullptr;
    }
    d4tag_select(t, d4tag(t, tag));
    DbField* label = d4field(t, "LABEL");
    std::vector<std::string> labels;
    d4top(t);
    // Ends at n labels, at the end of the table or on a failed skip; make_string_list fills the
    // rest with empty strings.
    while (static_cast<int>(labels.size()) < n && d4eof(t) == 0) {
        labels.push_back(trimmed(field_text(label)));
        if (d4skip(t, 1) != 0) break;
    }
    d4close_all(&Code_Base);
    return make_string_list(labels, n);
}

} // namespace vdb
