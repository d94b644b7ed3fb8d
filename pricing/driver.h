// The screen driver: the program's screens by state and the transitions
// between them.
#pragma once
#include "statmach.h"

constexpr int kDriverStates = 14;
constexpr int kDriverChoices = 12;

// Screen functions; each takes the previous result and returns its own.
int mainmenu(int previous);
int model(int previous);
int profile(int previous);
int specs(int previous);
int features(int previous);
int animatio(int previous);
int options(int previous);
int ind_opt(int previous);
int lease_bu(int previous);
int detail(int previous);
int overview(int previous);
int compare(int previous); // reached from the overview screen only
int help(int previous);
int print(int previous);

// The saved individual-options lines stop being valid (packages reloaded).
void ind_opt_invalidate_saved();

// Runs the state machine from `start`; a start outside 1..13 ends at once with -1.
int run_driver(int start);
