// The 16-colour palette: conversions between palettes, clips and the
// adapter (VGA DAC or EGA palette registers), blocking and stepwise morphs,
// and colour cycling by permutation.
#pragma once

#include <cstdint>
#include <span>

#include "ecp_func.h"

struct rgb_node {
    int r, g, b;
};
struct pal_list {
    rgb_node color[16];
};
struct col_cyc_stru {
    int start_reg, reg_count, direction;
};
using ccs = col_cyc_stru;

extern int FADES_ALLOWED;
extern uint8_t* glob_pal;
extern pal_list* _SRC;
extern pal_list* _DST;

int rgb_to_ega(int r, int g, int b, int scaler);
void ega_to_rgb(int egaval, unsigned char* r, unsigned char* g, unsigned char* b, int scaler);
void pal_copy(const pal_list* src, pal_list* dst);
void pal_set_color(pal_list* pal, int cnum, unsigned char r, unsigned char g, unsigned char b);
void pal_from_clip(const ecp_head_type* clip, pal_list* pal);
void pal_to_clip(ecp_head_type* clip, const pal_list* pal);
void pal_init(pal_list* p, int init_val);
int dac_reg_of(int col);
void glob_set(int col, int r, int g, int b);
// The block is the buffer passed; calls are cut to what it holds.
void block_set(unsigned start, unsigned count, std::span<uint8_t> buf);
void block_get(unsigned start, unsigned count, std::span<uint8_t> buf);
// The static block that glob_pal points at.
std::span<uint8_t> glob_pal_block();
void do_pal(const pal_list* p);
void pal_from_screen(pal_list* p);
void color_get(int col, int* r, int* g, int* b);
void color_set(int col, int r, int g, int b);
void make_far_pal();
void kill_far_pal();
void pal_morph(pal_list* from, pal_list* to, int steps);
void pm_init(pal_list* from, pal_list* to, int steps);
void pm_phase();
int fade_to_clip(ecp_head_type* clip);
void do_pal_cyc(const pal_list* pal, const int* array);
void color_cycle(int* array, const col_cyc_stru* cyc, int count);
void permute(int* array, int start, int count, int direction);
void array_dump(const int* array, int count);
