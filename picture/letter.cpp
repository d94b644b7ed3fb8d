// The printed letter of the questionnaire and the Y/N printer-ready dialog,
// which works in text mode and in the 16-colour graphics modes.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ecp_func.h"
#include "ecp_get.h"
#include "egacrit.h"
#include "errtrap.h"
#include "getkey.h"
#include "mouse.h"
#include "new_ecp.h"
#include "palette.h"
#include "pc/dos.h"
#include "pc/pc.h"
#include "quest.h"
#include "rectutil.h"
#include "set_boxp.h"
#include "textwind.h"
#include "vmode.h"

namespace {

// The answer texts of the choice pages, by the stored answer (0 unanswered).
const char* const source_texts[] = {"unknown", "From Vako Motor Company", "Shared/Copied",
                                    "Shareware (Bulletin Board)", "Other"};
const char* const plan_texts[] = {"(unknown)",      "Within 3 months", "In 4-6 months",
                                  "In 7-12 months", "In 1-2 years",    "No plans within 2 year"};
const char* const age_texts[] = {"(Not entered)", "less than 10", "11-15", "16-20", "21-25",
                                 "26-29",         "30-39",        "40-49", "50-59", "60 or above"};
// The longest text has 13 characters, the width of the %13s fields in letter_pieces; a longer one
// would push the columns there out of line.
const char* const own_texts[] = {"Not entered", "Currently own", "Plan to buy"};

// N comes from the array itself, so adding a text widens the accepted range. An answer outside it
// falls back to entry 0: 7 with the six plan texts gives "(unknown)".
template <size_t N>
const char* answer_text(const char* const (&texts)[N], int answer) {
    return answer >= 0 && static_cast<size_t>(answer) < N ? texts[answer] : texts[0];
}

// Dialog geometry: text cells, and pixels of the graphics form.
struct dialog_area {
    rect13 save, yes, no;
};
// The text save area holds the box, 36 by 7 cells at 22,9, and its shadow, the same size at 24,10:
// together columns 22 to 59 and rows 9 to 16. The graphics area is the box alone in 8 by 16 pixel
// cells: 176 / 8 = 22, 144 / 16 = 9. Both forms can therefore share one set of text positions.
const dialog_area text_area = {{22, 9, 38, 8}, {31, 13, 11, 1}, {44, 13, 10, 1}};
const dialog_area gfx_area = {{176, 144, 288, 112}, {248, 208, 87, 16}, {352, 208, 79, 16}};

// The high four bits of attr are the box colour and the low four the text colour: 0x4F is 15 on 4.
struct dialog_form {
    int attr;
    const char* lines[3];
};
const dialog_form forms[2] = {
    {0x0F, {"Is your printer attached and", "ready for printing?", "Press Y for YES or N for NO."}},
    {0x4F, {"Error writing to printer...", "        Try again?", "Press Y for YES or N for NO."}},
};

// The standard printer handle of DOS: the printer device, opened on first use.
constexpr int kStdPrn = 4;

int printer() {
    return kStdPrn;
}

// An answer slot as text: at most its 40 bytes, to its terminator.
std::string slot(const char* s) {
    // strnlen stops at kAnswerText, so a slot filled to its last byte, with no terminator, is not
    // read past its end.
    return std::string(s, strnlen(s, kAnswerText));
}

void set_cursor(int row, int col) {
    pc::Regs r;
    r.ax = 0x0200;
    r.set_dh(static_cast<uint8_t>(row));
    r.set_dl(static_cast<uint8_t>(col));
    pc::int86(0x10, r);
}

// In text mode, off writes the plain attribute back. The graphics form passes the same value for
// on and off and relies on the second call undoing the first, so calls must strictly alternate;
// yes_no_wait keeps track of that in inside[].
void highlight(const rect13& a, bool text, int value, bool on, int attr) {
    if (text)
        text_box_attr(a.x, a.y, a.width, a.height, on ? value : attr);
    else
        set_box_pel(static_cast<unsigned>(a.x), static_cast<unsigned>(a.y),
                    static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                    static_cast<unsigned>(value));
}

} // namespace

int prn_putc(int c) {
    // After an error the rest of the job is dropped here without touching the printer, until a
    // caller clears the flag for a new try.
    if (printer_error_flag) return 'N';
    const uint8_t byte = static_cast<uint8_t>(c) == 196 ? '-' : static_cast<uint8_t>(c);
    pc::dos::write(printer(), std::span<const uint8_t>(&byte, 1));
    // The flag is read again because the write itself may have run into the critical error.
    return printer_error_flag ? 'N' : 'Y';
}

