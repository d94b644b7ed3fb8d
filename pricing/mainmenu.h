// The main menu with the chosen vehicle and its price summary.
#pragma once

void mainmenu_setup();
void first_picture();
// Draws the brand logo of a model-line name by its first letter (none for
// an unknown letter).
void draw_logo(const char* name);
// Draws a model-line name split at its first blank: the make at (178, 35)
// in colour 15, the rest at (178, 55) in colour 11.
void draw_car_name(const char* name);
// Shows the car picture at (344, 13), at most 278 columns wide.
void show_car_clip(const char* name);
