// The comparison of leasing and buying, opened from the overview.
#pragma once
#include "button.h"

int compare(int previous);
int compare_button(Act_t action, btn_s* button);
