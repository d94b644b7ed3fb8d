// Words and paragraphs of graphics text: lines break at word boundaries
// between the margins of glob_fnt_ctrl.
#pragma once

int fnt_word_width(const char* buffer, const char* eob);
int fnt_str_width(const char* buffer, const char* eob);
void page_init(int x, int y, int left, int right);
const char* fnt_put_whitespace(const char* buffer, const char* eob);
const char* fnt_clip_outword(const char* buffer, const char* eob, void* out_clip);
const char* fnt_outword(const char* buffer, const char* eob);
int fnt_clip_disp_para(int x, int y, int color, const char* str, int length, unsigned int options,
                       void* out_clip);
int fnt_disp_para(int x, int y, int color, const char* str, int length, unsigned int options);
int fnt_clip_outpara(const char* str, void* out_clip);
int fnt_outpara(const char* str);
int fnt_write_to_clip_outpara(const char* str, void* out_clip);
