/*
 * Multiplies total by ten and divides by a and b: 50, 4, 5 gives 25.
 */
#include "timecalc.h"

#include <cstdint>

int time_calc(int total, int a, int b) {
    if (total <= 0) return 0;
    int32_t r = static_cast<int32_t>(total) * 10;
    if (a != 0) r /= a < 1 ? 1 : a;
    if (b != 0) r /= b < 1 ? 1 : b;
    return r == 0 ? 1 : static_cast<int>(r);
}
