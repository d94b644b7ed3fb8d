// The library's millisecond delay, timed on the machine clock.
#pragma once

// Waits ms milliseconds; returns delay_loops_per_ms. The first call
// calibrates, and the time the calibration took counts toward the wait.
unsigned delay(unsigned ms);
void delay_cal();
unsigned delay_loops_per_ms_value();
// Forget the calibration, as at program start.
void delay_cal_reset();
