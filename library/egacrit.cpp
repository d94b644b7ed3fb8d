#include "egacrit.h"

#include <cstdio>
#include <cstring>

#include "drawlog.h"
#include "ecp_func.h"
#include "ecp_get.h"
#include "ega_func.h"
#include "errtrap.h"
#include "getkey.h"
#include "new_ecp.h"
#include "pc/bios_font.h"
#include "pc/pc.h"
#include "set_boxp.h"
#include "textout.h"
#include "vmode.h"

unsigned int disk_error_flag = 0;
int printer_error_flag = 0;
ecp_head_type* err_buf = nullptr;

const char* const errmsg[13] = {
    "Write protect error", "Bad unit error",     "Not ready error",    "Bad command error",
    "Data check error",    "Command form error", "Data seek error",    "Unknown medium type",
    "Sector not found",    "Out of paper error", "Data write failure", "Data read failure",
    "General failure",
};

// Each row is 28 characters and a terminator. The graphics drawing stops at the terminator, so
// text copied in must stay between the side borders.
char dbox[9][29] = {
    "                            ",
    " \xDB\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF"
    "\xDF\xDF\xDB ",
    " \xDB                        \xDB ",
    " \xDB                        \xDB ",
    " \xDB                        \xDB ",
    " \xDB Press SPACEBAR to try  \xDB ",
    " \xDB again, or ESC to stop. \xDB ",
    " \xDB\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC"
    "\xDC\xDC\xDB ",
    "                            ",
};

namespace {

constexpr int kBoxRow = 7;
constexpr int kBoxCol = 24;
constexpr int kBoxGfxCol = 23;
constexpr int kLineText = 3;
constexpr int kWidth = 28;
constexpr int kLines = 9;

// The box's colours: light text on a dark fill, so that it reads clearly on
// every palette the programs set (and on the adapters' default ones). The
// text is drawn with XOR over the fill, so its colour is fill ^ (value & 0x7F).
constexpr unsigned kFill16 = 0;
constexpr uint8_t kText16 = 0x8E; // colour 14 over colour 0
constexpr uint8_t kFill256 = 0;
constexpr uint8_t kText256 = 0x9F;  // colour 31 over colour 0
constexpr uint8_t kTextAttr = 0x4F; // bright white on red, blinking off

// 320x200x256 has 40 text columns of 8 x 8 pixels: the box is centred there.
constexpr int kLibMode256 = 4;
constexpr int kBoxRow256 = 8;
constexpr int kBoxCol256 = (40 - kWidth) / 2;
constexpr int kBox256X = kBoxCol256 * 8, kBox256Y = kBoxRow256 * 8;
constexpr int kBox256W = kWidth * 8, kBox256H = kLines * 8;
uint8_t saved256[kBox256H][kBox256W];

// Writes `text` into line 3 from column 3 without its terminator.
void set_line3(const char* text, size_t n) {
    std::memcpy(&dbox[3][kLineText], text, n);
}

void fill_error_line(int errval) {
    char buf[32];
    // Pads or cuts the message to 22 characters plus a blank at either end, so the 24 bytes copied
    // wipe out the previous message.
    std::snprintf(buf, sizeof buf, " %-*.*s ", 22, 22, crit_error_text(errval));
    std::memcpy(&dbox[2][2], buf, 24);
}

void fill_disk_line(int ax) {
    char line[] = "while reading drive X:";
    if (ax & 0x0100) std::memcpy(line, "while writing", 13);
    // Drive 0 is A, so a low byte of 2 gives C. Both verbs have the same length, which keeps the
    // letter at index 20.
    line[20] = static_cast<char>('A' + (ax & 0xFF));
    set_line3(line, 22);
}

void fill_device_line(int bp, int si) {
    set_line3("using device          ", 22);
    char name[10] = {};
    int n = 0;
    for (; n < 8; ++n) {
        // BP:SI points to the device driver's header, whose eight-character, blank-padded name
        // starts at offset 10. "PRN     " ends up as "PRN:".
        const auto c = static_cast<char>(
            pc::peekb(static_cast<uint16_t>(bp), static_cast<uint16_t>(si + 10 + n)));
        if (c == '\0') break;
        name[n] = c;
    }
    while (n > 0 && name[n - 1] == ' ') --n;
    name[n++] = ':';
    std::memcpy(&dbox[3][16], name, static_cast<size_t>(n));
}

void teletype_at(int row, int col, char ch, uint8_t colour) {
    pc::Regs r;
    r.ax = 0x0200;
    r.set_dh(static_cast<uint8_t>(row));
    r.set_dl(static_cast<uint8_t>(col));
    pc::int86(0x10, r);
    pc::Regs t;
    t.ax = static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(ch));
    t.bx = colour; // page 0
    pc::int86(0x10, t);
}

// Writes the nine lines through the BIOS teletype from text cell (row, col);
// the draw record gets one run a line, in the colour the XOR leaves over
// `fill`, with the glyphs of the BIOS font of the mode's character height.
void teletype_box(int row, int col, uint8_t value, unsigned fill) {
    const int colour = static_cast<int>((fill ^ value) & 0x7F);
    const int bios_h = pc::peekb(0x40, 0x85);
    const int cell_h = bios_h == 16 || bios_h == 14 ? bios_h : 8;
    const auto font = pc::rom_font(cell_h);
    for (int line = 0; line < kLines; ++line) {
        if (drawlog_on) drawlog_text_start();
        for (int i = 0; dbox[line][i] != '\0'; ++i) {
            const auto ch = static_cast<unsigned char>(dbox[line][i]);
            teletype_at(row + line, col + i, dbox[line][i], value);
            if (drawlog_on)
                drawlog_glyph((col + i) * 8, (row + line) * cell_h, 8, cell_h, 8, 1,
                              &font[static_cast<size_t>(ch) * static_cast<size_t>(cell_h)], -1,
                              colour, ch);
        }
    }
}

