/*
 * Lays out words and paragraphs at the pen position in glob_fnt_ctrl, which page_init sets along
 * with the margins. A paragraph is taken as alternating words and gaps: fnt_clip_outword draws a
 * word, fnt_put_whitespace steps over the gap, and each hands back the place where the other goes
 * on, or null at the end of the text. The pen stays where the last output left it, so paragraphs
 * written through fnt_clip_outpara run on from one another.
 */
#include "fnt_para.h"

#include <cstring>
#include <string>

#include "drawlog.h"
#include "fnt_func.h"

namespace {

// End of the word at `buffer`: the first white-space byte, or `eob`.
const char* word_end(const char* buffer, const char* eob) {
    const char* p = buffer;
    while (p < eob && !whitespace(*p)) ++p;
    return p;
}

} // namespace

int fnt_word_width(const char* buffer, const char* eob) {
    // Measured on a copy: the caller's text is never written.
    const std::string word(buffer, word_end(buffer, eob));
    return fnt_str_len(word.c_str());
}

// The result counts bytes up to the first white space: "to be" gives 2.
int fnt_str_width(const char* buffer, const char* eob) {
    return static_cast<int>(word_end(buffer, eob) - buffer);
}

void page_init(int x, int y, int left, int right) {
    glob_fnt_ctrl.cpx = x;
    glob_fnt_ctrl.cpy = y;
    glob_fnt_ctrl.lmarg = left;
    glob_fnt_ctrl.rmarg = right;
}

// Only a blank moves the pen, and only when a font is set; other white space is skipped without
// any width or line break.
const char* fnt_put_whitespace(const char* buffer, const char* eob) {
    while (buffer < eob && whitespace(*buffer)) {
        if (*buffer == ' ' && glob_fnt_ctrl.font)
            glob_fnt_ctrl.cpx += glob_fnt_ctrl.font->space_size;
        ++buffer;
    }
    return buffer < eob ? buffer : nullptr;
}

const char* fnt_clip_outword(const char* buffer, const char* eob, void* out_clip) {
    const int w = fnt_word_width(buffer, eob);
    fnt_ctrl_stru& g = glob_fnt_ctrl;
    // A word that starts at the left margin is not wrapped, as a new line would give it no more
    // room. With margins 0 and 100, a word 30 wide at 80 wraps, while one 120 wide at 0 is drawn
    // there.
    if (g.cpx != g.lmarg && g.cpx + w > g.rmarg) fnt_newline();
    for (const char* p = buffer; p < eob; ++p) {
        if (whitespace(*p)) return p;
        fnt_clip_outch(static_cast<unsigned char>(*p), out_clip);
    }
    return nullptr;
}

const char* fnt_outword(const char* buffer, const char* eob) {
    return fnt_clip_outword(buffer, eob, nullptr);
}

int fnt_clip_disp_para(int x, int y, int color, const char* str, int length, unsigned int options,
                       void* out_clip) {
    if (options == 0xDEAD) return -1;
    glob_fnt_ctrl.color = color;
    glob_fnt_ctrl.cpx = x;
    glob_fnt_ctrl.cpy = y;
    if (drawlog_on) drawlog_text_start();
    if (!str || length <= 0) return 0;
    const char* eob = str + length;
    const char* p = str;
    while (p) {
        p = fnt_clip_outword(p, eob, out_clip);
        if (p) p = fnt_put_whitespace(p, eob);
    }
    return 0;
}

int fnt_disp_para(int x, int y, int color, const char* str, int length, unsigned int options) {
    return fnt_clip_disp_para(x, y, color, str, length, options, nullptr);
}

int fnt_clip_outpara(const char* str, void* out_clip) {
    if (!str || !*str) {
        fnt_newline();
        return 0;
    }
    std::string copy(str);
    const char last = copy.back();
    // The added blanks keep the next paragraph apart: "End." gets two, "and" gets one.
    if (last == '.' || last == ';' || last == '?')
        copy += "  ";
    else if (last != ' ')
        copy += ' ';
    const fnt_ctrl_stru& g = glob_fnt_ctrl;
    fnt_clip_disp_para(g.cpx, g.cpy, g.color, copy.c_str(), static_cast<int>(copy.size()), 0,
                       out_clip);
    return 0;
}

int fnt_outpara(const char* str) {
    return fnt_clip_outpara(str, nullptr);
}

int fnt_write_to_clip_outpara(const char* str, void* out_clip) {
    const int saved = glob_fnt_ctrl.slow_typer;
    glob_fnt_ctrl.slow_typer = 0;
    fnt_clip_outpara(str, out_clip);
    glob_fnt_ctrl.slow_typer = saved;
    return 0;
}
