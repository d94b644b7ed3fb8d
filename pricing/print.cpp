// The print menu and the printed pricing report.
//
// The report is plain text on the printer device. A counted line is "\n\n",
// its text and one more on the page count; past 50 lines a form feed starts
// the next page. Plain writes (headings, rules, the options' lines) are not
// counted. Every section but the summary ends with a form feed.
#include "print.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "commas.h"
#include "drawlog.h"
#include "driver.h"
#include "ecp_func.h"
#include "egacrit.h"
#include "fnt_func.h"
#include "pc/dos.h"
#include "quoved.h"
#include "resfile.h"
#include "screen.h"
#include "set_boxp.h"
#include "validkey.h"

// Runs a menu where report sections are ticked, then writes the ticked ones to the printer as one
// job. print drives the loop; print_button flips the ticks or, on OK, calls report_open, all_print
// and report_close in that order. The section functions shape their lines with the helpers in
// namespace report and send them through plain_write, which goes silent after a failure, so they
// need no error checks of their own. They share print_line_count as the page position. In
// print_flags, slots 0 to 3 hold the ticks, 4 the word space to restore, and 5 ends the loop.
int print_flags[6];
int print_line_count = 0;

namespace {

// Negative means no open job; plain_write then drops its text, so the section functions can run
// without a printer.
int PrnPort = -1;        // DOS handle of the printer device while a report is written
// Stays set until report_open starts the next job, so report_close can still report a write that
// failed early on.
bool job_failed = false; // a write or the close of this print run failed

constexpr int kPageLines = 50;
constexpr std::string_view kRule =
    "--------------------------------------------------------------------------------";

// Nothing more is written once the printer failed or the buyer stopped it at
// the critical-error box (which sets printer_error_flag).
void plain_write(std::string_view text) {
    if (PrnPort < 0 || text.empty() || job_failed || printer_error_flag != 0) return;
    if (pc::dos::write(PrnPort,
                       std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())) < 0)
        job_failed = true;
}

// Called after the text is written, so the page break follows the line that passes the limit: a
// count of 50 stays on the page, 51 sends the form feed and starts again at 0.
void count_lines(int n) {
    print_line_count += n;
    if (print_line_count > kPageLines) {
        plain_write("\f\n");
        print_line_count = 0;
    }
}

void counted_line(std::string_view text, int count = 1) {
    std::string s("\n\n");
    s.append(text);
    plain_write(s);
    count_lines(count);
}

// Turns a null list, an index out of range or a null entry into an empty string, so a heading can
// be built before checking that a selection exists.
const char* list_entry(char** list, int i, int n) {
    if (list == nullptr || i < 0 || i >= n || list[i] == nullptr) return "";
    return list[i];
}

const char* model_line_name() {
    return list_entry(model_line_names, MODEL_LINE, num_modline);
}
const char* model_name() {
    return list_entry(model_names, MODEL, num_models);
}

// Guards each use of CURRENT_PEP as an index into the package arrays in the functions below.
bool have_package() {
    return num_pep > 0 && CURRENT_PEP >= 0 && CURRENT_PEP < num_pep;
}
const char* package_name_of_current() {
    return have_package() ? list_entry(pep_names, CURRENT_PEP, num_pep) : "";
}

// Price of a package after its savings: the price itself at or below 0, the
// no-charge sentinel -4.0 when the savings take all of it.
double net_price(double price, double save) {
    if (price <= 0) return price;
    const double net = price - save;
    // Only an exact 0 becomes the sentinel: 500 less 500 gives -4.0, while 500 less 600 stays
    // -100.
    return net == 0 ? -4.0 : net;
}

// Compares with listed characters instead of calling isspace, which must not be given the negative
// values that bytes above 127 have where char is signed.
bool is_white(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The "Model: line, model" heading of a section, with `indent` blanks.
void model_heading(int indent) {
    std::string s(static_cast<size_t>(indent), ' ');
    s += "Model: ";
    s += model_line_name();
    s += ", ";
    plain_write(s);
    plain_write(model_name());
}

} // namespace

