/*
 * Sorts a resource line by its first character: '#' lines are skipped, '.' lines run as commands,
 * and the rest, empty lines included, are output as text in the current alignment.
 */
#include "cmdproc.h"
#include "pc/pc.h"

#include <algorithm>
#include <cstring>

#include "fnt_func.h"
#include "fnt_para.h"
#include "getkey.h"
#include "resfile.h"
#include "token.h"
#include "txt_para.h"
#include "vmode.h"

int alignment = 0;
void* global_clip = nullptr;
std::string convert_str;

int cmd_process(const char* cmdline) {
    if (!cmdline) return 0;
    if (cmdline[0] == '#') return 0;
    if (cmdline[0] == '.') return do_command(cmdline);
    return do_text(cmdline);
}

int do_command(const char* line) {
    std::string keyword;
    const int arg = parse_command(line, keyword);
    resolve_token(keyword.c_str(), arg);
    return 0;
}

int do_text(const char* comment) {
    // s points into this shared copy, cut to kResLineMax characters, so it holds only until
    // convert_str next changes.
    convert_str.assign(comment, std::min(std::strlen(comment), static_cast<size_t>(kResLineMax)));
    const char* s = convert_str.c_str();
    // In mode 0 alignment is not consulted, so even an unknown value does no harm there.
    if (vmode_ask() == 0) {
        txt_outpara(s);
        return 0;
    }
    fnt_ctrl_stru& g = glob_fnt_ctrl;
    switch (alignment) {
    case 0:
        fnt_outpara(s);
        break;
    case 1:
        fnt_rj_disp_str(g.rmarg, g.cpy, g.color, s, 0);
        fnt_newline();
        break;
    case 2:
        fnt_cnt_disp_str(g.lmarg, g.rmarg, g.cpy, g.color, s, 0);
        fnt_newline();
        break;
    case 3:
        fnt_clip_outpara(s, global_clip);
        break;
    case 4:
        fnt_clip_cnt_disp_str(g.lmarg, g.rmarg, g.cpy, g.color, s, 0, global_clip);
        fnt_newline();
        break;
    default:
        pc::con_printf("Error in function do_text in cmdproc\n");
        // Waits for a key so that the message can be read before the program ends.
        get_key();
        pc::exit(1);
    }
    return 0;
}
