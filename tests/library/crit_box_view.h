// What the critical-error box shows while it waits for a key, taken by a
// screenshot of the script (its annex): the draw record, the colour each
// index shows and the text cells; and the checks of it that the box tests of
// every program share: every line of the box drawn on the screen over the
// box's own fill, each text at a contrast ratio of at least 4.5:1.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../common/contrast.h"
#include "drawlog.h"
#include "egacrit.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "textout.h"

namespace crit_view {

using test_contrast::rgb;

struct box_view {
    bool taken = false;
    pc::ScanKind kind = pc::ScanKind::text;
    int width = 0, height = 0;
    draw_record rec;
    std::array<rgb, 256>
        colour{}; // what each colour index shows (16-colour: through the attribute registers)
    std::vector<uint16_t> cells; // text mode: the 80 x 25 cells
    std::vector<uint8_t> pixels; // graphics modes: the colour index of each pixel, row by row
    int pixel(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height
                   ? pixels[static_cast<size_t>(y * width + x)]
                   : -1;
    }
};

inline box_view& view() {
    static box_view v;
    return v;
}

inline std::string capture() {
    const pc::Vga& v = pc::machine().vga;
    box_view& b = view();
    b.taken = true;
    b.kind = v.geom.kind;
    b.width = static_cast<int>(v.geom.width);
    b.height = static_cast<int>(v.geom.height);
    b.rec = drawlog_get();
    for (int i = 0; i < 256; ++i) {
        auto index = static_cast<uint8_t>(i);
        index = (v.geom.kind != pc::ScanKind::chain4_256 && i < 16)
                    ? pc::vga_attr_to_dac(v, index)
                    : static_cast<uint8_t>(index & v.dac_mask);
        for (size_t k = 0; k < 3; ++k)
            b.colour[static_cast<size_t>(i)][k] = pc::dac_to_8bit(v.dac[index][k]);
    }
    b.cells.clear();
    b.pixels.clear();
    if (v.geom.kind == pc::ScanKind::text)
        for (long c = 0; c < 80L * 25; ++c) b.cells.push_back(text_cell_get(c));
    for (int y = 0; y < b.height && v.geom.kind == pc::ScanKind::chain4_256; ++y)
        for (int x = 0; x < b.width; ++x)
            b.pixels.push_back(pc::peekb(0xA000, static_cast<uint16_t>(y * 320 + x)));
    for (int y = 0; y < b.height && v.geom.kind == pc::ScanKind::planar16; ++y)
        for (int x = 0; x < b.width; ++x) {
            const size_t off = static_cast<size_t>(y * 80 + x / 8);
            const int bit = 7 - (x & 7);
            uint8_t c = 0;
            for (size_t p = 0; p < 4; ++p)
                if ((v.planes[p][off] >> bit) & 1) c = static_cast<uint8_t>(c | (1u << p));
            b.pixels.push_back(c);
        }
    return {};
}

// Runs the handler for a disk write error on drive C on the current screen;
// the machine's script must take a screenshot while the box waits and then
// answer it.
inline int run_box() {
    view() = box_view{};
    pc::set_shot_annex(&capture);
    drawlog_enable(true);
    disk_error_flag = 0;
    const int result = criterr_handler(0x0A, 0x0102, 0, 0);
    drawlog_enable(false);
    pc::set_shot_annex(nullptr);
    return result;
}

using test_contrast::contrast;

inline bool meets(const draw_box& a, const draw_box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

inline bool inside(const draw_box& in, const draw_box& out) {
    return in.x0 >= out.x0 && in.y0 >= out.y0 && in.x1 <= out.x1 && in.y1 <= out.y1;
}

// What is wrong with the box shown in a graphics mode, one text an item.
inline std::vector<std::string> graphics_faults(const box_view& b) {
    std::vector<std::string> out;
    if (!b.taken) return {"no screenshot while the box waited"};
    for (const char* line : {"Data write failure", "while writing drive C:",
                             "Press SPACEBAR to try", "again, or ESC to stop."}) {
        const bool drawn = std::any_of(b.rec.texts.begin(), b.rec.texts.end(), [&](const auto& t) {
            return t.text.find(line) != std::string::npos;
        });
        if (!drawn) out.push_back(std::string("line not drawn: ") + line);
    }
    // Line 1 is a blank, a full block and the top edge: the block's cell
    // shows the colour its run was recorded in, the blank's the fill.
    const auto frame = std::find_if(b.rec.texts.begin(), b.rec.texts.end(), [](const auto& t) {
        return t.text.rfind(" \xDB\xDF", 0) == 0;
    });
    if (frame == b.rec.texts.end()) {
        out.push_back("the top edge of the frame is not drawn");
    } else {
        const int y = (frame->cell.y0 + frame->cell.y1) / 2, x = frame->cell.x0;
        if (b.pixel(x + 12, y) != frame->colour)
            out.push_back("the frame shows colour " + std::to_string(b.pixel(x + 12, y)) +
                          ", recorded " + std::to_string(frame->colour));
        const bool fill_shows =
            std::any_of(b.rec.fills.begin(), b.rec.fills.end(), [&](const auto& f) {
                return f.order < frame->order && f.colour == b.pixel(x + 4, y);
            });
        if (!fill_shows) out.push_back("the blank before the frame shows no fill colour");
    }
    const draw_box screen{0, 0, b.width, b.height};
    for (const draw_text_run& t : b.rec.texts) {
        if (t.ink.x1 <= t.ink.x0) continue; // blanks only
        const std::string what = "\"" + t.text + "\"";
        if (!inside(t.ink, screen)) out.push_back(what + " runs off the screen");
        const draw_fill* behind = nullptr;
        uint32_t order = 0;
        for (const draw_fill& f : b.rec.fills)
            if (f.order < t.order && f.order >= order && meets(f.box, t.ink))
                behind = &f, order = f.order;
        const bool picture_over =
            std::any_of(b.rec.pictures.begin(), b.rec.pictures.end(), [&](const draw_picture& p) {
                return p.order < t.order && p.order > order && meets(p.box, t.ink);
            });
        if (behind == nullptr || picture_over || !inside(t.ink, behind->box)) {
            out.push_back(what + " is not on the box's fill");
            continue;
        }
        if (t.colour < 0 || t.colour > 255 || behind->colour < 0 || behind->colour > 255) {
            out.push_back(what + " has no palette colour");
            continue;
        }
        const double ratio = contrast(b.colour[static_cast<size_t>(t.colour)],
                                      b.colour[static_cast<size_t>(behind->colour)]);
        if (ratio < 4.5)
            out.push_back(what + " colour " + std::to_string(t.colour) + " on " +
                          std::to_string(behind->colour) + ": " + std::to_string(ratio) + ":1");
    }
    return out;
}

// What is wrong with the box shown in text mode (rows 7 to 15 from column 24,
// bright background colours on).
inline std::vector<std::string> text_faults(const box_view& b) {
    if (!b.taken || b.cells.size() < 80 * 25) return {"no screenshot while the box waited"};
    std::vector<std::string> out;
    std::string row12;
    for (int row = 7; row <= 15; ++row)
        for (int col = 24; col < 24 + 28; ++col) {
            const uint16_t cell = b.cells[static_cast<size_t>(row * 80 + col)];
            const auto ch = static_cast<char>(cell & 0xFF);
            if (row == 12) row12 += ch;
            if (ch == ' ') continue;
            const auto attr = static_cast<uint8_t>(cell >> 8);
            const double ratio = contrast(b.colour[attr & 15u], b.colour[attr >> 4]);
            if (ratio < 4.5) {
                out.push_back("attribute " + std::to_string(attr) + ": " + std::to_string(ratio) +
                              ":1");
                return out;
            }
        }
    if (row12.find("Press SPACEBAR to try") == std::string::npos)
        out.push_back("row 12 reads \"" + row12 + "\"");
    return out;
}

} // namespace crit_view