// ---- formatting ----

namespace report {

namespace {

enum class kind { text, real, integer };

// One conversion at fmt[i] == '%': its kind, or nothing when the program does
// not take it. `end` is set past the conversion.
std::optional<kind> conversion_at(std::string_view fmt, size_t i, size_t& end) {
    // The flag loop tests for '\0' separately because strchr also finds the terminator of its
    // search string. For "%-7.0f" the scan takes '-', the width 7, the precision 0 and then 'f',
    // giving kind::real with end six characters past i.
    size_t j = i + 1;
    while (j < fmt.size() && std::strchr("-+ #0", fmt[j]) != nullptr && fmt[j] != '\0') ++j;
    const auto digits = [&](size_t& k) {
        size_t n = 0;
        while (k < fmt.size() && fmt[k] >= '0' && fmt[k] <= '9') ++k, ++n;
        return n;
    };
    // Widths and precisions have at most three digits, which bounds the output a template can ask
    // for. A '*' is no digit and falls through to the final rejection, so no conversion can
    // consume an extra argument.
    if (digits(j) > 3) return std::nullopt;
    if (j < fmt.size() && fmt[j] == '.') {
        ++j;
        if (digits(j) > 3) return std::nullopt;
    }
    if (j >= fmt.size()) return std::nullopt;
    char c = fmt[j];
    // An 'l' is accepted only before a floating conversion, where it changes nothing. "%ld" is
    // rejected, since it would read a long where format_one passes an int.
    if (c == 'l' && j + 1 < fmt.size() && std::strchr("fFeEgG", fmt[j + 1]) != nullptr &&
        fmt[j + 1] != '\0')
        c = fmt[++j];
    end = j + 1;
    if (c == 's') return kind::text;
    if (c == 'd' || c == 'i') return kind::integer;
    if (c == 'f' || c == 'F' || c == 'e' || c == 'E' || c == 'g' || c == 'G') return kind::real;
    return std::nullopt;
}

kind kind_of(const arg& a) {
    if (std::holds_alternative<std::string_view>(a)) return kind::text;
    if (std::holds_alternative<double>(a)) return kind::real;
    return kind::integer;
}

// One checked conversion with its value.
std::string format_one(const std::string& conv, const arg& a) {
    // Formats into 64 bytes first. snprintf returns the full length without the terminator, so 64
    // or more means the text was cut; an 80-character result is formatted again into 81 bytes.
    const auto run = [&](auto value) {
        std::vector<char> buf(64);
        int n = std::snprintf(buf.data(), buf.size(), conv.c_str(), value);
        if (n < 0) return std::string();
        if (static_cast<size_t>(n) >= buf.size()) {
            buf.resize(static_cast<size_t>(n) + 1);
            std::snprintf(buf.data(), buf.size(), conv.c_str(), value);
        }
        return std::string(buf.data(), static_cast<size_t>(n));
    };
    if (const auto* s = std::get_if<std::string_view>(&a)) {
        // A string_view need not end in a null character, which %s requires, so the text is copied
        // and the copy outlives the call.
        const std::string text(*s);
        return run(text.c_str());
    }
    if (const auto* d = std::get_if<double>(&a)) return run(*d);
    return run(std::get<int>(a));
}

} // namespace

// All or nothing: a conversion that is malformed, has no argument left or differs in kind from its
// argument returns the whole template unformatted. That keeps snprintf from reading an argument of
// the wrong type when the wording, which comes from a node, does not match the code.
std::string checked_format(std::string_view fmt, const std::vector<arg>& args) {
    std::string out;
    size_t used = 0;
    for (size_t i = 0; i < fmt.size();) {
        if (fmt[i] != '%') {
            out += fmt[i++];
            continue;
        }
        if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        size_t end = 0;
        const auto k = conversion_at(fmt, i, end);
        // The count is tested before args[used] is read, so a template with too many conversions
        // does not index past the end.
        if (!k || used >= args.size() || *k != kind_of(args[used])) return std::string(fmt);
        out += format_one(std::string(fmt.substr(i, end - i)), args[used++]);
        i = end;
    }
    // Arguments left over also count as a mismatch. An empty template given an argument therefore
    // comes back as an empty string.
    if (used != args.size()) return std::string(fmt);
    return out;
}

// Breaks text between columns left and right, both included, keeping the white space or '/' with
// the word before it. The first line gets no prefix, and the prefix of later lines is not counted
// in the width. Empty text still gives one empty line, and lines past max_lines are dropped.
std::vector<std::string> char_wrap(std::string_view text, int left, int right,
                                   std::string_view prefix, bool slash, std::size_t max_lines) {
    std::vector<std::string> lines;
    std::string line;
    bool has_word = false;
    int c = left;
    const auto finish = [&] {
        if (lines.size() < max_lines) lines.push_back(line);
        line.assign(prefix);
        has_word = false;
        c = left;
    };
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = pos;
        while (end < text.size() && !is_white(text[end]) && !(slash && text[end] == '/')) ++end;
        const bool last = end >= text.size();
        if (!last) ++end; // the white space or '/' stays with its word
        const std::string_view word = text.substr(pos, end - pos);
        // Each word is charged for a cell after it, even the last. From 2 to 10, "four five"
        // breaks although its 9 characters would fit: "four " moves c to 7, and 7 + 5 - 1 = 11
        // exceeds 10.
        const int n = static_cast<int>(word.size()) + (last ? 1 : 0);
        // Without has_word a word wider than the line would start new lines forever; it is placed
        // on an empty line and runs past the right edge instead.
        if (c + n - 1 > right && has_word) {
            finish();
            // pos has not moved, so the same word is measured again on the new line.
            continue;
        }
        line.append(word);
        has_word = true;
        c += n;
        pos = end;
    }
    if (lines.size() < max_lines) lines.push_back(line);
    return lines;
}

