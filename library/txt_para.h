// Words and paragraphs of the text-mode layout engine. Positions run from
// `buffer` up to the end-of-buffer pointer `eob`.
#pragma once

int txt_whitespace(char ch);
int txt_word_width(const unsigned char* buffer, const unsigned char* eob);
const unsigned char* txt_outword(const unsigned char* buffer, const unsigned char* eob);
const unsigned char* txt_put_whitespace(const unsigned char* buffer, const unsigned char* eob);
int txt_disp_para(int x, int y, unsigned char attr, const unsigned char* str, int length,
                  unsigned int options);
// One line of resource text, run on as part of the running paragraph; an empty
// line ends the paragraph.
int txt_outpara(const char* str);
