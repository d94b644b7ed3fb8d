// The text-mode layout state and its character and string writers.
// Special characters: '|' new line, '^' to special_x (also the new left
// margin), '~' written as character 7.
#pragma once

struct txt_ctrl_stru {
    int cpx;
    int cpy;
    unsigned char attr;
    unsigned char fore_color;
    unsigned char back_color;
    int slow_typer;
    int slow_del_time;
    int options; // value 4: characters only, attributes kept
    int lmarg;
    int rmarg;
    int top_of_screen;
    int bot_of_screen;
    int special_x;
    int special_y;
    int reserved;
    int space_size;
    int h_gap;
    int v_gap;
};

extern txt_ctrl_stru Git;

constexpr int TXT_CHARS_ONLY = 4;

int txt_reset();
int txt_width(char ch);
int txt_str_len(const unsigned char* s);
int txt_disp_ch(int x, int y, unsigned char attr, char ch, int options);
int txt_outch(char ch);
void txt_newline();
int txt_disp_str(int x, int y, unsigned char attr, const unsigned char* s, unsigned int options);
int txt_rj_disp_str(int rx, int y, unsigned char attr, const unsigned char* s,
                    unsigned int options);
int txt_cnt_disp_str(int l, int r, int y, int attr, const unsigned char* s, unsigned int opts);
void txt_page_init(int x, int y, int left, int right);

inline int txt_str_len(const char* s) {
    return txt_str_len(reinterpret_cast<const unsigned char*>(s));
}
