// Rectangle and mouse utilities of the picture program.
#pragma once

struct rect13 {
    int x, y, width, height;
};

int point_in_rect(const rect13* r, int x, int y);
void fill_rect_pel(const rect13* r, int colour);
void xor_rect_pel(const rect13* r, int colour);
void wait_mouse_release();
void mouse_position_display();
int context_ega();
int text_screen_test();
