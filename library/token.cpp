/*
 * Runs text commands that set up the screen. parse_command splits a line into an upper-cased
 * keyword and a number; resolve_token finds the keyword and hands its id to the graphics or text
 * executor, depending on the video mode. Both executors try exec_common first, which works on
 * glob_fnt_ctrl or Git through a Pen of references. A keyword that begins with '(' runs another
 * node instead. Unknown keywords, and commands the current mode does not have, end the program
 * with code 255.
 */
#include "token.h"
#include "pc/pc.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "cmdproc.h"
#include "delay.h"
#include "egabox.h"
#include "fnt_func.h"
#include "getkey.h"
#include "resfile.h"
#include "txt_func.h"
#include "variant.h"
#include "vmode.h"

// The commands for this value and CORRECT_ANSWER exist in text mode only; in graphics mode they
// end in exec_error.
int MAX_ANSWERS = 4;
int CORRECT_ANSWER = 0;
// The box that the BOX field commands change. While it is null, those commands do nothing.
box* copy_box_ptr = nullptr;
// This hook and the three below may stay null; call_hook then skips the command without an error.
copy_box_fn copy_box_func = nullptr;
copy_box_fn copy_box_save = nullptr;
copy_box_fn copy_box_restore = nullptr;
copy_box_fn copy_box_kill = nullptr;

namespace {

// In lookup order; synonyms share an id.
constexpr std::array<token, 44> kTokens = {{
    {"LM", TOK_LM, false},
    {"LEFT", TOK_LM, false},
    {"RM", TOK_RM, false},
    {"RIGHT", TOK_RM, false},
    {"XPOS", TOK_XPOS, false},
    {"XP", TOK_XPOS, false},
    {"YPOS", TOK_YPOS, false},
    {"YFPOS", TOK_YFPOS, false},
    {"YP", TOK_YPOS, false},
    {"DEL", TOK_DEL, false},
    {"COLOR", TOK_COLOR, false},
    {"SL", TOK_SL, false},
    {"RESET", TOK_RESET, false},
    {"DX", TOK_DX, false},
    {"DY", TOK_DY, false},
    {"DLM", TOK_DLM, false},
    {"DRM", TOK_DRM, false},
    {"FO", TOK_FONT, false},
    {"FONT", TOK_FONT, false},
    {"OUTLINE", TOK_OUTLINE, false},
    {"OUT_COL", TOK_OUT_COL, false},
    {"SHADOW", TOK_SHADOW, false},
    {"SH_COL", TOK_SH_COL, false},
    {"ALIGN", TOK_ALIGN, false},
    {"WKEY", TOK_WKEY, false},
    {"HGAP", TOK_HGAP, false},
    {"VGAP", TOK_VGAP, false},
    {"SPACE", TOK_SPACE, false},
    {"BOXX", TOK_BOXX, false},
    {"BOXY", TOK_BOXY, false},
    {"BOXW", TOK_BOXW, false},
    {"BOXH", TOK_BOXH, false},
    {"BOXCLR1", TOK_BOXCLR1, false},
    {"BOXCLR2", TOK_BOXCLR2, false},
    {"BOXCLR3", TOK_BOXCLR3, false},
    {"BOXCLR4", TOK_BOXCLR4, true},
    {"CBOX", TOK_CBOX, false},
    {"MAX_ANSWERS", TOK_MAX_ANSWERS, false},
    {"SAVEBOX", TOK_SAVEBOX, false},
    {"RESTOREBOX", TOK_RESTOREBOX, false},
    {"KILLBOX", TOK_KILLBOX, false},
    {"CORR_ANSWER", TOK_CORR_ANSWER, false},
    {"BOX_BEVEL_THICK", TOK_BOX_BEVEL_THICK, true},
    {"BOX_SHADOW_THICK", TOK_BOX_SHADOW_THICK, true},
}};

// parse_command cuts a longer keyword to this length but still steps over the whole word before it
// reads the number.
constexpr size_t kKeywordMax = 79;

bool is_space(char c) {
    return c == ' ' || c == '\t';
}

// Waits for a key so that the message can be read before the program ends. The number shown is the
// token id.
[[noreturn]] void exec_error(int command) {
    pc::con_printf("Error in Function EXEC_COMMAND (%d)\n", command);
    get_key();
    pc::exit(255);
}

void run_nested(const char* cmd) {
    // Drops the '(' and whatever follows from the ')' on, so "(INTRO)" runs node INTRO. Without a
    // ')' the whole rest is the name.
    std::string name(cmd + 1);
    if (const size_t close = name.find(')'); close != std::string::npos) name.resize(close);
    // Saved and put back around the nested node, so that the calling node can go on from where it
    // was.
    const unsigned int pos = node_get_pos();
    do_node(name.c_str());
    node_set_pos(pos);
}

void set_box_field(int command, int arg) {
    if (!copy_box_ptr) return;
    box& b = *copy_box_ptr;
    switch (command) {
    case TOK_BOXX:
        b.x = arg;
        break;
    case TOK_BOXY:
        b.y = arg;
        break;
    case TOK_BOXW:
        b.w = arg;
        break;
    case TOK_BOXH:
        b.h = arg;
        break;
    case TOK_BOXCLR1:
        b.clr1 = arg;
        break;
    case TOK_BOXCLR2:
        b.clr2 = arg;
        break;
    case TOK_BOXCLR3:
        b.clr3 = arg;
        break;
    default:
        break;
    }
}

void call_hook(copy_box_fn hook, int arg) {
    if (hook) hook(arg);
}

} // namespace