void show_box256() {
    for (int y = 0; y < kBox256H; ++y)
        for (int x = 0; x < kBox256W; ++x) {
            const auto off = static_cast<uint16_t>((kBox256Y + y) * 320 + kBox256X + x);
            saved256[y][x] = pc::peekb(kVideoSeg, off);
            pc::pokeb(kVideoSeg, off, kFill256);
        }
    if (drawlog_on) drawlog_fill(kBox256X, kBox256Y, kBox256W, kBox256H, kFill256);
    teletype_box(kBoxRow256, kBoxCol256, kText256, kFill256);
}

void restore_box256() {
    for (int y = 0; y < kBox256H; ++y)
        for (int x = 0; x < kBox256W; ++x)
            pc::pokeb(kVideoSeg, static_cast<uint16_t>((kBox256Y + y) * 320 + kBox256X + x),
                      saved256[y][x]);
    if (drawlog_on) drawlog_picture(nullptr, kBox256X, kBox256Y, kBox256W, kBox256H);
}

void show_graphics_box() {
    if (vmode_ask() == kLibMode256) {
        show_box256();
        return;
    }
    crit_gfx_save_fill();
    teletype_box(kBoxRow, kBoxGfxCol, kText16, kFill16);
}

void restore_graphics_box() {
    if (vmode_ask() == kLibMode256)
        restore_box256();
    else
        crit_gfx_restore();
}

uint8_t saved_cells[kLines][kWidth * 2];

void show_text_box() {
    for (int line = 0; line < kLines; ++line)
        for (int c = 0; c < kWidth; ++c) {
            const uint16_t cell = text_cell_get((kBoxRow + line) * kTextCols + kBoxCol + c);
            saved_cells[line][2 * c] = static_cast<uint8_t>(cell & 0xFF);
            saved_cells[line][2 * c + 1] = static_cast<uint8_t>(cell >> 8);
        }
    for (int line = 0; line < kLines; ++line)
        text_string(dbox[line], kTextAttr, kBoxRow + line, kBoxCol);
}

void restore_text_box() {
    for (int line = 0; line < kLines; ++line)
        for (int c = 0; c < kWidth; ++c)
            text_cell_put((kBoxRow + line) * kTextCols + kBoxCol + c, saved_cells[line][2 * c],
                          saved_cells[line][2 * c + 1]);
}

// Keys typed ahead are dropped first, so a stale SPACE or ESC cannot answer the question.
int wait_space_or_esc() {
    while (chk_key()) get_key();
    for (;;) {
        const int k = get_key();
        if (k == KEY_SPACE || k == KEY_ESC) return k;
    }
}

int crit_thunk(uint16_t ax, uint16_t di, uint16_t bp, uint16_t si) {
    return criterr_handler(di & 0xFF, ax, bp, si);
}

} // namespace

// Looks at the low four bits only; codes 13 to 15 have no text of their own and read as "General
// failure".
const char* crit_error_text(int errval) {
    const int i = errval & 0x0F;
    return i < 13 ? errmsg[i] : errmsg[12];
}

int criterr_handler(int errval, int ax, int bp, int si) {
    const bool device = (ax & 0x8000) != 0;
    if (device ? printer_error_flag == -1 : disk_error_flag == static_cast<unsigned>(-1)) {
        const auto word = static_cast<uint16_t>(ax ^ 0x00FF);
        if (device)
            printer_error_flag = static_cast<int16_t>(word);
        else
            disk_error_flag = word;
        return 0;
    }
    fill_error_line(errval);
    if (device)
        fill_device_line(bp, si);
    else
        fill_disk_line(ax);
    const bool graphics = vmode_ask() != 0;
    if (graphics)
        show_graphics_box();
    else
        show_text_box();
    const int key = wait_space_or_esc();
    if (graphics)
        restore_graphics_box();
    else
        restore_text_box();
    if (key == KEY_SPACE) return 1;
    if (device)
        printer_error_flag = 1;
    else
        disk_error_flag = 1;
    return 0;
}

void install_ega_handlers() {
    // The buffer is made ahead of time, so the handler need not allocate during an error. If it
    // stays null, the graphics save and restore do nothing.
    if (err_buf == nullptr) crit_gfx_alloc();
    pc::set_int23(c_break);
    pc::set_int24(crit_thunk);
}

// Graphics-mode screen save and restore under the box. The save area runs
// from row 98 down to the last pixel row of the box's last text line (16
// pixel rows a line), so everything the teletype writes is put back.
void crit_gfx_alloc() {
    constexpr int kTop = 98;
    constexpr int kBottom = (kBoxRow + 9) * 16; // first row below the box
    err_buf = new_ecp_clip(3, kBoxGfxCol * 8, kTop, kWidth * 8, kBottom - kTop);
}

void crit_gfx_save_fill() {
    if (err_buf == nullptr) return;
    ecp_get_xy(err_buf->x, err_buf->y, err_buf);
    set_box_pel(err_buf->x, err_buf->y, err_buf->width - 1u, err_buf->height, kFill16);
}

void crit_gfx_restore() {
    if (err_buf != nullptr) ecp_disp(err_buf);
}
