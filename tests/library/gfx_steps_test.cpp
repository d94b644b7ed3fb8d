// Transitions seen part way: the machine's host sees every timed wait of a
// step, so a host that copies video memory at the k-th shows what k steps
// drew. This guards each wipe's direction, the leading bar and the order of
// the dither passes, which the end states alone cannot tell apart.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "dither.h"
#include "ecp_wipe.h"
#include "ega_util.h"
#include "gfx_test_util.h"
#include "pc/host.h"

using namespace gfx_test;

namespace {

using Planes = decltype(pc::Vga::planes);

// Passes everything to the machine's own host and copies the planes at the
// k-th wait of a millisecond or more: the step delays, not the short
// register-settling waits. The run itself goes on to its end.
struct SnapshotAtStep : pc::Host {
    std::unique_ptr<pc::Host> inner;
    int left;
    std::optional<Planes> shot;
    SnapshotAtStep(std::unique_ptr<pc::Host> h, int k) : inner(std::move(h)), left(k) {}
    void input_poll(pc::Machine& m, bool blocking) override { inner->input_poll(m, blocking); }
    void frame_ready(pc::Machine& m) override { inner->frame_ready(m); }
    void wait_us(pc::Machine& m, uint64_t us) override {
        inner->wait_us(m, us);
        if (us >= 1000 && --left == 0) shot = m.vga.planes;
    }
    void tone(pc::Machine& m, uint32_t hz) override { inner->tone(m, hz); }
    void at_exit(pc::Machine& m, int code) override { inner->at_exit(m, code); }
};

// Runs `f` and puts video memory back as it stood when its k-th step delay
// began; false when there were fewer steps.
template <typename F>
bool run_steps(int k, F f) {
    pc::Machine& m = pc::machine();
    auto spy = std::make_unique<SnapshotAtStep>(std::move(m.host), k);
    SnapshotAtStep* s = spy.get();
    m.host = std::move(spy);
    f();
    const std::optional<Planes> shot = s->shot;
    m.host = std::move(s->inner);
    if (!shot) return false;
    m.vga.planes = *shot;
    return true;
}

// A clip of colour 15 at (kX, kY), on a black screen.
constexpr int kX = 80, kY = 40, kW = 64, kH = 40;
ecp_head_type* white_clip() {
    ecp_head_type* c = new_ecp_clip(3, kX, kY, kW, kH);
    for (auto* d : c->data) std::fill_n(d, static_cast<size_t>(c->bwidth) * kH, 0xFF);
    return c;
}

// Which clip rows (or 8-pixel columns) show colour `colour` at their first pixel.
std::vector<int> rows_of(int colour) {
    std::vector<int> out;
    for (int r = 0; r < kH; ++r)
        if (pixel(kX + 3, static_cast<unsigned>(kY + r)) == colour) out.push_back(r);
    return out;
}
std::vector<int> columns_of(int colour, int row = 5) {
    std::vector<int> out;
    for (int c = 0; c < kW / 8 + 2; ++c)
        if (pixel(static_cast<unsigned>(kX + 8 * c + 3), static_cast<unsigned>(kY + row)) == colour)
            out.push_back(c);
    return out;
}
std::vector<int> range(int from, int to) { // from..to-1, or down when from > to
    std::vector<int> v;
    if (from <= to)
        for (int i = from; i < to; ++i) v.push_back(i);
    else
        for (int i = to + 1; i <= from; ++i) v.push_back(i);
    return v;
}

} // namespace

TEST(GfxSteps, WipesDrawTheirRowsAndColumnsInTheirDirection) {
    const struct {
        int effect, k;
        bool columns;
        std::vector<int> drawn;
        const char* what;
    } cases[] = {
        {9, 1, false, {0}, "top down: the first row"},
        {9, 7, false, range(0, 7), "top down: seven rows from the top"},
        {10, 1, false, {kH - 1}, "bottom up: the last row"},
        {10, 7, false, range(kH - 7, kH), "bottom up: seven rows from the bottom"},
        {1, 1, true, {0}, "left to right: the first column"},
        {1, 3, true, range(0, 3), "left to right: three columns"},
        {2, 1, true, {kW / 8 - 1}, "right to left: the last column"},
        {2, 3, true, range(kW / 8 - 3, kW / 8), "right to left: three columns"},
    };
    for (const auto& c : cases) {
        boot_mode3();
        ecp_head_type* clip = white_clip();
        EXPECT_TRUE(run_steps(c.k, [&] { show_effect(clip, 100, c.effect); })) << c.what;
        EXPECT_EQ(c.columns ? columns_of(15) : rows_of(15), c.drawn) << c.what;
        ecp_kill(clip);
    }
}