// Shows the whole table, including the pricing_only entries that find_token may pass over.
const std::span<const token> Token_List{kTokens};

const token* find_token(const char* keyword) {
    for (const token& t : kTokens) {
        // In the picture program BOXCLR4, BOX_BEVEL_THICK and BOX_SHADOW_THICK therefore count as
        // unknown, and resolve_token ends the program on them.
        if (t.pricing_only && lib_is_picture()) continue;
        // The comparison is exact, so the keyword must already be upper case, as parse_command
        // leaves it.
        if (std::strcmp(t.token_str, keyword) == 0) return &t;
    }
    return nullptr;
}

// Changes the string in place and returns the same pointer; null is passed through.
char* shift_upper(char* s) {
    for (char* p = s; p && *p; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return s;
}

int parse_command(const char* command, std::string& outbuffer) {
    const char* p = command;
    // One leading dot is optional, and blanks may follow it: ".  xpos 12" gives "XPOS" and returns
    // 12.
    if (*p == '.') ++p;
    while (is_space(*p)) ++p;
    const char* start = p;
    while (*p && !is_space(*p)) ++p;
    outbuffer.assign(start, std::min(static_cast<size_t>(p - start), kKeywordMax));
    for (char& c : outbuffer) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    while (is_space(*p)) ++p;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would spoil the test
    // below.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    // A missing number gives 0, which the caller can't tell from a written 0.
    if (end == p) return 0;
    // Where long is wider than int, a value can fit long and still not int, so both limits are
    // tested. 99999999999 gives INT_MAX.
    if (errno == ERANGE || v > INT_MAX || v < INT_MIN) return v < 0 ? INT_MIN : INT_MAX;
    return static_cast<int>(v);
}

int resolve_token(const char* cmd, int arg) {
    // Tested before the table lookup, because a node name is not a keyword. The number is ignored
    // here.
    if (cmd[0] == '(') {
        run_nested(cmd);
        return 0;
    }
    const token* t = find_token(cmd);
    if (!t) {
        pc::con_printf("Command %s NOT FOUND\n", cmd);
        // The lines below use t without another test, so they rely on this call not returning.
        pc::exit(255);
    }
    // Asked anew for each command, so a mode change between two commands decides how the second
    // one runs.
    if (vmode_ask() == 0)
        exec_command_textmode(t->token_id, arg);
    else
        exec_command_graphicsmode(t->token_id, arg);
    return 0;
}

void font_init(int font) {
    set_fnt(font);
    fnt_reset();
    // Set after set_fnt and fnt_reset, so the gaps go into the font that is current by then. They
    // belong to the font, not to the control state, and are skipped if there is none.
    if (font_stru* f = glob_fnt_ctrl.font) {
        f->v_gap = 0;
        f->h_gap = 2;
        f->space_size = 6;
    }
}

// Here and in the three toggles below only the value 1 switches on; 0, 2 or a negative number
// switches off.
void toggle_fnt_slowtyper(int swap) {
    glob_fnt_ctrl.slow_typer = swap == 1 ? 1 : 0;
}
void toggle_outlstat(int swap) {
    glob_fnt_ctrl.outl_stat = swap == 1 ? 1 : 0;
}
void toggle_shstat(int swap) {
    glob_fnt_ctrl.shad_stat = swap == 1 ? 1 : 0;
}
void toggle_txt_slowtyper(int which) {
    Git.slow_typer = which == 1 ? 1 : 0;
}

namespace {

// Pen and margins that a command moves: the graphics text state's or the text
// screen's.
struct Pen {
    // References, so that an assignment in exec_common changes the caller's own state at once.
    int& lmarg;
    int& rmarg;
    int& cpx;
    int& cpy;
};

// The commands that act the same in both modes; false for any other.
bool exec_common(int command, int arg, const Pen& p) {
    switch (command) {
    case TOK_LM:
        p.lmarg = arg;
        break;
    case TOK_RM:
        p.rmarg = arg;
        break;
    case TOK_XPOS:
        p.cpx = arg;
        break;
    case TOK_YPOS:
        p.cpy = arg;
        break;
    case TOK_DX:
        p.cpx += arg;
        break;
    case TOK_DY:
        p.cpy += arg;
        break;
    case TOK_DEL:
        jdelay(arg);
        break;
    case TOK_ALIGN:
        alignment = arg;
        break;
    case TOK_WKEY:
        wait_key(arg, 32);
        break;
    case TOK_BOX_BEVEL_THICK:
        set_box_bevel_thickness(arg);
        break;
    case TOK_BOX_SHADOW_THICK:
        set_box_shadow_thickness(arg);
        break;
    default:
        // Not an error yet: the executor goes on to its own commands.
        return false;
    }
    return true;
}

// Font and colour commands of graphics mode; false for any other.
bool exec_font_command(int command, int arg) {
    fnt_ctrl_stru& g = glob_fnt_ctrl;
    font_stru* f = g.font;
    switch (command) {
    case TOK_COLOR:
        g.color = arg;
        break;
    case TOK_SL:
        toggle_fnt_slowtyper(arg);
        break;
    case TOK_FONT:
        font_init(arg);
        g.slow_del_time = 20;
        break;
    case TOK_OUTLINE:
        toggle_outlstat(arg);
        break;
    case TOK_OUT_COL:
        g.shad_table[0].color = arg;
        break;
    case TOK_SHADOW:
        toggle_shstat(arg);
        break;
    case TOK_SH_COL:
        g.shadow_color = arg;
        break;
    case TOK_RESET:
        fnt_reset();
        // Set after the reset, so 20 holds whatever delay fnt_reset leaves.
        g.slow_del_time = 20;
        break;
    case TOK_VGAP:
        // The vertical gap is signed and may pull lines together. The two sizes below are unsigned
        // bytes, so -1 would become 255.
        if (f) f->v_gap = static_cast<int8_t>(arg);
        break;
    case TOK_HGAP:
        if (f) f->h_gap = static_cast<uint8_t>(arg);
        break;
    case TOK_SPACE:
        if (f) f->space_size = static_cast<uint8_t>(arg);
        break;
    default:
        return false;
    }
    return true;
}

// Copy-box commands of graphics mode; false for any other.
bool exec_box_command(int command, int arg) {
    switch (command) {
    case TOK_BOXX:
    case TOK_BOXY:
    case TOK_BOXW:
    case TOK_BOXH:
    case TOK_BOXCLR1:
    case TOK_BOXCLR2:
    case TOK_BOXCLR3:
        set_box_field(command, arg);
        break;
    case TOK_BOXCLR4:
        // The fourth colour is kept outside the box, so it is stored even while copy_box_ptr is
        // null.
        boxclr4 = arg;
        break;
    case TOK_CBOX:
        call_hook(copy_box_func, arg);
        break;
    case TOK_SAVEBOX:
        call_hook(copy_box_save, arg);
        break;
    case TOK_RESTOREBOX:
        call_hook(copy_box_restore, arg);
        break;
    case TOK_KILLBOX:
        call_hook(copy_box_kill, arg);
        break;
    default:
        return false;
    }
    return true;
}

} // namespace

int exec_command_graphicsmode(int command, int arg) {
    fnt_ctrl_stru& g = glob_fnt_ctrl;
    if (exec_common(command, arg, {g.lmarg, g.rmarg, g.cpx, g.cpy})) return 0;
    // The groups share no ids, and || stops at the first one that takes the command, so it runs
    // once.
    if (exec_font_command(command, arg) || exec_box_command(command, arg)) return 0;
    switch (command) {
    case TOK_DLM:
        // Moves the margin relative to its present value: 10 with arg 5 becomes 15. The pen stays
        // where it is.
        g.lmarg += arg;
        break;
    case TOK_DRM:
        g.rmarg += arg;
        break;
    case TOK_YFPOS:
        g.cpy = arg + S2_LINE;
        break;
    default:
        exec_error(command);
    }
    return 0;
}

int exec_command_textmode(int command, int arg) {
    if (exec_common(command, arg, {Git.lmarg, Git.rmarg, Git.cpx, Git.cpy})) return 0;
    switch (command) {
    case TOK_COLOR:
        // Keeps the low 8 bits, so 263 is stored as 7.
        Git.attr = static_cast<unsigned char>(arg & 0xFF);
        break;
    case TOK_SL:
        toggle_txt_slowtyper(arg);
        break;
    case TOK_RESET:
        txt_reset();
        break;
    case TOK_MAX_ANSWERS:
        MAX_ANSWERS = arg;
        break;
    case TOK_CORR_ANSWER:
        CORRECT_ANSWER = arg;
        break;
    default:
        // Font, box, DLM, DRM and YFPOS commands also end here, since text mode has no action for
        // them.
        exec_error(command);
    }
    return 0;
}