// The result is exactly 24 characters, the indent of the continuation lines: "Engine" becomes
// "Engine:" and 17 blanks, and a longer label is cut.
std::string label_column(std::string_view label) {
    std::string s(label);
    s += ':';
    s.resize(24, ' ');
    return s;
}

// Rounds to whole units and pads on the right, so 1234 at width 7 starts as "1234" and three
// blanks before insert_commas sees it. Any width but 6 is treated as 7.
std::string money_text(double value, int width) {
    const std::string plain = checked_format(width == 6 ? "%-6.0f" : "%-7.0f", {value});
    std::vector<char> buf(plain.size() + 41);
    insert_commas(buf.data(), plain.c_str(), 40);
    return std::string(buf.data());
}

namespace {

// The dots of a line's leader, [first, last), or {npos, npos}.
std::pair<std::size_t, std::size_t> leader_dots(std::string_view line) {
    const std::size_t first = line.find("...");
    if (first == std::string_view::npos) return {first, first};
    // When dots end the line, find_first_not_of returns npos and min turns it into the line's
    // length. The run found is at least three dots long, which align_leader relies on.
    return {first, std::min(line.find_first_not_of('.', first), line.size())};
}

} // namespace

// Gives the column where the amount starts, past one blank if there is one. For "Price..... $5"
// the dots end at 10 and the result is 11; without a leader it is npos.
std::size_t leader_column(std::string_view line) {
    const std::size_t last = leader_dots(line).second;
    if (last == std::string_view::npos) return last;
    return last < line.size() && line[last] == ' ' ? last + 1 : last;
}

std::string align_leader(std::string line, std::size_t column) {
    const std::size_t at = leader_column(line);
    if (at == std::string::npos || column == std::string::npos) return line;
    const auto [first, last] = leader_dots(line);
    if (column > at) {
        line.insert(last, column - at, '.');
    } else {
        const std::size_t cut = std::min(at - column, last - first - 3);
        line.erase(last - cut, cut);
    }
    return line;
}

} // namespace report