void prn_blanks(int count) {
    for (int i = 0; i < count; ++i) prn_putc(' ');
}

void prn_newline() {
    prn_putc('\n');
    prn_putc('\r');
}

void prn_string(const char* s) {
    for (; *s; ++s) prn_putc(static_cast<unsigned char>(*s));
}

void prn_indent_string(const char* s) {
    prn_blanks(5);
    prn_string(s);
}

// For lines without an end of their own. The letter's pieces carry theirs and go through
// prn_indent_string.
void prn_indent_line(const char* s) {
    prn_indent_string(s);
    prn_newline();
}

// Ends the printer's job: a printer that did not take the whole letter raises
// the critical error here at the latest.
void prn_flush() {
    pc::dos::commit(printer());
}

// Writes with the BIOS teletype call, placing the cursor for each character and putting it back at
// the end. In text mode that call leaves a cell's attribute alone, so the box must be drawn in its
// colours first; attr counts only in graphics modes.
void put_string_at(const char* s, int attr, int row, int col) {
    pc::Regs r;
    r.ax = 0x0300;
    pc::int86(0x10, r);
    const uint16_t saved = r.dx;
    for (int i = 0; s[i]; ++i) {
        set_cursor(row, col + i);
        pc::Regs t;
        t.ax = static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(s[i]));
        t.bx = static_cast<uint16_t>(attr & 0xFF);
        t.cx = 1;
        pc::int86(0x10, t);
    }
    set_cursor(saved >> 8, saved & 0xFF);
}

// Returns 'Y', 'N' or KEY_ESC; other keys are ignored. Keyboard and pointer are polled in turn,
// and the area under the pointer is highlighted. A highlight may still be showing on return; the
// caller removes it by restoring the saved area.
int yes_no_wait(const rect13* yes, const rect13* no, int attr) {
    const bool text = vmode_ask() == 0;
    // Text mode swaps the two colours, 0x4F to 0xF4. The graphics value holds their difference, 4
    // ^ 15 = 11: applied to the box colour 4 it gives 15, and applied again it gives 4.
    const int value = text ? ((attr & 0x0F) << 4) | ((attr >> 4) & 0x0F)
                           : ((((attr >> 4) ^ attr) & 0x0F) | 0x8000);
    const rect13* areas[2] = {yes, no};
    const int answers[2] = {'Y', 'N'};
    pd_show();
    // A button still held from the previous screen would otherwise count as a click here.
    wait_mouse_release();
    int last_x = 0, last_y = 0;
    bool inside[2] = {false, false};
    int pending = KEY_ESC;
    int key = 0;
    while (key != 'Y' && key != 'N' && key != KEY_ESC) {
        if (pc::kbhit()) {
            key = get_key();
            if (key == 'y') key = 'Y';
            if (key == 'n') key = 'N';
            continue;
        }
        int x = 0, y = 0;
        const int buttons = pd_read(&x, &y);
        if (x == last_x && y == last_y && buttons == 0) continue;
        last_x = x;
        last_y = y;
        // A click outside both areas leaves this value in place and so cancels the dialog.
        pending = KEY_ESC;
        for (int i = 0; i < 2; ++i) {
            const bool in = point_in_rect(areas[i], x, y) != 0;
            if (in && !inside[i]) highlight(*areas[i], text, value, true, attr);
            if (!in && inside[i]) highlight(*areas[i], text, value, false, attr);
            if (in) pending = answers[i];
            inside[i] = in;
        }
        if (buttons != 0) {
            // The click is used up before returning, so that it cannot also answer whatever comes
            // next, such as the retry dialog.
            wait_mouse_release();
            key = pending;
        }
    }
    pd_hide();
    return key;
}

// This only releases the clip. The screen and the pointer come back through restore_dialog_area,
// so a save that is merely dropped leaves the dialog standing.
dialog_save::~dialog_save() {
    clip = ecp_kill(clip);
}

