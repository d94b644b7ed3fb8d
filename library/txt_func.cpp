/*
 * Lays out text-mode strings using the shared state Git. The string writers store the start
 * position, attribute and options there and send each character to txt_outch, which handles new
 * lines and margin jumps itself, passes the rest to txt_disp_ch and then moves the pen. The pen
 * stays behind the last character, so later output can continue there.
 */
#include "txt_func.h"

#include "delay.h"
#include "getkey.h"
#include "textout.h"

txt_ctrl_stru Git{};

namespace {

void out_string(const unsigned char* s) {
    if (s == nullptr) return;
    for (; *s; ++s) txt_outch(static_cast<char>(*s));
}

} // namespace

// Leaves top_of_screen, bot_of_screen and reserved as they were.
int txt_reset() {
    Git.cpx = 0;
    Git.cpy = 0;
    Git.attr = 0;
    Git.fore_color = 15;
    Git.back_color = 4;
    Git.slow_typer = 1;
    Git.slow_del_time = 10;
    Git.options = 0;
    Git.lmarg = 10;
    Git.rmarg = 70;
    Git.special_x = 0;
    Git.special_y = 0;
    Git.space_size = 1;
    Git.h_gap = 0;
    Git.v_gap = 0;
    return 0;
}

int txt_width(char ch) {
    switch (ch) {
    case '|':
    case '^':
    case '~':
        return 0;
    case ' ':
        return Git.space_size;
    default:
        return 1;
    }
}

int txt_str_len(const unsigned char* s) {
    int n = 0;
    if (s == nullptr) return 0;
    // The gap is added after the last character too: "AB" with h_gap 1 counts 4.
    for (; *s; ++s) n += txt_width(static_cast<char>(*s)) + Git.h_gap;
    return n;
}

int txt_disp_ch(int x, int y, unsigned char attr, char ch, int options) {
    if (ch == '|') {
        // The new line moves the pen in Git; the x and y passed in play no part.
        txt_newline();
        return 0;
    }
    if (ch == '^') return 0;
    if (ch == '~') ch = 7;
    if (options & TXT_CHARS_ONLY)
        text_chars_only(static_cast<unsigned char>(ch), y, x, 1);
    else
        text_chars(static_cast<unsigned char>(ch), attr, y, x, 1);
    // The character is already on screen, so a waiting key only drops the delay and the rest
    // appears at full speed.
    if (Git.slow_typer == 1 && !chk_key() && DELAY_SCALE_FACTOR != 0) jdelay(Git.slow_del_time);
    return 0;
}

int txt_outch(char ch) {
    if (ch == '|') {
        txt_newline();
    } else if (ch == '^') {
        Git.cpx = Git.lmarg = Git.special_x;
    } else {
        txt_disp_ch(Git.cpx, Git.cpy, Git.attr, ch, Git.options);
        Git.cpx += 1 + Git.h_gap;
    }
    return 0;
}

void txt_newline() {
    Git.cpx = Git.lmarg;
    // With v_gap 1 the pen moves down two rows.
    Git.cpy += 1 + Git.v_gap;
}

int txt_disp_str(int x, int y, unsigned char attr, const unsigned char* s, unsigned int options) {
    Git.cpx = x;
    Git.cpy = y;
    Git.attr = attr;
    Git.options = static_cast<int>(options);
    no_key();
    out_string(s);
    no_key();
    return 0;
}

int txt_rj_disp_str(int rx, int y, unsigned char attr, const unsigned char* s,
                    unsigned int options) {
    // rx is the column just after the text: rx 70 and length 5 start at column 65.
    return txt_disp_str(rx - txt_str_len(s), y, attr, s, options);
}

int txt_cnt_disp_str(int l, int r, int y, int attr, const unsigned char* s, unsigned int opts) {
    const int centre = l + (r - l) / 2;
    // For margins 10 and 70, "HELLO" with no gap starts at 40 - 2 = 38. Only the start is centred;
    // text after a '|' begins at lmarg.
    const int start = centre - txt_str_len(s) / 2;
    Git.cpx = start;
    Git.cpy = y;
    Git.attr = static_cast<unsigned char>(attr);
    Git.options = static_cast<int>(opts);
    out_string(s);
    return start;
}

void txt_page_init(int x, int y, int left, int right) {
    Git.cpx = x;
    Git.cpy = y;
    Git.lmarg = left;
    Git.rmarg = right;
}
