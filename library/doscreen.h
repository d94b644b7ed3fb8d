// Stand-in for a screen not written yet: cursor home, "Now in stub: NAME",
// result 0. The picture program's build has none: there it does nothing.
#pragma once

int do_screen(const char* name);
