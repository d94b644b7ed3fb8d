// Bitmap fonts: the .SET file loader, the ten-slot registry, the one
// graphics-text state glob_fnt_ctrl, glyph output with the text escapes, and
// text measurement with centred and right-justified strings.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A loaded font.
struct font_stru {
    uint8_t id_byte = 0xF0;
    char font_name[15] = "UNINIT.SET";
    uint8_t height = 0;
    uint8_t width = 0; // cell width in pixels
    uint8_t bwidth = 0;
    uint8_t baseline = 0;
    int8_t v_gap = 1;
    uint8_t h_gap = 1;
    uint8_t space_size = 5;
    uint8_t proport = 1;
    uint8_t first_char = 0, last_char = 0;
    int num_chars = 0;
    int width_tab_size = 0, offset_table_size = 0, data_size = 0;
    std::vector<uint8_t> width_table;  // 256 entries
    std::vector<uint8_t> offset_table; // 2 * num_chars
    std::vector<uint8_t> data;         // num_chars * height * bwidth
};
using font_ptr = std::unique_ptr<font_stru>;

// One registry slot. The name is kept (copied) after an eject, so that an
// ejected font can be told from one never loaded.
struct fnt_list_stru {
    font_ptr font;
    std::string name;
    bool named = false;
};

struct shad_type {
    int color = 0, x = 0, y = 0;
};
using shad = shad_type;

struct fnt_ctrl_stru {
    font_stru* font = nullptr;
    int handle = 0;
    int cpx = 0, cpy = 0;
    int color = 0;
    int slow_typer = 0;
    int slow_del_time = 0;
    int options = 0;
    int lmarg = 0, rmarg = 0;
    int top_of_screen = 0, bot_of_screen = 0;
    int special_x = 0, special_y = 0;
    int reserved = 0;
    int outl_stat = 0;
    int shad_stat = 0;
    int shadow_count = 0;
    int shadow_color = 0;
    std::array<shad_type, 10> shad_table{};
};

using fnt_handle = int;
using fnt_disp_ch_fn = int (*)(int x, int y, int color, unsigned char ch, int options,
                               void* out_clip);
using fnt_reset_fn = void (*)();

constexpr int kFontSlots = 10;

extern fnt_ctrl_stru glob_fnt_ctrl;
extern std::array<fnt_list_stru, kFontSlots> registered_fonts;
extern int NUM_FONTS;
extern fnt_disp_ch_fn fnt_disp_ch_func;
extern fnt_reset_fn fnt_reset_func;

// Loading and the registry.
font_ptr fnt_load(const char* filename);
font_ptr new_fnt(unsigned char firstchar, int nchars, int bwidth, int height);
int fnt_kill(font_ptr& font);
int register_fnt(const char* filename);
int set_fnt(int newhandle);
int fnt_eject(int handle);
int fnt_defaults(int handle);
void fnt_reset();
void fnt_shadow_init(int x, int y, int color);
int fnt_width(unsigned char ch);
const uint8_t* fnt_data(unsigned char ch);
void fnt_newline();
int dump_font_data(const font_stru* font);

// Glyph output and the text escapes.
struct coord {
    int x = 0, y = 0;
};
using point = coord;
constexpr int kPosEntries = 50;
extern std::array<point, kPosEntries> fnt_pos_table;

int fnt_clip_outch(unsigned char ch, void* out_clip);
int fnt_outch(unsigned char ch);
int fnt_disp_ch(int x, int y, int color, unsigned char ch, int options);
int fnt_clip_disp_str(int x, int y, int color, const char* s, unsigned int options, void* out_clip);
int fnt_disp_str(int x, int y, int color, const char* s, unsigned int options);
int fnt_outstr(const char* s);
int txy(int x, int y, const char* str);
unsigned char remap_850_byte(unsigned char ch);
unsigned char xlat_intl_char(unsigned char ch);
char* translate_850_string(char* s);
// Closes any open escape and forgets the values the escapes replaced, as at
// program start.
void fnt_escape_clear();

// Measurement and placed strings.
const char* fnt_skip_escape(const char* s, unsigned char* ch);
int fnt_str_len(const char* s);
int whitespace(char ch);
int fnt_clip_cnt_disp_str(int l, int r, int y, int color, const char* s, unsigned int opts,
                          void* out_clip);
int fnt_cnt_disp_str(int l, int r, int y, int color, const char* s, unsigned int opts);
int tcy(int y, const char* str);
int fnt_rj_disp_str(int x, int y, int color, const char* str, unsigned int options);
