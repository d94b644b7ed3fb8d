/*
 * Every hook appends to one shared state, st, and takes its order number from a single counter, so
 * text, pictures and fills can be put back in drawing order. A glyph either extends the newest
 * text run or starts another. A picture or fill is stored first, then used to drop older items
 * that it and other later boxes hide. While a picture scope is open, the glyph, picture and fill
 * hooks record nothing. The finished record becomes tab-separated text, and the parser turns such
 * text into a separate record without touching st.
 */
#include "drawlog.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <utility>

#include "pc/machine.h"
#include "pc/pc.h"

bool drawlog_on = false;

namespace {

struct DrawlogState {
    draw_record rec;
    // Starts at 1 so that 0 can mean "no run" in open_run. Clearing the record does not reset it,
    // so order numbers keep rising from one record to the next.
    uint32_t next_order = 1;
    uint32_t open_run = 0; // order of the run glyphs may join, 0 none
    int picture_depth = 0;
    // Names keyed by clip address. They outlive a clear, so a clip named earlier is still known
    // after it.
    std::vector<std::pair<const void*, std::string>> names;
};
DrawlogState st;

// A long run with few full covers would grow without end: past this many
// items the oldest half goes.
constexpr size_t kMaxItems = 20000;

bool empty(const draw_box& b) {
    return b.x1 <= b.x0 || b.y1 <= b.y0;
}

// An empty box adds nothing to the result. Without these tests a default box at 0,0 would stretch
// each union to the screen's corner.
draw_box join(const draw_box& a, const draw_box& b) {
    if (empty(a)) return b;
    if (empty(b)) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

template <typename T>
void trim(std::vector<T>& v) {
    // The limit applies to each list by itself: at 20001 items the first 10000 go and 10001 stay,
    // the newest among them.
    if (v.size() > kMaxItems) v.erase(v.begin(), v.begin() + static_cast<long>(v.size() / 2));
}

// Boxes that only share an edge do not meet: x 0..10 and x 10..20 have no pixel in common.
bool meets(const draw_box& a, const draw_box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Whether the opaque boxes drawn after `order` together cover `b` whole:
// row by row, their spans over that row must leave no gap.
bool covered_after(uint32_t order, const draw_box& b) {
    std::vector<draw_box> over;
    for (const draw_picture& p : st.rec.pictures)
        if (p.order > order && meets(p.box, b)) over.push_back(p.box);
    for (const draw_fill& f : st.rec.fills)
        if (f.order > order && meets(f.box, b)) over.push_back(f.box);
    if (over.empty()) return false;
    std::vector<std::pair<int, int>> spans;
    for (int y = b.y0; y < b.y1; ++y) {
        spans.clear();
        for (const draw_box& o : over)
            if (o.y0 <= y && y < o.y1) spans.emplace_back(o.x0, o.x1);
        std::sort(spans.begin(), spans.end());
        int reached = b.x0;
        for (const auto& [x0, x1] : spans) {
            // Spans are sorted by left edge, so a start beyond `reached` is a gap no later span
            // can fill. For b at x 0..10, spans 0..6 and 4..10 reach 10 and cover the row; 0..4
            // and 6..10 stop at 4 and do not.
            if (x0 > reached) break;
            reached = std::max(reached, x1);
        }
        if (reached < b.x1) return false;
    }
    return true;
}

// Drops what the opaque boxes drawn since now cover whole, among the items
// that the newest box `by` meets.
void cover(const draw_box& by) {
    draw_record& r = st.rec;
    auto hidden = [&](uint32_t order, const draw_box& b) {
        // The cheap overlap test runs first, because an item the new box does not touch cannot
        // have become hidden through it.
        return meets(b, by) && covered_after(order, b);
    };
    std::erase_if(r.texts, [&](const draw_text_run& t) {
        // Text counts as hidden once its set pixels are covered, even if blank margins of its
        // cells still show. A run without ink, such as one of blanks, is judged by its cells.
        return hidden(t.order, empty(t.ink) ? t.cell : t.ink);
    });
    // Dropping a hidden box loses no cover for older items, since the later boxes that hid it
    // cover the same area.
    std::erase_if(r.pictures, [&](const draw_picture& p) { return hidden(p.order, p.box); });
    std::erase_if(r.fills, [&](const draw_fill& f) { return hidden(f.order, f.box); });
    // A glyph drawn after the box must not join a run from before it: it would take the older
    // order number and count as lying under the box.
    st.open_run = 0;
}

std::string name_of(const void* clip) {
    if (!clip) return {};
    for (const auto& [c, n] : st.names)
        if (c == clip) return n;
    return {};
}

// The pixels set in a glyph's bitmap, as a box at (x, y).
draw_box ink_of(int x, int y, int height, int width, int bwidth, const uint8_t* bits) {
    draw_box b{};
    if (!bits || bwidth <= 0) return b;
    // Keeps the column loop inside the row's bytes when the stated width is larger than the
    // bitmap. Bits run from the high end: column 10 is byte 1, mask 20h.
    width = std::min(width, bwidth * 8);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if (bits[r * bwidth + c / 8] & (0x80 >> (c & 7)))
                b = join(b, draw_box{x + c, y + r, x + c + 1, y + r + 1});
    return b;
}

// Tabs separate fields and line feeds end items, so neither may appear raw in a string. The
// backslash is doubled so that the escapes can be told from literal text.
void put_escaped(std::string& out, const std::string& s) {
    for (const char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
}

std::string unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is. Before a
        // character other than t or n it is dropped and that character stays, which also restores
        // a doubled backslash.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char n = s[++i];
        out += n == 't' ? '\t' : n == 'n' ? '\n' : n;
    }
    return out;
}

void put_box(std::string& out, const draw_box& b) {
    for (const int v : {b.x0, b.y0, b.x1, b.y1}) out += '\t' + std::to_string(v);
}

// Returns at least one field, even for an empty line, so the caller may read f[0] untested. A
// trailing tab yields an empty last field, which is how an empty name or label keeps its place.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> f;
    size_t at = 0;
    for (;;) {
        const size_t tab = line.find('\t', at);
        f.push_back(line.substr(at, tab == std::string_view::npos ? tab : tab - at));
        if (tab == std::string_view::npos) return f;
        at = tab + 1;
    }
}

bool to_int(std::string_view s, int& v) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole field must be digits with an optional minus: "12x", " 12" and an empty field all
    // fail.
    return ec == std::errc{} && p == s.data() + s.size();
}