using report::align_leader;
using report::arg;
using report::char_wrap;
using report::checked_format;
using report::label_column;
using report::money_text;

// Does nothing to a job already open, so its failure state is kept. A new job clears both failure
// marks, since plain_write stops on either; a failed open is recorded in job_failed.
bool report_open() {
    if (PrnPort < 0) {
        PrnPort = pc::dos::open("PRN", pc::dos::Mode::write);
        job_failed = PrnPort < 0;
        printer_error_flag = 0;
    }
    return PrnPort >= 0;
}

// The handle is forgotten even if closing fails, so the next report_open starts afresh. After a
// failed open there is nothing to close, and job_failed makes the result false.
bool report_close() {
    if (PrnPort >= 0 && pc::dos::close(PrnPort) != 0) job_failed = true;
    PrnPort = -1;
    return !job_failed && printer_error_flag == 0;
}

// ---- the summary ----

namespace {

// The next line of the current node, as the report reads it (80 characters).
std::string next_prompt() {
    std::string line;
    // Past the end of the node the wording is empty, so a short node leaves blank lines in the
    // summary instead of stopping it.
    if (node_get_next_line(line) == 0) return {};
    if (line.size() > 80) line.resize(80);
    return line;
}

} // namespace

namespace {

// A summary line of one amount; a credit is written "-$175".
std::string amount_line(const std::string& format, double value) {
    // The amount goes in as text, so the wording needs %s here. The string_view points into a
    // temporary that lives until the end of this statement; stored in a variable of its own, it
    // would dangle.
    return credit_sign_first(checked_format(format, {std::string_view(money_text(value, 7))}));
}

} // namespace

void summary_print() {
    // Reset before the early return, because profile_print continues on the same page and with the
    // same count, even when the summary had no wording.
    print_line_count = 0;
    if (find_node("PrintPromts") == 0) return; // no wording: the other sections still print
    const price_record& g = glob_info;
    std::array<std::string, 15> l;
    // The position in the node decides which amount a wording gets, so lines there and the uses of
    // l below must keep the same order.
    for (std::string& s : l) s = next_prompt();

    std::string first = "\n\n" + checked_format(l[0], {std::string_view(model_line_name())});
    first += ", ";
    first += model_name();
    plain_write(first);
    count_lines(1);
    counted_line(l[1]);
    // Kept in a variable because its leader sets the column to which the package line is fitted.
    const std::string msrp_line = amount_line(l[2], g.msrp);
    plain_write("\n\n\n" + msrp_line);
    count_lines(1);
    // The package code lengthens its line: its leader is fitted so that the
    // amount starts in the column of the others.
    const std::string pkg_price = price_to_buf(static_cast<float>(g.package_price), 1, 1);
    counted_line(align_leader(
        checked_format(l[3], {std::string_view(g.package_name), std::string_view(pkg_price)}),
        report::leader_column(msrp_line)));
    counted_line(amount_line(l[4], g.options_total));
    counted_line(checked_format(l[5], {std::string_view(cents_text(g.addl_charges, 1))}));
    // The tax rate and the two terms are passed as numbers, so their wordings need a conversion of
    // the matching kind; a %s there would print the template itself.
    counted_line(checked_format(l[6], {g.tax_rate}));
    counted_line(amount_line(l[7], g.sales_tax));
    counted_line(amount_line(l[8], g.down_payment));
    counted_line(l[9], 2);
    counted_line(amount_line(l[10], g.total));
    counted_line(checked_format(l[11], {g.lease_term}));
    counted_line(amount_line(l[12], g.lease_payment));
    counted_line(checked_format(l[13], {g.purchase_term}));
    counted_line(amount_line(l[14], g.loan_payment));
}

// ---- the sections ----

