// Model selection: the model-line and model lists of the model screen.
#pragma once

// Rebuilds the model lists of MODEL_LINE; 1 done, 0 failed (lists empty).
int get_model_text();
void Show_Model_Line(int on);
void Show_Model(int on);
void do_up_model_line();
void do_dn_model_line();
void do_up_models();
void do_dn_models();
void redraw_lower_window();
