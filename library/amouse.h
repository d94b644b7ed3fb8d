// The mouse state as one structure: position and the buttons held down.
#pragma once

struct mouse_struct {
    int x;
    int y;
    int left_button;   // 1 while down
    int center_button; // always 0
    int right_button;  // 2 while down
    int any_button;    // 1 when any button field is non-zero
};
using amouse = mouse_struct;

int get_mouse_status(mouse_struct* m);
int mouse_in_box(int x1, int y1, int x2, int y2, mouse_struct* m);
int mouse_active(mouse_struct* curr, mouse_struct* old);
void get_key_or_click();
