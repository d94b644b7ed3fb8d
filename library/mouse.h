// The mouse driver (INT 33h): presence, the pointer's show/hide count,
// position in the coordinates of the current library video mode, and range.
#pragma once

extern int Mouse_Installed; // 1 after a successful pd_init
extern int MOUSE_ON;        // set by a successful pd_init
extern int MOUSE_OK;        // declared only
extern int Mouse_Counter;   // shows minus hides since the reset; -1 hidden

// Button state word bits.
enum : int { PD_LEFT = 1, PD_RIGHT = 2, PD_MIDDLE = 4 };

void mouse(int* m1, int* m2, int* m3, int* m4);
int pd_init();
void pd_show();
void pd_hide();
int get_mouse_counter();
int is_pd_installed();
int mouse_in_use();
int pd_read(int* x, int* y);
int pd_pos(int x, int y);
void get_point(int* x, int* y);
void pd_pause();
int pd_press_info(int button, int* pressed, int* xpos, int* ypos);
int pd_release_info(int button, int* pressed, int* xpos, int* ypos);
int mouse_check();
// A press that has acted (the field editor took a touch point or a field
// while the button was down): no wait takes that press again, on this screen
// or the next, until every button is up.
void pd_take_press();
// Whether the button word `b` belongs to a press that has already acted; a
// word with no button down ends that press.
int pd_press_taken(int b);
void reset_mouse_bounds();
void set_mouse_bounds(int x, int y, int wid, int height);
int mouse_dump_coords();
void mouse_test();