void profile_print() {
    // print_line_count is not reset here, since this section follows the summary without a form
    // feed.
    char** labels = get_profile_labels();
    char** values = get_profile_data(MODEL_LINE);
    if (labels != nullptr && values != nullptr) {
        plain_write("\n");
        plain_write(kRule);
        plain_write("\n\n\n                    PROFILE");
        for (int i = 0; i < Num_Profile_Lines; ++i) {
            const char* v = values[i];
            // A profile line without a value is left out together with its label.
            if (v == nullptr || *v == '\0') continue;
            counted_line(label_column(list_entry(labels, i, Num_Profile_Lines)) + v);
        }
        plain_write("\f");
    }
    kill_char_array(&labels, Num_Profile_Lines);
    kill_char_array(&values, Num_Profile_Lines);
}

void specs_print() {
    print_line_count = 0;
    char** lines = get_specification_data(MODEL_LINE, 0, MODEL);
    if (lines == nullptr) return;
    plain_write("\n\n");
    model_heading(18);
    plain_write("\n\n                  SPECIFICATIONS\n");
    // The list ends at the first null or empty entry, or at Max_Spec_Lines if there is none.
    for (int i = 0; i < Max_Spec_Lines && lines[i] != nullptr && lines[i][0] != '\0'; ++i) {
        const std::string_view entry(lines[i]);
        const size_t colon = entry.find(':');
        // Needs at least two characters after the colon, because the text is taken from colon + 2.
        // "Engine: V6" gives "V6"; "Engine: " has only the blank and is skipped.
        if (colon == std::string_view::npos || entry.size() - colon - 1 <= 1) continue;
        const std::string first = label_column(entry.substr(0, colon));
        const std::vector<std::string> text =
            char_wrap(entry.substr(colon + 2), 25, 95, std::string(24, ' '));
        for (size_t k = 0; k < text.size(); ++k) counted_line(k == 0 ? first + text[k] : text[k]);
    }
    // The entry views above point into these strings, so the lines must be printed before the list
    // is given up.
    kill_specification_data(&lines);
    plain_write("\f");
}

namespace {

// These two buffers carry a feature from do_Text_print and do_label_print to put_together_print,
// so both must be filled before it runs.
std::vector<std::string> print_text;  // wrapped description of the feature being printed
std::vector<std::string> print_label; // wrapped label of that feature
constexpr size_t kFeatureLines = 20;

} // namespace

void do_Text_print(const char* text) {
    // No prefix, because the callers add the 24-blank indent or the label when they print. A null
    // text becomes one empty line, which still lets a label print.
    print_text = char_wrap(text ? text : "", 25, 95, "", false, kFeatureLines);
}

void do_label_print(const char* label) {
    // Columns 2 to 22 keep a label inside the 24-character label column; breaking after '/' lets
    // compound labels wrap there too.
    print_label = char_wrap(label ? label : "", 2, 22, "", true, kFeatureLines);
}

void put_together_print() {
    // Label and description lines are paired up to the shorter of the two. Two label lines and
    // three text lines give two joined lines and one indented line, so only one of the loops after
    // the pairing has work.
    const size_t m = std::min(print_text.size(), print_label.size());
    for (size_t i = 0; i < m; ++i) {
        std::string s = print_label[i];
        // Pads to 24 but does not cut, since a single word too long to wrap may already be wider.
        s.resize(std::max<size_t>(s.size(), 24), ' ');
        counted_line(s + print_text[i]);
    }
    for (size_t i = m; i < print_text.size(); ++i)
        counted_line(std::string(24, ' ') + print_text[i]);
    for (size_t i = m; i < print_label.size(); ++i) counted_line(print_label[i]);
}

