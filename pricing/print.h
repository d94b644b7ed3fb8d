// The print menu and the printed pricing report: the section driver, the
// summary worded by the resource node "PrintPromts", and the profile,
// specifications, features and options sections.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "button.h"

// [0] summary and profile, [1] specifications, [2] features, [3] options;
// [4] the font's space_size at entry; [5] the done flag.
extern int print_flags[6];
extern int print_line_count; // counted report lines on the current page

int print_button(Act_t action, btn_s* button);
void Show_Menu_Opt(int item, int on);
void all_print();
void summary_print();
void profile_print();
void specs_print();
void features_print();
void options_print();
void do_Text_print(const char* text);
void do_label_print(const char* label);
void put_together_print();
void print_checked_opt();
void ind_options_print();

// The report's target: opened (for appending) by the print menu's OK and closed
// once the chosen sections are written. Sections write nothing while it is
// closed, nor after a write failed or the buyer stopped the printer at the
// critical-error box. report_close is true when the whole run was printed.
bool report_open();
bool report_close();

namespace report {

// A value for one conversion of a data-file format line.
using arg = std::variant<std::string_view, double, int>;

// Formats `fmt` with `args` when its conversions are exactly the ones the
// values need, in order (%s for a text, a floating conversion for a double,
// %d or %i for an int; flags, a width and a precision of up to three digits
// each, "%%" anywhere); any other line is given back literally.
std::string checked_format(std::string_view fmt, const std::vector<arg>& args);

// Character wrap between columns left and right: words run through their
// ending white space (and, with `slash`, through a '/'); lines after the first
// begin with `prefix`. At most `max_lines` lines; the rest is dropped.
std::vector<std::string> char_wrap(std::string_view text, int left, int right,
                                   std::string_view prefix, bool slash = false,
                                   std::size_t max_lines = static_cast<std::size_t>(-1));

// A label with its colon padded (or cut) to the 24 characters of the label column.
std::string label_column(std::string_view label);

// "%-<width>.0f" of a money amount with thousands commas (insert_commas limit 40).
std::string money_text(double value, int width);

// The column where the text after a summary line's dot leader (a run of three
// or more dots and a blank) begins, or npos when the line has no leader.
std::size_t leader_column(std::string_view line);

// `line` with its dot leader lengthened or shortened (down to three dots) so
// that the text after it begins at `column`; a line without a leader, or an
// npos column, is given back as it is.
std::string align_leader(std::string line, std::size_t column);

} // namespace report
