// The hardware text cursor's shape.
#pragma once

enum cursor_type { DEFAULT_CURSOR = 0x0607, HALF_CURSOR = 0x0407, NO_CURSOR = 0x2000 };

void set_cursor_type(cursor_type cursor_spec);
cursor_type get_cursor_type();