void features_print() {
    print_line_count = 0;
    std::vector<feature_record> records = VDBGetFeatures(MODEL_LINE, 0, MODEL);
    if (records.empty()) return;
    plain_write("\n\n");
    model_heading(22);
    plain_write("\n\n                      FEATURES");
    std::string category, label; // remembered from the records before
    for (feature_record& r : records) {
        // Compares with the previous record only, so records of one category must arrive together
        // to share a heading.
        if (r.cat_text != category) {
            plain_write("\n\n");
            counted_line(r.cat_text);
            category = r.cat_text;
        }
        // The label ends in a colon where the character before the first '-'
        // stood; the description begins two characters after the '-'.
        const std::string& text = r.feat_text;
        std::string this_label = text, description;
        // For "Engine - V6" the dash is at 7: "Engine " becomes "Engine:" and the description
        // starts at 9 with "V6". Without a dash the whole text is the label and the description is
        // empty.
        const size_t dash = text.find('-');
        if (dash != std::string::npos) {
            this_label = text.substr(0, dash);
            if (!this_label.empty()) this_label.back() = ':';
            // substr throws when its start lies past the end, which a dash as the last character
            // would cause; the description then stays empty.
            if (dash + 2 <= text.size()) description = text.substr(dash + 2);
        }
        // Consecutive records with the same label print it once; the later ones show only their
        // description under it.
        const bool new_label = this_label != label;
        if (new_label) {
            label = this_label;
            do_label_print(label.c_str());
        }
        do_Text_print(description.c_str());
        if (new_label) {
            put_together_print();
        } else {
            for (const std::string& l : print_text) counted_line(std::string(24, ' ') + l);
        }
    }
    print_text.clear();
    print_label.clear();
    plain_write("\f");
}

void print_checked_opt() {
    // Fetches the map again, setting the shared MAP and num_strs, so the list does not depend on
    // the packages screen having been opened.
    MAP = getPEPMap(&num_strs);
    if (MAP == nullptr || !have_package()) return;
    for (int i = 0; i < num_strs; ++i) {
        const pep_map_row& row = MAP[i];
        // A row may have fewer entries than there are packages; a missing entry counts as not
        // included.
        if (static_cast<size_t>(CURRENT_PEP) >= row.in_package.size() ||
            row.in_package[static_cast<size_t>(CURRENT_PEP)] == 0)
            continue;
        for (const std::string& l : char_wrap(row.text ? row.text : "", 2, 95, "    "))
            plain_write("\n\n" + l);
    }
}

namespace {

// 0, -1 and -2 are codes, not amounts, and must be tested before the number is formatted. Other
// negative values, such as -175, go through credit_text.
std::string price_word(double price) {
    if (price == 0) return "n/a";
    if (price == -1) return "n/c";
    if (price == -2) return "inc";
    return credit_text(money_text(price, 6));
}

} // namespace

// The heading and the total print even without a package; only the list in between depends on one.
void ind_options_print() {
    counted_line("\n\n            INDIVIDUAL OPTIONS");
    if (have_package()) {
        const int n = get_num_variable_list(CURRENT_PEP);
        char** texts = get_variable_list(CURRENT_PEP);
        const double* prices = get_option_prices(CURRENT_PEP);
        const int16_t* selected = get_selected_map(CURRENT_PEP);
        // The three arrays run in parallel by option, so the list is printed only when all of them
        // are there.
        for (int i = 0; texts != nullptr && prices != nullptr && selected != nullptr && i < n;
             ++i) {
            const std::vector<std::string> lines =
                char_wrap(texts[i] ? texts[i] : "", 2, 78, "    ");
            for (size_t k = 0; k < lines.size(); ++k) {
                std::string s = lines[k];
                // Only the first line of an option carries the mark and the price.
                if (k == 0) {
                    // "[x] " is as wide as the continuation lines' indent, so
                    // a wrapped text stays in one column under its first line.
                    s = std::string("[") + (selected[i] ? 'x' : ' ') + "] " + s;
                    // Puts the price at offset 84. The mark takes 4 characters and wrapped text at
                    // most 77, so ordinary lines fit; one with an overlong word is not cut and
                    // pushes its price to the right.
                    s.resize(std::max<size_t>(s.size(), 84), ' ');
                    s += price_word(prices[i]);
                }
                plain_write("\n\n" + s);
            }
        }
    }
    plain_write("\n");
    plain_write(kRule);
    plain_write("\n");
    plain_write(credit_sign_first("\n       Total Additional Options: $" +
                                  money_text(glob_info.options_total, 7)));
}