bool to_box(const std::vector<std::string_view>& f, size_t at, draw_box& b) {
    return f.size() >= at + 4 && to_int(f[at], b.x0) && to_int(f[at + 1], b.y0) &&
           to_int(f[at + 2], b.x1) && to_int(f[at + 3], b.y1);
}

bool to_order(std::string_view s, uint32_t& order) {
    int v = 0;
    // Read through an int, so an order above 2147483647 is refused as well as a negative one.
    if (!to_int(s, v) || v < 0) return false;
    order = static_cast<uint32_t>(v);
    return true;
}

void parse_line(std::string_view line, draw_record& r) {
    const auto f = fields(line);
    // The field count is tested before any index is used: tag, order, two boxes of four, font,
    // colour and string make 13. An item whose numbers do not parse is left out whole.
    if (f[0] == "text" && f.size() >= 13) {
        draw_text_run t;
        if (to_order(f[1], t.order) && to_box(f, 2, t.cell) && to_box(f, 6, t.ink) &&
            to_int(f[10], t.font) && to_int(f[11], t.colour)) {
            t.text = unescape(f[12]);
            r.texts.push_back(std::move(t));
        }
    } else if (f[0] == "pic" && f.size() >= 7) {
        draw_picture p;
        if (to_order(f[1], p.order) && to_box(f, 2, p.box)) {
            p.name = unescape(f[6]);
            r.pictures.push_back(std::move(p));
        }
    } else if (f[0] == "dac" && f.size() >= 2) {
        std::string_view v = f[1];
        while (v.size() >= 6) {
            std::array<uint8_t, 3> c{};
            for (size_t k = 0; k < 3; ++k) {
                int x = 0;
                const auto [p, ec] = std::from_chars(v.data() + 2 * k, v.data() + 2 * k + 2, x, 16);
                // Both characters must be hex digits in use; a bad pair ends the line, and the
                // colours already read from it stay.
                if (ec != std::errc{} || p != v.data() + 2 * k + 2) return;
                c[k] = static_cast<uint8_t>(x);
            }
            r.dac.push_back(c);
            // Skips six digits and the blank after them. The last colour has no blank, hence the
            // smaller of the two lengths.
            v.remove_prefix(std::min<size_t>(v.size(), 7));
        }
    } else if (f[0] == "fill" && f.size() >= 8) {
        draw_fill d;
        if (to_order(f[1], d.order) && to_box(f, 2, d.box) && to_int(f[6], d.colour)) {
            d.label = unescape(f[7]);
            r.fills.push_back(std::move(d));
        }
    }
}

} // namespace

