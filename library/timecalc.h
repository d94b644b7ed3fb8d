// Spreads a total time (hundredths of a second) over the steps of a transition.
#pragma once

int time_calc(int total, int a, int b);
