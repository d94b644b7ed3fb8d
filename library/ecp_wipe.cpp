/*
 * Brings pictures onto the screen in strips of rows or byte columns, with a delay between steps.
 * The clip wipes latch glob_planes to their clip before the first strip, and what pd_hide starts
 * is ended by clear_pixel_mode and pd_show, so an added early exit must run both. A blade holds
 * the bar's size in its low byte and the colour above it: 0x0204 is size 4 in colour 2. The
 * offscreen variant copies rows already in video memory, and blink_wipe loads its own clips.
 */
#include "ecp_wipe.h"

#include <algorithm>

#include "delay.h"
#include "drawlog.h"
#include "ega_func.h"
#include "mouse.h"
#include "mover.h"
#include "palette.h"
#include "putplane.h"
#include "set_boxp.h"
#include "timecalc.h"
#include "vmode.h"
#include "vtrace.h"

namespace {

// Both counts are raised to at least 1, as offscreen_vopen_blade passes h / 4, which is 0 for
// three rows.
int step_delay(int timing, int a, int b) {
    return time_calc(timing, std::max(a, 1), std::max(b, 1));
}

void bar(int x, int y, int w, int h, unsigned colour) {
    // A wipe blade with a colour but size 0 ends here and draws nothing.
    if (w < 1 || h < 1) return;
    set_box_pel(static_cast<unsigned>(x), static_cast<unsigned>(y), static_cast<unsigned>(w),
                static_cast<unsigned>(h), colour);
}

// One clip row r at its own place on the screen.
void clip_row(const ecp_head_type* c, int r) {
    // Only place and width come from c. The pixels come from glob_planes, so latch_planes must
    // have run for the same clip.
    rep_sub_ecp(&glob_planes, c->x, c->y + r, c->width, 1, 0, r);
}

// The vertical open/close over `height` rows; `row(src, dst)` draws one row.
template <typename Row, typename Bar>
void vopen_steps(int height, int direction, int delay, int size, Row row, Bar bars) {
    // Direction 0 works from the outer rows to the middle, 1 from the middle outwards, and other
    // values draw nothing. Height 5 makes half 3, so direction 0 draws rows 0 and 4, 1 and 3, then
    // 2 twice; rounding up keeps the middle row in. Bars go down first so that the rows cover any
    // overlap.
    const int half = (height + 1) / 2;
    if (direction == 0) {
        for (int k = 0; k < half; ++k) {
            if (size != 0 && half - k > size) bars(k + 1, height - k - size);
            row(k);
            row(height - 1 - k);
            jdelay(delay);
        }
    } else if (direction == 1) {
        // Counts down to 0: for 350 rows the first pair is 174 and 175, the last 349 and 0.
        int s = half;
        for (int k = 0; k <= half; ++k) {
            if (size != 0 && half - k > size) bars(height - s + 1, s - size);
            row(height - 1 - s);
            row(s);
            --s;
            jdelay(delay);
        }
    }
}

} // namespace

int ecp_vwipe(ecp_head_type* clip, int direction, int timing) {
    return ecp_vwipe_blade(clip, direction, timing, 0);
}
int ecp_hwipe(ecp_head_type* clip, int direction, int timing) {
    return ecp_hwipe_blade(clip, direction, timing, 0);
}
int ecp_fs_hwipe(ecp_head_type* clip, int direction, int timing) {
    return ecp_hwipe(clip, direction, timing);
}

int ecp_vwipe_blade(ecp_head_type* clip, int direction, int timing, unsigned blade) {
    if (!clip_ok(clip)) return -1;
    const drawlog_picture_scope placed(clip, clip->x, clip->y, clip->width, clip->height);
    pd_hide();
    latch_planes(&glob_planes, clip);
    const int size = static_cast<int>(blade & 0xFF);
    const unsigned colour = blade >> 8;
    const int h = clip->height, delay = step_delay(timing, 1, h);
    for (int k = 0; k < h; ++k) {
        const int r = direction == 0 ? k : h - 1 - k;
        // Draws the bar only while it fits in the rows still to come. With 10 rows, size 3 and
        // direction 0, the last bar is at k = 6 on rows 7 to 9.
        if (blade != 0 && h - k > size) {
            if (direction == 0)
                bar(clip->x, clip->y + r + 1, clip->width, size, colour);
            else
                bar(clip->x, clip->y + r - size, clip->width, size, colour);
        }
        clip_row(clip, r);
        jdelay(delay);
    }
    clear_pixel_mode();
    pd_show();
    return 0;
}

