/*
 * Lays out text word by word: a word that would cross the right margin goes to a new line, and
 * blanks and control characters between words move the position held in Git. txt_disp_para
 * alternates the word writer and the whitespace handler over one buffer; each returns where it
 * stopped, and a null pointer from either ends the loop. txt_outpara starts at the current Git
 * position, so successive strings flow on.
 */
#include "txt_para.h"

#include <cstring>
#include <string>

#include "txt_func.h"

int txt_whitespace(char ch) {
    // These four codes must match the cases of txt_put_whitespace. A code known only here would
    // stop both functions on the same byte, and txt_disp_para would never finish.
    return ch == '\0' || ch == ' ' || ch == '^' || ch == '|' ? 1 : 0;
}

int txt_word_width(const unsigned char* buffer, const unsigned char* eob) {
    int w = 0;
    for (; buffer < eob && !txt_whitespace(static_cast<char>(*buffer)); ++buffer)
        w += txt_width(static_cast<char>(*buffer)) + Git.h_gap;
    return w;
}

const unsigned char* txt_outword(const unsigned char* buffer, const unsigned char* eob) {
    // The whole word is measured before its first character goes out, so this break falls in front
    // of it.
    if (Git.cpx + txt_word_width(buffer, eob) > Git.rmarg) txt_newline();
    for (; buffer < eob; ++buffer) {
        if (txt_whitespace(static_cast<char>(*buffer))) return buffer;
        txt_outch(static_cast<char>(*buffer));
    }
    return nullptr;
}

const unsigned char* txt_put_whitespace(const unsigned char* buffer, const unsigned char* eob) {
    for (; buffer < eob; ++buffer) {
        switch (*buffer) {
        case ' ':
            txt_outch(' ');
            break;
        case '^':
            Git.cpx = Git.lmarg = Git.special_x;
            break;
        case '|':
            txt_newline();
            break;
        case '\0':
            break;
        default:
            return buffer;
        }
    }
    return nullptr;
}

int txt_disp_para(int x, int y, unsigned char attr, const unsigned char* str, int length,
                  unsigned int options) {
    Git.attr = attr;
    Git.options = static_cast<int>(options);
    Git.cpx = x;
    Git.cpy = y;
    if (str == nullptr || length <= 0) return 0;
    const unsigned char* eob = str + length;
    const unsigned char* p = str;
    while (p != nullptr) {
        p = txt_outword(p, eob);
        if (p != nullptr) p = txt_put_whitespace(p, eob);
    }
    return 0;
}

int txt_outpara(const char* str) {
    const int x = Git.cpx;
    const int y = Git.cpy;
    const unsigned char attr = Git.attr;
    std::string line = str ? str : "";
    if (line.empty()) {
        txt_newline();
        return 0;
    }
    // The added blanks keep the next string apart: "Done." gets two, "and" gets one, and a line
    // that already ends in a blank gets none.
    const char last = line.back();
    if (last == '.' || last == ';' || last == '?')
        line += "  ";
    else if (last != ' ')
        line += ' ';
    txt_disp_para(x, y, attr, reinterpret_cast<const unsigned char*>(line.data()),
                  static_cast<int>(line.size()), 0);
    return 0;
}
