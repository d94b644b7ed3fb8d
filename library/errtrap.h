// The Ctrl-Break handler that ignores the break, and the printer test.
#pragma once

int c_break();
// 0 when the printer on DOS handle `printer` is ready; 255 when it is not;
// the recorded error word when the test itself raised a critical error.
int printer_not_ready(int printer);