// The bar runs just ahead of the drawn edge, in its own colour and thickness.
TEST(GfxSteps, LeadingBarsRunAheadOfTheEdge) {
    const unsigned blade = (9u << 8) | 4u; // colour 9, 4 rows or pixels
    {
        boot_mode3();
        ecp_head_type* clip = white_clip();
        EXPECT_TRUE(run_steps(6, [&] { ecp_vwipe_blade(clip, 0, 100, blade); }));
        EXPECT_EQ(rows_of(15), range(0, 6));
        EXPECT_EQ(rows_of(9), range(6, 10)) << "the 4 rows under the last drawn row";
        EXPECT_EQ(rows_of(0), range(10, kH));
        ecp_kill(clip);
    }
    {
        boot_mode3();
        ecp_head_type* clip = white_clip();
        EXPECT_TRUE(run_steps(6, [&] { ecp_vwipe_blade(clip, 1, 100, blade); }));
        EXPECT_EQ(rows_of(15), range(kH - 6, kH));
        EXPECT_EQ(rows_of(9), range(kH - 10, kH - 6)) << "the 4 rows over the last drawn row";
        ecp_kill(clip);
    }
    {
        boot_mode3();
        ecp_head_type* clip = white_clip();
        EXPECT_TRUE(run_steps(3, [&] { ecp_hwipe_blade(clip, 3, 100, (9u << 8) | 8u); }));
        EXPECT_EQ(columns_of(15), range(0, 3));
        EXPECT_EQ(columns_of(9), std::vector<int>{3}) << "an 8-pixel bar right of the edge";
        ecp_kill(clip);
    }
    {
        boot_mode3();
        ecp_head_type* clip = white_clip();
        EXPECT_TRUE(run_steps(3, [&] { ecp_hwipe_blade(clip, 2, 100, (9u << 8) | 8u); }));
        EXPECT_EQ(columns_of(15), range(kW / 8 - 3, kW / 8));
        EXPECT_EQ(columns_of(9), std::vector<int>{kW / 8 - 4}) << "left of the edge";
        ecp_kill(clip);
    }
}

// After pass k the pixels of the first k masks are drawn, in mask order; the
// row phase counts up towards the clip's last row.
TEST(GfxSteps, DitherPassesFollowTheMaskOrder) {
    static const uint8_t masks[8][4] = {
        {0x02, 0x08, 0x10, 0x01}, {0x10, 0x80, 0x02, 0x40}, {0x04, 0x20, 0x01, 0x80},
        {0x80, 0x02, 0x20, 0x04}, {0x08, 0x40, 0x04, 0x20}, {0x01, 0x04, 0x40, 0x10},
        {0x40, 0x10, 0x80, 0x08}, {0x20, 0x01, 0x08, 0x02},
    };
    for (int k = 1; k <= 8; ++k) {
        boot_mode3();
        ecp_head_type* clip = white_clip();
        const bool reached = run_steps(k, [&] { show_effect(clip, 5, 20); });
        EXPECT_TRUE(reached) << k;
        for (int r = 0; r < 8; ++r) {
            uint8_t want = 0;
            for (int j = 0; j < k; ++j) want |= masks[j][(kH - r) % 4];
            EXPECT_EQ(plane_byte(0, static_cast<unsigned>((kY + r) * 80 + kX / 8)), want)
                << "pass " << k << " row " << r;
        }
        ecp_kill(clip);
    }
}

// The box order comes from the seed: the same seed draws the same boxes first,
// another seed other boxes.
TEST(GfxSteps, BoxDissolveOrderFollowsItsSeed) {
    auto first_boxes = [](long seed) {
        boot_mode3();
        set_box(0, 0, 80, 480, 7);
        box_dissolve_seed(seed);
        EXPECT_TRUE(run_steps(12, [] { box_screen(nullptr); })) << seed;
        box_dissolve_seed(-1);
        return planes_hash(0, 480);
    };
    const uint64_t a = first_boxes(5);
    EXPECT_EQ(first_boxes(5), a) << "same seed, same order";
    EXPECT_NE(first_boxes(6), a) << "another seed, another order";
    EXPECT_NE(a, [] {
        boot_mode3();
        set_box(0, 0, 80, 480, 7);
        return planes_hash(0, 480);
    }()) << "boxes were drawn";
}
