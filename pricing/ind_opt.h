// The individual options screen: the optional items of the package shown,
// each with its check box and price word; checks go through the option rules
// of the database interface, OK commits the package and the options total.
#pragma once
#include <string>
#include <vector>

#include "button.h"

extern int ind_done;
extern int ind_top;
extern int ind_rows;
extern int ind_current;
extern int ind_last_shown;
extern int ind_items;
extern int ind_line_count;
extern int ind_list_focus;
extern std::vector<int> lengths; // lines of each item
extern std::vector<int> begins;  // index of each item's first line in `wrapped`

int ind_opt_button(Act_t action, btn_s* button);
int Get_Ind_Options_DB();
void DispInfo_Ind(const char* clip, const char* node, const std::vector<std::string>& lines,
                  int top, int rows, int last, int x, int y);
void Show_Ind_Opt(int item, int on);
void do_up_ind_line();
void do_dn_ind_line();
void check_option(int item);

// The price word of an item: "n/a", "n/c", "inc" for the price sentinels,
// else the whole-dollar amount with thousands commas.
std::string ind_price_word(double price);
// The saved lines of the last OK and the key they belong to (for tests).
bool ind_saved_for(int model_line, int model, int package);
const std::vector<std::string>& ind_saved_lines();
