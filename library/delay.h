// The key-skippable delay and the wall-clock delay.
#pragma once

#include "delayfix.h"
#include "getkey.h"

// Waits ms milliseconds; a waiting key (consumed) ends it at once, and in
// single-step mode it waits for a key instead. 0 or less returns at once.
void jdelay(int ms);
// Waits ms milliseconds (at most 59999) by the DOS time of day; a key ends it.
// The picture program's build has no such delay: there the call does nothing.
void keydelay(unsigned ms);
// The DOS time of day within the minute: seconds * 100 + hundredths.
long dos_sec_hundredths();