namespace {

const dialog_area& area_of(bool text) {
    return text ? text_area : gfx_area;
}

// Hides the pointer and saves the dialog area; nothing when no clip can be had.
std::unique_ptr<dialog_save> save_dialog_area() {
    // The pointer goes first, or its image would be saved with the area and put back later as part
    // of the page.
    pd_hide();
    auto saved = std::make_unique<dialog_save>();
    saved->text = vmode_ask() == 0;
    const rect13& a = area_of(saved->text).save;
    if (saved->text) {
        // The area is 38 * 8 = 304 cells, 608 bytes at a character and an attribute each. A larger
        // text_area.save needs a larger buffer here.
        saved->cells.assign(610, 0);
        text_box_get(a.x, a.y, a.width, a.height, saved->cells.data());
        return saved;
    }
    saved->clip = new_ecp_clip(2, a.x, a.y, a.width, a.height);
    if (saved->clip == nullptr) {
        pd_show();
        return nullptr;
    }
    ecp_get_xy(a.x, a.y, saved->clip);
    return saved;
}

// The dialog's box in a form's attribute; the attribute its text is written with.
int draw_dialog_box(bool text, int attr) {
    if (text) {
        // The shadow is laid before the box, which then covers all of it but the strip at the
        // right and the row below.
        text_box_attr(24, 10, 36, 7, 7);
        text_box_fill(22, 9, 36, 7, ' ', attr);
        text_box_border(22, 9, 36, 7, 0, attr);
        return attr;
    }
    const rect13& s = gfx_area.save;
    set_box_pel(static_cast<unsigned>(s.x), static_cast<unsigned>(s.y),
                static_cast<unsigned>(s.width), static_cast<unsigned>(s.height),
                static_cast<unsigned>((attr >> 4) & 0x0F));
    set_rect_pel(static_cast<unsigned>(s.x + 4), static_cast<unsigned>(s.y + 8),
                 static_cast<unsigned>(s.width - 8), static_cast<unsigned>(s.height - 16),
                 static_cast<unsigned>(attr & 0x0F));
    // Bit 7 asks the BIOS to XOR the characters onto the screen, so the low bits hold the
    // difference between box and text: 0x4F gives 0xCB, whose low four bits, 11, turn box colour 4
    // into 15.
    return (((attr >> 4) ^ attr) & 0x7F) | 0x80;
}

// Puts the saved area back, frees it and shows the pointer.
void restore_dialog_area(dialog_save& saved) {
    // The form is taken from the save and not from the current mode, so the area is the one that
    // was stored.
    const rect13& a = area_of(saved.text).save;
    if (saved.text) {
        text_box_put(a.x, a.y, a.width, a.height, saved.cells.data());
    } else {
        ecp_put_xy(a.x, a.y, saved.clip);
        saved.clip = ecp_kill(saved.clip);
    }
    pd_show();
}

// The 16 colours on the screen, leaving the library's palette block as it was.
pal_list screen_colours() {
    const std::span<uint8_t> block = glob_pal_block();
    const std::vector<uint8_t> kept(block.begin(), block.end());
    pal_list p{};
    pal_from_screen(&p);
    std::copy(kept.begin(), kept.end(), block.begin());
    return p;
}

// The relative luminance used by WCAG, from 0 for black to 1 for white, with the 0..63 DAC
// components first made linear. A grey of 42,42,42 comes to about 0.40, not 0.67.
double luminance(const rgb_node& c) {
    auto lin = [](int v) {
        const double s = std::clamp(v, 0, 63) / 63.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrast(const rgb_node& a, const rgb_node& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

int readable_colour(int box, int wanted) {
    const pal_list p = screen_colours();
    const rgb_node& back = p.color[box & 0x0F];
    // 4.5 is the WCAG minimum for normal text. A wanted colour that reaches it is kept even if
    // others stand out more; below it the strongest of the 16 is taken, which may itself stay
    // under 4.5 in a flat palette.
    if (contrast(p.color[wanted & 0x0F], back) >= 4.5) return wanted & 0x0F;
    int best = wanted & 0x0F;
    for (int i = 0; i < 16; ++i)
        if (contrast(p.color[i], back) > contrast(p.color[best], back)) best = i;
    return best;
}

namespace {

// A form's attribute as the dialog draws it: in the graphics form its colours
// are those of the page behind it, so the text colour is one that reads on
// the box colour there.
int shown_attr(bool text, int attr) {
    if (text) return attr;
    // Only the text half can change: if 14 is the strongest colour on box 4 and 15 does not read
    // there, 0x4F becomes 0x4E.
    return (attr & 0xF0) | readable_colour((attr >> 4) & 0x0F, attr & 0x0F);
}

} // namespace

// Form 0 asks whether the printer is ready, any other value whether to try again. The result is
// that of yes_no_wait, or -1 when the area could not be saved and nothing was asked.
int printer_dialog(int which) {
    const dialog_form& form = forms[which == 0 ? 0 : 1];
    const auto saved = save_dialog_area();
    if (!saved) return -1;
    const int attr = shown_attr(saved->text, form.attr);
    const int text_attr = draw_dialog_box(saved->text, attr);
    // The start column 26 is tied to the answer areas: in the third line, on row 13, " Y for YES "
    // falls on columns 31 to 41 and " N for NO." on 44 to 53. Moving or rewording that line means
    // moving both areas in both forms.
    for (int i = 0; i < 3; ++i) put_string_at(form.lines[i], text_attr, 11 + i, 26);
    const dialog_area& a = area_of(saved->text);
    const int answer = yes_no_wait(&a.yes, &a.no, attr);
    restore_dialog_area(*saved);
    return answer;
}

// The caller must hand the result to hide_printing_window to get the page back. Null means that
// there is no window; printing can go on without it.
std::unique_ptr<dialog_save> show_printing_window() {
    auto saved = save_dialog_area();
    if (!saved) return nullptr;
    const int text_attr = draw_dialog_box(saved->text, shown_attr(saved->text, 0xF0));
    put_string_at("Printing, please wait...", text_attr, 12, 26);
    return saved;
}

void hide_printing_window(std::unique_ptr<dialog_save> saved) {
    if (saved) restore_dialog_area(*saved);
}

// Prints a null-ended list of lines as one page. 'Y' means that all of it, the form feed included,
// went out without an error; otherwise the result is KEY_ESC.
int print_lines(const char* const* lines) {
    const int answer = printer_dialog(0);
    if (answer != 'Y') return KEY_ESC;
    for (;;) {
        // Cleared on each try, since prn_putc sends nothing while the flag is set.
        printer_error_flag = 0;
        if (printer_not_ready(printer()) == 0) break;
        if (printer_dialog(1) != 'Y') break;
    }
    int result = KEY_ESC;
    if (printer_error_flag == 0) {
        auto window = show_printing_window();
        for (; *lines != nullptr && printer_error_flag == 0; ++lines) prn_indent_line(*lines);
        prn_putc('\f');
        // The flush must come before the flag is tested, as an error on the last bytes may show
        // only now.
        prn_flush();
        if (printer_error_flag == 0) result = 'Y';
        hide_printing_window(std::move(window));
    }
    while (pc::kbhit()) get_key();
    return result;
}

// Returns 1 to go ahead, else 0. Esc and the -1 of a dialog that could not be shown both count as
// no.
int printer_ready() {
    int answer = printer_dialog(0);
    bool yes = answer == 'Y' || answer == 'y';
    if (yes) printer_error_flag = 0; // a new job: a stop of an earlier one is over
    while (yes && printer_not_ready(printer()) != 0) {
        answer = printer_dialog(1);
        yes = answer == 'Y';
        if (yes) printer_error_flag = 0;
    }
    return yes ? 1 : 0;
}

// The letter's pieces in the order they are sent, each to go out after five
// blanks. `year` is the full year.
std::vector<std::string> letter_pieces(int month, int day, int year) {
    std::vector<std::string> p;
    const auto& s = sender_answers;
    const auto& r = rating_answers;
    const auto& c = choice_answers;
    // The leading \r undoes the five blanks sent before each piece, so the date starts at column 5
    // and not 10.
    p.push_back(pc::format("\r     Date:  %d-%d-%d\n\n\r", month, day, year));
    p.push_back("To:  Vako Simulator 6.0\n\r");
    p.push_back("     Vako Motor Company, Customer Relations\n\r");
    p.push_back("     P.O. Box 1994\n\r");
    p.push_back("     Harwick, MI  48226\n\n\r");
    // slot cuts each answer to its own bytes before %s sees it; the temporary strings live until
    // the format call is done.
    p.push_back(pc::format("From: %s %s\n\r", slot(s[0]).c_str(), slot(s[1]).c_str()));
    p.push_back(pc::format("      %s\n\r", slot(s[2]).c_str()));
    p.push_back(pc::format("      %s, %s.  %s\n\r", slot(s[3]).c_str(), slot(s[4]).c_str(),
                           slot(s[5]).c_str()));
    p.push_back("\n\n\r");
    p.push_back("Following are my responses to the questions in\n\r");
    p.push_back("the Customer Feedback section of Vako Simulator 6.0:\n\n\r");
    // The five blanks go out once a piece, not once a line. The second line therefore brings nine
    // of its own, to stand under the first, where 5 blanks and " 1. " also make nine.
    p.push_back(pc::format(" 1. Tintora! Colors (%d) Vehicle Graphics (%d) Profile (%d)\n\r"
                           "         GlimoraIt! (%d) Veloxa! (%d)\n\n\r",
                           r[2], r[3], r[4], r[5], r[6]));
    p.push_back("\n\r");
    p.push_back(pc::format(" 2. Drive Graphics (%d) Drive Challenge (%d) Drive Enjoyment (%d)\n\r",
                           r[7], r[8], r[9]));
    p.push_back("\n\r");
    p.push_back(pc::format(" 3. %s\n\r", slot(text_answers[0]).c_str()));
    for (int i = 1; i <= 5; ++i)
        p.push_back(pc::format("    %s\n\r", slot(text_answers[i]).c_str()));
    p.push_back("\n\r");
    p.push_back(pc::format(" 4. %s\n\r", answer_text(source_texts, c[0])));
    p.push_back("\n\r");
    p.push_back(pc::format(" 5. Share with %d %s\n\r", c[1], c[1] == 1 ? "person" : "people"));
    p.push_back("\n\r");
    p.push_back(pc::format(" 6. %s\n\r", slot(comment_answer).c_str()));
    p.push_back("\n\r");
    p.push_back(pc::format(" 7. %s\n\r", answer_text(plan_texts, c[2])));
    p.push_back("\n\r");
    p.push_back(pc::format(" 8. Vako (%d) Brenholt (%d) Castellan (%d)\n\r"
                           "         Japanese imports (%d) European imports (%d)\n\n\r",
                           r[10], r[11], r[12], r[13], r[14]));
    // The piece before ends with an empty line already, so this one only returns to column 0.
    p.push_back("\r");
    p.push_back(pc::format(" 9. %s\n\r", answer_text(age_texts, c[3])));
    p.push_back("\n\r");
    p.push_back(pc::format("10. %s\n\r", slot(text_answers[6]).c_str()));
    for (int i = 7; i <= 8; ++i)
        p.push_back(pc::format("    %s\n\r", slot(text_answers[i]).c_str()));
    // Entries 4 to 16 of the choices are the equipment answers, taken in pairs for the two columns
    // except for entry 14, which has a line to itself.
    auto own = [&](int i) { return answer_text(own_texts, c[i]); };
    p.push_back(
        pc::format("11.               386 (%13s)             486 (%13s)\n\r", own(4), own(5)));
    p.push_back(
        pc::format("      less than 4 meg (%13s) more than 4 meg (%13s)\n\r", own(6), own(7)));
    p.push_back(
        pc::format("         single speed (%13s)    double speed (%13s)\n\r", own(8), own(9)));
    p.push_back(
        pc::format("                  VGA (%13s)            SVGA (%13s)\n\r", own(10), own(11)));
    p.push_back(
        pc::format("            Windows 3 (%13s)            OS/2 (%13s)\n\r", own(12), own(13)));
    p.push_back(pc::format("    Video for Windows (%13s)\n\r", own(14)));
    p.push_back(
        pc::format("        Sound blaster (%13s)           other (%13s)\n\r", own(15), own(16)));
    p.push_back("\n\r");
    return p;
}

// Has no error check of its own: after a printer error prn_putc drops the remaining pieces.
void send_letter(int month, int day, int year) {
    for (const std::string& piece : letter_pieces(month, day, year))
        prn_indent_string(piece.c_str());
    prn_putc('\f');
    prn_flush();
}

int print_letter() {
    // The date is read before the dialogs, so the letter bears the moment it was asked for,
    // however long the printer takes to get ready.
    const pc::DateTime t = pc::now();
    if (printer_ready() == 0) return KEY_ESC;
    send_letter(t.month, t.day, t.year);
    // The same result as for a refusal, so the caller cannot tell whether a letter was printed.
    return KEY_ESC;
}
