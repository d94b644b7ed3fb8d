// The packages screen: the package labels, the contents matrix with one column
// per package and the price, savings and net price of each package.
#pragma once
#include <string>
#include <vector>

#include "button.h"

constexpr int kMaxShownPackages = 6; // one label button and one column each

extern int options_done;
extern int options_top;
extern int options_rows;
extern int options_last;
extern std::vector<std::string> options_lines; // rows of the contents list

int options_button(Act_t action, btn_s* button);
void package_display();
void display_pep_names();
// Packages the screen shows: the model's packages, at most six.
int shown_packages();
// Builds the contents list rows from the package-contents map.
void build_options_lines();