void options_print() {
    print_line_count = 0;
    plain_write("\n\n");
    model_heading(18);
    counted_line("                 PREFERRED EQUIPMENT PACKAGE: " +
                 std::string(package_name_of_current()) + "    ");
    print_checked_opt();
    plain_write("\n");
    plain_write(kRule);
    // The package arrays can be null even when a package is selected, so they are checked apart
    // from have_package.
    if (have_package() && pep_price != nullptr && pep_save != nullptr) {
        const double price = pep_price[CURRENT_PEP], save = pep_save[CURRENT_PEP];
        // A price of 0 or less is "n/c", as in the summary and on the screen.
        const auto money_line = [](const char* label, double v, int nc, bool counted) {
            plain_write("\n");
            plain_write(std::string("\n ") + label + ": $" +
                        price_to_buf(static_cast<float>(v), 1, nc) + "    ");
            if (counted) count_lines(1);
        };
        money_line("Retail Price", price, 1, true);
        // The 0 lets a discount of nothing print as 0, where the other two amounts use 1 for
        // "n/c".
        money_line("Discount", save, 0, true);
        money_line("Net Price", net_price(price, save), 1, false);
    }
    ind_options_print();
    plain_write("\f");
}

// The summary must come directly before the profile, which shares its page; each other section
// resets the line count itself.
void all_print() {
    if (print_flags[0]) {
        summary_print();
        profile_print();
    }
    if (print_flags[1]) specs_print();
    if (print_flags[2]) features_print();
    if (print_flags[3]) options_print();
}

// ---- the menu ----

namespace {

// Character 1 of each text is the tick that set_marks overwrites, so an item must begin with "[
// ]".
std::array<std::string, 4> menu_text = {"[ ] Summary and Profile", "[ ] Specifications",
                                        "[ ] Features", "[ ] Options"};

// The position in this list is the index print_button works with: 0 prints, 1 cancels, and 2 to 5
// are the menu items 0 to 3. Its order must match print_btns.
constexpr int kPrintKeys[6] = {207, 27, 1002, 1003, 1004, 1005};

// The last numbers of each row are button indexes, the previous and the next one, joined into a
// ring: from button 5 the focus goes on to 0. Adding a button means relinking its neighbours and
// both ends.
btn_s print_btns[6] = {
    {B_STD, B_NORMAL, 207, 0, 207, nullptr, print_button, {5, 1, 5, 1, 1, 5}},
    {B_STD, B_NORMAL, 27, 0, 27, nullptr, print_button, {0, 2, 0, 2, 2, 0}},
    {B_STD, B_NORMAL, 1002, 0, 1002, nullptr, print_button, {1, 3, 1, 3, 3, 1}},
    {B_STD, B_NORMAL, 1003, 0, 1003, nullptr, print_button, {2, 4, 2, 4, 4, 2}},
    {B_STD, B_NORMAL, 1004, 0, 1004, nullptr, print_button, {3, 5, 3, 5, 5, 3}},
    {B_STD, B_NORMAL, 1005, 0, 1005, nullptr, print_button, {4, 0, 4, 0, 0, 4}},
};
BtnGrp_s print_group = {6, nullptr, print_btns, 0};

void set_space(int v) {
    if (glob_fnt_ctrl.font != nullptr) glob_fnt_ctrl.font->space_size = static_cast<uint8_t>(v);
}
// Gives 0 without a font, and set_space does nothing then, so saving and restoring still work as a
// pair.
int current_space() {
    return glob_fnt_ctrl.font != nullptr ? glob_fnt_ctrl.font->space_size : 0;
}

void show_ok_cancel(int index, bool highlight) {
    if (index == 0)
        show_pic_at(highlight ? "ok3r.ecl" : "ok3.ecl", 440, 430);
    else
        show_pic_at(highlight ? "cancel2r.ecl" : "cancel2.ecl", 530, 430);
}

void set_marks() {
    for (int i = 0; i < 4; ++i) menu_text[static_cast<size_t>(i)][1] = print_flags[i] ? 'x' : ' ';
}

} // namespace

