// Resource commands: the keyword table, the command parser and the actions in
// graphics and text mode.
#pragma once

#include <span>
#include <string>

struct box;

struct token {
    const char* token_str;
    int token_id;
    bool pricing_only; // missing from the picture program's table
};
using tok_node = token;

// Keyword ids.
enum : int {
    TOK_LM = 0,
    TOK_RM,
    TOK_XPOS,
    TOK_YPOS,
    TOK_DEL,
    TOK_COLOR,
    TOK_SL,
    TOK_DX,
    TOK_DY,
    TOK_DLM,
    TOK_DRM,
    TOK_FONT,
    TOK_OUTLINE,
    TOK_OUT_COL,
    TOK_SHADOW,
    TOK_SH_COL,
    TOK_ALIGN,
    TOK_RESET,
    TOK_YFPOS,
    TOK_WKEY,
    TOK_VGAP,
    TOK_HGAP,
    TOK_SPACE,
    TOK_BOXX,
    TOK_BOXY,
    TOK_BOXW,
    TOK_BOXH,
    TOK_BOXCLR1,
    TOK_BOXCLR2,
    TOK_BOXCLR3,
    TOK_BOXCLR4,
    TOK_CBOX,
    TOK_MAX_ANSWERS,
    TOK_CORR_ANSWER,
    TOK_SAVEBOX,
    TOK_RESTOREBOX,
    TOK_KILLBOX,
    TOK_BOX_BEVEL_THICK,
    TOK_BOX_SHADOW_THICK,
};

using copy_box_fn = int (*)(int);

extern const std::span<const token> Token_List;
extern int MAX_ANSWERS;
extern int CORRECT_ANSWER;
extern box* copy_box_ptr;
extern copy_box_fn copy_box_func, copy_box_save, copy_box_restore, copy_box_kill;

// The keyword's entry in the running build's table, or nullptr.
const token* find_token(const char* keyword);
int parse_command(const char* command, std::string& outbuffer);
int resolve_token(const char* cmd, int arg);
int exec_command_graphicsmode(int command, int arg);
int exec_command_textmode(int command, int arg);
void font_init(int font);
void toggle_fnt_slowtyper(int swap);
void toggle_outlstat(int swap);
void toggle_shstat(int swap);
void toggle_txt_slowtyper(int which);
char* shift_upper(char* s);