namespace {

// The record with the colours the indexes show at the time of the screenshot.
std::string shot_text() {
    const pc::Vga& v = pc::machine().vga;
    std::string line = "dac\t";
    static const char hex[] = "0123456789abcdef";
    for (int i = 0; i < 256; ++i) {
        uint8_t index = static_cast<uint8_t>(i);
        // In 16-colour modes the first 16 indexes pass through the palette registers before the
        // DAC; the others are only masked.
        if (v.geom.kind == pc::ScanKind::planar16 && i < 16)
            index = pc::vga_attr_to_dac(v, index);
        else
            index = static_cast<uint8_t>(index & v.dac_mask);
        if (i > 0) line += ' ';
        for (const uint8_t c : v.dac[index]) {
            const uint8_t b = pc::dac_to_8bit(c);
            line += hex[b >> 4];
            line += hex[b & 15];
        }
    }
    return drawlog_text() + line + '\n';
}

} // namespace

void drawlog_setup() {
    if (!pc::draw_record_wanted()) return;
    drawlog_enable(true);
    pc::set_shot_annex(&shot_text);
}

void drawlog_enable(bool on) {
    drawlog_clear();
    drawlog_on = on;
}

void drawlog_clear() {
    st.rec = draw_record{};
    st.open_run = 0;
    // This may run while a picture scope is open, so the scope's destructor tests the depth before
    // lowering it.
    st.picture_depth = 0;
}

const draw_record& drawlog_get() {
    return st.rec;
}

void drawlog_text_start() {
    st.open_run = 0;
}

void drawlog_glyph(int x, int y, int advance, int height, int width, int bwidth,
                   const uint8_t* bits, int font, int colour, unsigned char ch) {
    if (!drawlog_on || st.picture_depth > 0) return;
    const draw_box cell{x, y, x + std::max(advance, 0), y + std::max(height, 0)};
    const draw_box ink = ink_of(x, y, height, width, bwidth, bits);
    auto& texts = st.rec.texts;
    // The order comparison makes sure the last run in the list is still the open one.
    if (st.open_run != 0 && !texts.empty() && texts.back().order == st.open_run) {
        draw_text_run& t = texts.back();
        // A glyph joins only on the same top line, in the same font and colour, at or right of the
        // run's end. With the end at x 50, a glyph at 50 is appended directly, one at 58 after a
        // single blank whatever the gap, and one at 49 starts a new run.
        if (t.font == font && t.colour == colour && t.cell.y0 == y && x >= t.cell.x1) {
            if (x > t.cell.x1) t.text += ' ';
            t.text += static_cast<char>(ch);
            t.cell.x1 = cell.x1;
            t.ink = join(t.ink, ink);
            return;
        }
    }
    draw_text_run t;
    t.order = st.next_order++;
    t.cell = cell;
    t.ink = ink;
    t.font = font;
    t.colour = colour;
    t.text = std::string(1, static_cast<char>(ch));
    texts.push_back(std::move(t));
    trim(texts);
    st.open_run = texts.back().order;
}

