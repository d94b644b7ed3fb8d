// Stand-in for a screen not written yet.
#pragma once

int do_screen(const char* name);
