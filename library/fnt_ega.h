// The 16-colour glyph renderer with shadows, outline and slow typing, and the
// 16-colour defaults of the graphics-text state.
#pragma once

int fnt_ega_disp_ch(int x, int y, int color, unsigned char ch, int options, void* out_clip);
void fnt_ega_reset();