void drawlog_name_clip(const void* clip, const char* name) {
    if (!clip) return;
    // Removing the old entry first leaves one name per address, so a reused address does not find
    // the name of an earlier clip.
    std::erase_if(st.names, [clip](const auto& e) { return e.first == clip; });
    if (name) st.names.emplace_back(clip, name);
}

void drawlog_picture(const void* clip, int x, int y, int w, int h) {
    if (!drawlog_on || st.picture_depth > 0 || w <= 0 || h <= 0) return;
    const draw_box box{x, y, x + w, y + h};
    // The name is copied at placement, so renaming or forgetting the clip later leaves this entry
    // alone. The entry must be in the list before cover() runs, because the covering boxes are
    // read from there.
    st.rec.pictures.push_back(draw_picture{st.next_order++, box, name_of(clip)});
    cover(box);
    trim(st.rec.pictures);
}

void drawlog_fill(int x, int y, int w, int h, int colour) {
    if (!drawlog_on || st.picture_depth > 0 || w <= 0 || h <= 0) return;
    const draw_box box{x, y, x + w, y + h};
    st.rec.fills.push_back(draw_fill{st.next_order++, box, colour, {}});
    cover(box);
    trim(st.rec.fills);
}

void drawlog_label_fill(const char* label) {
    if (!drawlog_on || st.rec.fills.empty() || !label) return;
    st.rec.fills.back().label = label;
}

drawlog_picture_scope::drawlog_picture_scope(const void* clip, int x, int y, int w, int h)
    : active(drawlog_on && w > 0 && h > 0) {
    if (!active) return;
    // The picture is recorded before the depth goes up, since drawlog_picture() ignores calls at
    // any depth above 0. In a nested scope it therefore adds nothing, but the depth still rises
    // and falls in step.
    drawlog_picture(clip, x, y, w, h);
    ++st.picture_depth;
}

drawlog_picture_scope::~drawlog_picture_scope() {
    // `active` remembers whether this scope raised the depth, so switching recording on or off in
    // between does not unbalance it.
    if (active && st.picture_depth > 0) --st.picture_depth;
}

std::string drawlog_text() {
    struct Item {
        uint32_t order;
        std::string line;
    };
    std::vector<Item> items;
    const draw_record& r = st.rec;
    for (const draw_text_run& t : r.texts) {
        std::string l = "text\t" + std::to_string(t.order);
        put_box(l, t.cell);
        put_box(l, t.ink);
        l += '\t' + std::to_string(t.font) + '\t' + std::to_string(t.colour) + '\t';
        put_escaped(l, t.text);
        items.push_back({t.order, std::move(l)});
    }
    for (const draw_picture& p : r.pictures) {
        std::string l = "pic\t" + std::to_string(p.order);
        put_box(l, p.box);
        l += '\t';
        put_escaped(l, p.name);
        items.push_back({p.order, std::move(l)});
    }
    for (const draw_fill& f : r.fills) {
        std::string l = "fill\t" + std::to_string(f.order);
        put_box(l, f.box);
        l += '\t' + std::to_string(f.colour) + '\t';
        put_escaped(l, f.label);
        items.push_back({f.order, std::move(l)});
    }
    // The three lists are joined here by order number; the shared counter gives no two recorded
    // items the same one.
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.order < b.order; });
    std::string out;
    for (const Item& i : items) out += i.line + '\n';
    return out;
}

draw_record drawlog_parse(const std::string& text) {
    draw_record r;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) parse_line(line, r);
    return r;
}
