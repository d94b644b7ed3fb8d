// Waits paced by the display's retraces (input status port 3DAh).
#pragma once

void WAIT_FOR_VTRACE();
void WAIT_FOR_VTRACE_END();
void WAIT_FOR_SCANLINE(unsigned scanline);
void DO_TXT_DELAY(int count);
void DO_DELAY(unsigned count);
// The wait for the start of a horizontal blank that snow-free writes use.
void wait_hblank();