int ecp_hwipe_blade(ecp_head_type* clip, int direction, int timing, unsigned blade) {
    if (!clip_ok(clip)) return -1;
    const drawlog_picture_scope placed(clip, clip->x, clip->y, clip->width, clip->height);
    pd_hide();
    latch_planes(&glob_planes, clip);
    const int size = static_cast<int>(blade & 0xFF);
    const unsigned colour = blade >> 8;
    const int cols = clip->bwidth, delay = step_delay(timing, 8, clip->height);
    for (int k = 0; k < cols; ++k) {
        // Direction 3 runs left to right, other values right to left.
        const int c = direction == 3 ? k : cols - 1 - k;
        if (blade != 0 && k != cols - 1) {
            if (direction == 3)
                bar(clip->x + 8 * c + 8, clip->y, size, clip->height, colour);
            else
                bar(clip->x + 8 * c - size, clip->y, size, clip->height, colour);
        }
        rep_sub_ecp(&glob_planes, clip->x + 8 * c, clip->y, 8, clip->height, 8 * c, 0);
        WAIT_FOR_VTRACE();
        jdelay(delay);
    }
    clear_pixel_mode();
    pd_show();
    return 0;
}

int ecp_vopen_blade(ecp_head_type* clip, int direction, int timing, unsigned blade) {
    if (!clip_ok(clip)) return -1;
    const drawlog_picture_scope placed(clip, clip->x, clip->y, clip->width, clip->height);
    pd_hide();
    latch_planes(&glob_planes, clip);
    const int size = static_cast<int>(blade & 0xFF);
    const unsigned colour = blade >> 8;
    const int h = clip->height;
    vopen_steps(
        h, direction, step_delay(timing, 1, h), blade != 0 ? size : 0,
        [clip](int r) { clip_row(clip, r); },
        [clip, size, colour](int r1, int r2) {
            bar(clip->x, clip->y + r1, clip->width, size, colour);
            bar(clip->x, clip->y + r2, clip->width, size, colour);
        });
    clear_pixel_mode();
    pd_show();
    return 0;
}

int offscreen_vopen_blade(coord_stru* rect, int direction, int timing, unsigned blade) {
    if (rect == nullptr) return -1;
    pd_hide();
    const int size = static_cast<int>(blade & 0xFF);
    const unsigned colour = blade >> 8;
    const int x = rect->x1, y = rect->y1, w = rect->width, h = rect->height;
    vopen_steps(
        h, direction, step_delay(timing, 1, h / 4), blade != 0 ? size : 0,
        [x, y, w, h](int r) {
            // vopen_steps can ask for rows outside the area: height 1 with direction 1 starts with
            // -1 and 1. The other limit keeps the source row within kLastRow.
            if (r < 0 || r >= h || y + r + S2_LINE > kLastRow) return;
            ega_move(static_cast<unsigned>(x), static_cast<unsigned>(y + r),
                     static_cast<unsigned>(x), static_cast<unsigned>(y + r + S2_LINE),
                     static_cast<unsigned>(w), 1);
        },
        [x, y, w, size, colour](int r1, int r2) {
            bar(x, y + r1, w, size, colour);
            bar(x, y + r2, w, size, colour);
        });
    clear_pixel_mode();
    pd_show();
    return 0;
}

int horiz_open_ecp(ecp_head_type* clip, int iterations, int timing) {
    if (clip == nullptr) return -1;
    pd_hide();
    iterations = std::max(iterations, 1);
    const int h = clip->height;
    // Each pass draws every iterations-th row. With 10 rows and 4 iterations n is 3, and the
    // passes draw 0 4 8, 1 5 9, 2 6 and 3 7. The + 1 covers the division's remainder, and r < h
    // drops the overshoot.
    const int n =
        static_cast<int>(static_cast<unsigned>(h) / static_cast<unsigned>(iterations)) + 1;
    const int delay = step_delay(timing, n, h);
    latch_planes(&glob_planes, clip);
    for (int p = 0; p < iterations; ++p) {
        for (int j = 0; j < n; ++j) {
            const int r = p + iterations * j;
            if (r < h) clip_row(clip, r);
        }
        jdelay(delay);
    }
    clear_pixel_mode();
    pd_show();
    return 0;
}

int blink_wipe(const char* blank_name, const char* clip_name) {
    ecp_head_type* blank = nullptr;
    if (blank_name != nullptr && blank_name[0] != '\0') blank = ecp_load_or_die(blank_name);
    ecp_head_type* clip = ecp_load_or_die(clip_name);
    const int saved = FADES_ALLOWED;
    // Fades stay off for the whole sequence, and the earlier setting returns at the end. The new
    // palette is set after the closing and before the spiral draws the clip.
    FADES_ALLOWED = 0;
    aperture_close(blank);
    pal_from_clip(clip, _DST);
    do_pal(_DST);
    spiral_to_clip(clip);
    ecp_kill(clip);
    if (blank != nullptr) ecp_kill(blank);
    FADES_ALLOWED = saved;
    return 0;
}
