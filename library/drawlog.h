// The draw record: when a run asks for it, a list of what the program has
// put on the screen since the last mode set, for checks of whole screens.
// It holds the text runs drawn (string, pixel box, font slot, colour), the
// picture clips placed (name when known, box) and the filled boxes (colour,
// label such as "bar" for a highlight bar), each with its order number.
// Whatever later pictures and filled boxes together cover whole is dropped,
// so the record is what the screen shows. Off, the hooks cost one flag test.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A pixel box, half-open: x0 <= x < x1, y0 <= y < y1.
struct draw_box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const draw_box&) const = default;
};

struct draw_text_run {
    uint32_t order = 0;
    draw_box cell; // the glyph cells: pen start to pen end, font top to font bottom
    draw_box ink;  // the pixels set (empty box when the run has no ink)
    int font = 0;  // font slot
    int colour = 0;
    std::string text; // blanks stand for pen moves between glyphs
};

struct draw_picture {
    uint32_t order = 0;
    draw_box box;
    std::string name; // "" when not known
};

struct draw_fill {
    uint32_t order = 0;
    draw_box box;
    int colour = 0;
    std::string label; // "" a plain filled box
};

struct draw_record {
    std::vector<draw_text_run> texts;
    std::vector<draw_picture> pictures;
    std::vector<draw_fill> fills;
    // The 8-bit colour that each colour index shows through the palette
    // registers and the DAC; empty unless the text held a dac line.
    std::vector<std::array<uint8_t, 3>> dac;
};

extern bool drawlog_on;

// Starts recording when the run asks for it, and has each screenshot write
// the record beside it.
void drawlog_setup();
// Turns recording on or off (tests); turning it on clears the record.
void drawlog_enable(bool on);
void drawlog_clear();
const draw_record& drawlog_get();

// The record as text, one item a line, in drawing order, tab-separated:
//   text <order> <cell x0 y0 x1 y1> <ink x0 y0 x1 y1> <font> <colour> <string>
//   pic  <order> <x0 y0 x1 y1> <name>
//   fill <order> <x0 y0 x1 y1> <colour> <label>
// Backslash, tab and line feed in a string are written \\, \t, \n.
// The text written beside a screenshot also ends with the line
//   dac <rrggbb for colour indexes 0..255, blank-separated>
// (in the 16-colour modes, index i < 16 through the palette registers).
std::string drawlog_text();
// Reads that text back; lines it does not know are skipped.
draw_record drawlog_parse(const std::string& text);

// Hooks of the drawing code (call only when drawlog_on).
// A string starts: the glyphs up to the next start make runs of their own.
void drawlog_text_start();
// One glyph at (x, y): its advance, the font's height, and its bitmap rows
// (`bwidth` bytes a row, `width` pixels used, high bit leftmost).
void drawlog_glyph(int x, int y, int advance, int height, int width, int bwidth,
                   const uint8_t* bits, int font, int colour, unsigned char ch);
// Names a loaded clip so that its placements carry the name; a null name forgets it.
void drawlog_name_clip(const void* clip, const char* name);
// A picture placed. Placements made while one is being recorded (the rows of
// a wipe, its blade bars) are part of it and are not recorded again.
void drawlog_picture(const void* clip, int x, int y, int w, int h);
void drawlog_fill(int x, int y, int w, int h, int colour);
// Labels the last filled box recorded (e.g. "bar").
void drawlog_label_fill(const char* label);

// Marks a picture placement in progress for its scope (see drawlog_picture).
struct drawlog_picture_scope {
    drawlog_picture_scope(const void* clip, int x, int y, int w, int h);
    ~drawlog_picture_scope();
    drawlog_picture_scope(const drawlog_picture_scope&) = delete;
    drawlog_picture_scope& operator=(const drawlog_picture_scope&) = delete;
    bool active;
};