// Leaves the word space at 8; the loop in print puts the saved one back after each pass.
void Show_Menu_Opt(int item, int on) {
    if (item < 0 || item > 3) return;
    set_space(8);
    const int pitch = font_pitch();
    // The box is drawn before the text, which it would otherwise cover. Colours 14 and 0 swap
    // between box and text to show the focus.
    set_box_pel(297, static_cast<unsigned>(264 + item * pitch), 300, static_cast<unsigned>(pitch),
                on ? 14 : 0);
    if (on) drawlog_label_fill("bar");
    // The item's text inside its own box: the next item's box leaves it whole.
    fnt_disp_str(300, 264 + item * pitch, on ? 0 : 14, menu_text[static_cast<size_t>(item)].c_str(),
                 0);
}

int print_button(Act_t action, btn_s* button) {
    const int index = button_index(kPrintKeys, 6, button);
    if (index < 0) return 1;
    switch (action) {
    case B_DESELECT:
    case B_INIT:
        if (index < 2)
            show_ok_cancel(index, false);
        else
            Show_Menu_Opt(index - 2, 0);
        break;
    case B_TOUCH:
    case B_KBD:
    case B_INITSELECT:
        if (index < 2)
            show_ok_cancel(index, true);
        else
            Show_Menu_Opt(index - 2, 1);
        break;
    case B_CLICK:
    case B_CR:
        if (index < 2)
            show_ok_cancel(index, true);
        else
            Show_Menu_Opt(index - 2, 1);
        if (index == 0) {
            // The printer is taken only now, and appended to: a visit that
            // ends with Cancel leaves it untouched. A run that the printer
            // failed, or that the buyer stopped, stays on the menu.
            report_open();
            all_print();
            // If the open failed, all_print wrote nothing and report_close returns false, so the
            // loop goes on and the user can try again.
            if (report_close()) print_flags[5] = 1;
            set_space(print_flags[4]);
        } else if (index == 1) {
            print_flags[5] = 1;
            set_space(print_flags[4]);
        } else {
            const int i = index - 2;
            print_flags[i] = 1 - print_flags[i];
            // The mark must be renewed before the redraw, because Show_Menu_Opt draws menu_text
            // and does not look at print_flags.
            set_marks();
            Show_Menu_Opt(i, 1);
        }
        break;
    default:
        break;
    }
    return 1;
}

int print(int) {
    // Read before the next line changes it; print_button and the loop both restore from this slot.
    print_flags[4] = current_space();
    set_space(30);
    print_flags[5] = 0;
    delete_tp_list();
    set_screen_keys({207, 195, 27});
    show_pic("helpback.ecl");
    do_node("Help box");
    do_node("Print title");
    do_node("Print text");
    // Each visit starts with only the summary and profile ticked; ticks from an earlier visit are
    // not kept.
    print_flags[0] = 1;
    print_flags[1] = print_flags[2] = print_flags[3] = 0;
    // menu_text outlives the visit, so its marks are brought in line with the flags before the
    // buttons are set up.
    set_marks();
    do_node("Print tp");
    set_tp_on_rects(6, kPrintKeys, 0);
    Buttons(B_INITALL, nullptr, &print_group);
    while (!print_flags[5]) {
        const int r = Buttons(B_PROCESS, GetValid, &print_group);
        // This key leaves as Cancel does, without opening the printer.
        if (r == 195) print_flags[5] = 1;
        set_space(print_flags[4]);
    }
    Buttons(B_TERMALL, nullptr, &print_group);
    lastNode = 15;
    return print_flags[5];
}
