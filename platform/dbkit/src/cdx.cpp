// CDX compound indexes: a tag directory (itself a tag whose keys are the tag
// names and whose record numbers are the offsets of the tag headers), then one
// B-tree per tag. Interior nodes hold key, big-endian record number and child
// offset; leaf nodes hold bit-packed record number / duplicate count / trailing
// count entries from the front and the remaining key bytes from the back.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "bytes.h"
#include "dbkit/files.h"

namespace dbkit {

namespace {

constexpr size_t header_size = 512;
constexpr size_t node_header = 12;
constexpr size_t leaf_header = 24;
constexpr uint16_t max_key_length = 240;
constexpr int max_depth = 64;
constexpr uint8_t option_for = 0x08;
constexpr size_t collation_at = 494; // 8 bytes before the sort order
constexpr size_t collation_size = 8;
constexpr size_t for_pool_at = 504; // position and length of the FOR text in the pool
constexpr size_t key_pool_at = 508; // position and length of the key text
constexpr size_t tag_room = 1024;   // a tag header and its expression pool

struct LeafLayout {
    uint32_t rec_mask;
    uint8_t dup_mask, trail_mask, rec_bits, dup_bits, bytes;
};

// Points each key at its bytes, once key_bytes holds them all.
void point_keys(CdxNode& n, uint16_t key_length) {
    for (size_t i = 0; i < n.keys.size(); ++i)
        n.keys[i].key = std::string_view(n.key_bytes).substr(i * key_length, key_length);
}

bool decode_interior(std::span<const uint8_t> b, uint16_t count, uint16_t key_length, CdxNode& n) {
    size_t entry = key_length + 8u;
    if (count * entry > cdx_node_size - node_header) return false;
    n.keys.resize(count);
    n.key_bytes.resize(size_t{count} * key_length);
    for (size_t i = 0; i < count; ++i) {
        size_t at = node_header + i * entry;
        std::memcpy(n.key_bytes.data() + i * key_length, b.data() + at, key_length);
        n.keys[i].recno = be32(b, at + key_length);
        n.keys[i].child = be32(b, at + key_length + 4);
    }
    point_keys(n, key_length);
    return true;
}

bool leaf_layout(std::span<const uint8_t> b, LeafLayout& l) {
    l.rec_mask = le32(b, 14);
    l.dup_mask = b[18];
    l.trail_mask = b[19];
    l.rec_bits = b[20];
    l.dup_bits = b[21];
    uint8_t trail_bits = b[22];
    l.bytes = b[23];
    if (l.bytes < 1 || l.bytes > 8 || l.rec_bits > 32 || l.dup_bits > 16 || trail_bits > 16)
        return false;
    return l.rec_bits + l.dup_bits + trail_bits <= l.bytes * 8;
}

bool decode_leaf(std::span<const uint8_t> b, uint16_t count, uint16_t key_length, uint8_t fill,
                 CdxNode& n) {
    LeafLayout l{};
    if (!leaf_layout(b, l)) return false;
    if (count * size_t{l.bytes} > cdx_node_size - leaf_header) return false;
    size_t key_end = cdx_node_size;
    size_t info_end = leaf_header + count * size_t{l.bytes};
    n.keys.resize(count);
    n.key_bytes.resize(size_t{count} * key_length);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = leaf_header + i * l.bytes;
        uint64_t v = 0;
        if (at + 8 <= cdx_node_size) { // one little-endian word, cut to the entry
            for (size_t j = 0; j < 8; ++j) v |= uint64_t{b[at + j]} << (8 * j);
            if (l.bytes < 8) v &= (uint64_t{1} << (8 * l.bytes)) - 1;
        } else {
            for (size_t j = 0; j < l.bytes; ++j) v |= uint64_t{b[at + j]} << (8 * j);
        }
        uint32_t rec = static_cast<uint32_t>(v) & l.rec_mask;
        size_t dup = (v >> l.rec_bits) & l.dup_mask;
        size_t trail = (v >> (l.rec_bits + l.dup_bits)) & l.trail_mask;
        const size_t prev_size = i > 0 ? key_length : 0;
        if (dup + trail > key_length || dup > prev_size) return false;
        size_t fresh = key_length - dup - trail;
        if (key_end < info_end + fresh) return false;
        key_end -= fresh;
        // The duplicated bytes come from the key before.
        char* key = n.key_bytes.data() + i * key_length;
        if (dup > 0) std::memcpy(key, key - key_length, dup);
        std::memcpy(key + dup, b.data() + key_end, fresh);
        std::memset(key + dup + fresh, fill, trail);
        n.keys[i].recno = rec;
    }
    point_keys(n, key_length);
    return true;
}

std::shared_ptr<const CdxNode> decode_node(CdxFile& f, uint32_t offset, uint16_t key_length,
                                           uint8_t fill) {
    std::array<uint8_t, cdx_node_size> b{};
    if (offset < header_size || !source_read(f.src, offset, b)) return nullptr;
    ++f.node_reads;
    auto n = std::make_shared<CdxNode>();
    n->attributes = le16(b, 0);
    uint16_t count = le16(b, 2);
    n->left = le32(b, 4);
    n->right = le32(b, 8);
    if (n->attributes > 7) return nullptr; // bits: 1 root, 2 leaf, 4 set by some writers
    bool ok = n->leaf() ? decode_leaf(b, count, key_length, fill, *n)
                        : decode_interior(b, count, key_length, *n);
    if (!ok) return nullptr;
    return n;
}

uint64_t node_limit(const CdxFile& f) {
    return f.src.size / cdx_node_size + 1;
}

int compare_prefix(std::string_view key, std::string_view text) {
    size_t n = std::min(key.size(), text.size());
    int c = std::memcmp(key.data(), text.data(), n);
    if (c != 0 || n == text.size()) return c;
    return -1; // key shorter than the text sorts first
}

// Leftmost leaf under `offset`, or an error.
std::shared_ptr<const CdxNode> descend_first(CdxFile& f, const CdxTagInfo& tag, uint32_t& offset) {
    for (int depth = 0; depth < max_depth; ++depth) {
        auto n = cdx_node(f, tag, offset);
        if (!n) return nullptr;
        if (n->leaf()) return n;
        if (n->keys.empty()) return nullptr;
        offset = n->keys.front().child;
    }
    return nullptr;
}

// Moves to the first key at or after (leaf, index), following right siblings.
CdxResult settle(CdxFile& f, const CdxTagInfo& tag, CdxCursor& c) {
    while (true) {
        auto n = cdx_node(f, tag, c.leaf);
        if (!n || !n->leaf()) return CdxResult::damaged;
        if (c.index < n->keys.size()) {
            c.eof = false;
            return CdxResult::ok;
        }
        if (n->right == cdx_no_node) {
            c.eof = true;
            return CdxResult::ok;
        }
        if (++c.steps > node_limit(f)) return CdxResult::damaged;
        c.back_steps = 0;
        c.leaf = n->right;
        c.index = 0;
    }
}

// Rightmost leaf under `offset`, or an error.
std::shared_ptr<const CdxNode> descend_last(CdxFile& f, const CdxTagInfo& tag, uint32_t& offset) {
    for (int depth = 0; depth < max_depth; ++depth) {
        auto n = cdx_node(f, tag, offset);
        if (!n) return nullptr;
        if (n->leaf()) return n;
        if (n->keys.empty()) return nullptr;
        offset = n->keys.back().child;
    }
    return nullptr;
}

// Moves to the last key of the first leaf with keys at or before c.leaf,
// following left siblings; bof when there is none.
CdxResult settle_back(CdxFile& f, const CdxTagInfo& tag, CdxCursor& c, bool& bof) {
    bof = false;
    while (true) {
        auto n = cdx_node(f, tag, c.leaf);
        if (!n || !n->leaf()) return CdxResult::damaged;
        if (!n->keys.empty()) {
            c.index = static_cast<uint32_t>(n->keys.size() - 1);
            c.eof = false;
            return CdxResult::ok;
        }
        if (n->left == cdx_no_node) {
            bof = true;
            return CdxResult::ok;
        }
        if (++c.back_steps > node_limit(f)) return CdxResult::damaged;
        c.steps = 0;
        c.leaf = n->left;
    }
}

bool read_tag_header(CdxFile& f, CdxTagInfo& t) {
    std::array<uint8_t, header_size> h{};
    if (!source_read(f.src, t.header, h)) return false;
    t.root = le32(h, 0);
    t.key_length = le16(h, 12);
    t.options = h[14];
    t.descending = le16(h, 502) != 0;
    t.has_for = (t.options & option_for) != 0;
    auto name = std::span(h).subspan(collation_at, collation_size);
    t.collation.assign(name.begin(), std::find(name.begin(), name.end(), uint8_t{0}));
    while (!t.collation.empty() && t.collation.back() == ' ') t.collation.pop_back();
    if (t.key_length < 1 || t.key_length > max_key_length) return false;
    // The expression pool follows the header: key and FOR texts by position
    // and length, each ending at its first NUL.
    std::array<uint8_t, header_size> pool{};
    if (!source_read(f.src, t.header + header_size, pool)) return false;
    auto text_at = [&](size_t pos_at, std::string& out) {
        const size_t pos = std::min<size_t>(le16(h, pos_at), header_size);
        const size_t length = std::min<size_t>(le16(h, pos_at + 2), header_size - pos);
        auto from = pool.begin() + static_cast<std::ptrdiff_t>(pos);
        auto end = std::find(from, from + static_cast<std::ptrdiff_t>(length), uint8_t{0});
        out.assign(from, end);
    };
    text_at(key_pool_at, t.expression);
    if (t.has_for) text_at(for_pool_at, t.for_expression);
    return true;
}

// FoxPro's sortable form of a double: big-endian, the sign bit set for
// positive values, every bit inverted for negative ones.
std::string double_key(double v) {
    if (v == 0) v = 0; // -0 sorts as 0
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    bits = (bits >> 63) ? ~bits : bits | (uint64_t{1} << 63);
    std::string k(8, '\0');
    for (size_t i = 0; i < 8; ++i) k[i] = static_cast<char>(bits >> (56 - 8 * i));
    return k;
}

// Julian day number of a YYYYMMDD date, the value of a date key.
std::optional<long> julian_day(std::string_view text) {
    if (text.size() != 8 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const long y = std::stol(std::string(text.substr(0, 4)));
    const long m = std::stol(std::string(text.substr(4, 2)));
    const long d = std::stol(std::string(text.substr(6, 2)));
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    const long a = (m - 14) / 12;
    return (1461 * (y + 4800 + a)) / 4 + (367 * (m - 2 - 12 * a)) / 12 -
           (3 * ((y + 4900 + a) / 100)) / 4 + d - 32075;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

} // namespace

std::shared_ptr<const CdxNode> cdx_node(CdxFile& f, const CdxTagInfo& tag, uint32_t offset) {
    ++f.clock;
    CdxFile::Slot* oldest = &f.cache[0];
    for (auto& s : f.cache) {
        if (s.node && s.offset == offset && s.key_length == tag.key_length && s.fill == tag.fill) {
            s.used = f.clock;
            return s.node;
        }
        if (s.used < oldest->used) oldest = &s;
    }
    const uint64_t key = offset | (uint64_t{tag.key_length} << 32) | (uint64_t{tag.fill} << 48);
    std::shared_ptr<const CdxNode> n;
    if (f.shared) {
        auto it = f.shared->nodes.find(key);
        if (it != f.shared->nodes.end()) n = it->second;
    }
    if (!n) {
        n = decode_node(f, offset, tag.key_length, tag.fill);
        if (!n) return nullptr;
        if (f.shared) {
            if (f.shared->nodes.size() >= SharedNodes::limit) f.shared->nodes.clear();
            f.shared->nodes.emplace(key, n);
        }
    }
    *oldest = CdxFile::Slot{offset, tag.fill, tag.key_length, f.clock, n};
    return n;
}

namespace {

bool read_directory(CdxFile& f) {
    f.tags.clear();
    std::array<uint8_t, header_size> h{};
    if (!source_read(f.src, 0, h)) return false;
    CdxTagInfo dir;
    dir.name = "";
    dir.root = le32(h, 0);
    dir.key_length = le16(h, 12);
    if (dir.key_length < 1 || dir.key_length > max_key_length) return false;
    CdxCursor c;
    if (cdx_top(f, dir, c) != CdxResult::ok) return false;
    std::set<std::string> names;
    while (!c.eof) {
        CdxKey k;
        if (!cdx_current(f, dir, c, k)) return false;
        CdxTagInfo t;
        t.name = k.key;
        while (!t.name.empty() && (t.name.back() == ' ' || t.name.back() == '\0'))
            t.name.pop_back();
        t.header = k.recno;
        // Each tag has a header and pool of its own after the directory's.
        if ((f.tags.size() + 2) * uint64_t{tag_room} > f.src.size) return false;
        std::string upper = t.name;
        for (char& ch : upper) ch = ascii_upper(static_cast<uint8_t>(ch));
        if (!names.insert(upper).second) return false;
        if (!read_tag_header(f, t)) return false;
        f.tags.push_back(std::move(t));
        if (cdx_next(f, dir, c) != CdxResult::ok) return false;
    }
    return true;
}

} // namespace

bool cdx_open(CdxFile& f) {
    Derived* shared = source_derived(f.src);
    f.shared = nullptr;
    if (shared) {
        if (!shared->cdx_nodes) shared->cdx_nodes = std::make_shared<SharedNodes>();
        f.shared = shared->cdx_nodes;
        if (shared->cdx_tags) {
            f.tags = *shared->cdx_tags;
            return true;
        }
    }
    if (!read_directory(f)) return false;
    if (shared) shared->cdx_tags = std::make_shared<const std::vector<CdxTagInfo>>(f.tags);
    return true;
}

void cdx_set_key_type(CdxTagInfo& tag, const std::vector<FieldInfo>& fields) {
    const char type = expression_type(tag.expression, fields);
    tag.key_type = type ? type : 'C';
    tag.fill = tag.key_type == 'C' ? ' ' : 0;
}

bool cdx_tag_readable(const CdxTagInfo& tag) {
    // Keys are compared as bytes: a tag in another collating sequence stores
    // weights, not the field text, and cannot be sought with it.
    return tag.collation.empty() || tag.collation == "MACHINE";
}

std::string cdx_seek_key(const CdxTagInfo& tag, std::string_view text) {
    const std::string_view t = trimmed(text);
    if (tag.key_type == 'D' && tag.key_length == 8) {
        if (t.empty()) return double_key(0); // the empty date
        if (auto day = julian_day(t)) return double_key(static_cast<double>(*day));
    } else if (tag.key_type == 'N' && !t.empty()) {
        const std::string s(t);
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        if (end == s.c_str() + s.size()) {
            if (tag.key_length == 8) return double_key(v);
            if (tag.key_length == 4 && v >= INT32_MIN && v <= INT32_MAX) { // integer fields
                const uint32_t x = static_cast<uint32_t>(static_cast<int32_t>(v)) ^ 0x80000000u;
                return {static_cast<char>(x >> 24), static_cast<char>(x >> 16),
                        static_cast<char>(x >> 8), static_cast<char>(x)};
            }
        }
    }
    return std::string(text);
}

CdxResult cdx_top(CdxFile& f, const CdxTagInfo& tag, CdxCursor& c) {
    c = CdxCursor{};
    uint32_t offset = tag.root;
    if (!descend_first(f, tag, offset)) return CdxResult::damaged;
    c.leaf = offset;
    c.index = 0;
    return settle(f, tag, c);
}

CdxResult cdx_next(CdxFile& f, const CdxTagInfo& tag, CdxCursor& c) {
    if (c.eof) return CdxResult::ok;
    ++c.index;
    return settle(f, tag, c);
}

CdxResult cdx_prev(CdxFile& f, const CdxTagInfo& tag, CdxCursor& c, bool& bof) {
    bof = false;
    if (c.eof) {
        c = CdxCursor{};
        uint32_t offset = tag.root;
        if (!descend_last(f, tag, offset)) return CdxResult::damaged;
        c.leaf = offset;
        CdxResult r = settle_back(f, tag, c, bof);
        if (bof) c.eof = true; // an empty tag
        return r;
    }
    if (c.index > 0) {
        --c.index;
        return CdxResult::ok;
    }
    auto n = cdx_node(f, tag, c.leaf);
    if (!n || !n->leaf()) return CdxResult::damaged;
    if (n->left == cdx_no_node) {
        bof = true;
        return CdxResult::ok;
    }
    CdxCursor back = c;
    if (++back.back_steps > node_limit(f)) return CdxResult::damaged;
    back.steps = 0;
    back.leaf = n->left;
    CdxResult r = settle_back(f, tag, back, bof);
    if (r == CdxResult::ok && !bof) c = back;
    return r;
}

CdxResult cdx_seek(CdxFile& f, const CdxTagInfo& tag, std::string_view text, CdxCursor& c,
                   bool& found, bool after) {
    found = false;
    c = CdxCursor{};
    std::string_view probe = text.substr(0, std::min<size_t>(text.size(), tag.key_length));
    auto beyond = [&](std::string_view key) {
        const int cmp = compare_prefix(key, probe);
        return after ? cmp > 0 : cmp >= 0;
    };
    uint32_t offset = tag.root;
    for (int depth = 0;; ++depth) {
        if (depth >= max_depth) return CdxResult::damaged;
        auto n = cdx_node(f, tag, offset);
        if (!n) return CdxResult::damaged;
        auto at = std::find_if(n->keys.begin(), n->keys.end(),
                               [&](const CdxNodeKey& k) { return beyond(k.key); });
        if (n->leaf()) {
            c.leaf = offset;
            c.index = static_cast<uint32_t>(at - n->keys.begin());
            break;
        }
        if (at == n->keys.end()) {
            c.eof = true; // every key sorts before the text
            return CdxResult::ok;
        }
        offset = at->child;
    }
    if (settle(f, tag, c) != CdxResult::ok) return CdxResult::damaged;
    // Keys before the text can remain in a sibling reached by settle; skip them.
    while (!c.eof) {
        CdxKey k;
        if (!cdx_current(f, tag, c, k)) return CdxResult::damaged;
        if (beyond(k.key)) break;
        if (cdx_next(f, tag, c) != CdxResult::ok) return CdxResult::damaged;
    }
    if (c.eof) return CdxResult::ok;
    CdxKey k;
    if (!cdx_current(f, tag, c, k)) return CdxResult::damaged;
    found = text.size() <= tag.key_length && compare_prefix(k.key, probe) == 0;
    return CdxResult::ok;
}

CdxResult cdx_order_top(CdxFile& f, const CdxTagInfo& tag, CdxCursor& c) {
    if (!tag.descending) return cdx_top(f, tag, c);
    c = CdxCursor{};
    bool bof = false;
    return cdx_prev(f, tag, c, bof); // from eof: the last key stored (an empty tag stays eof)
}

CdxResult cdx_order_next(CdxFile& f, const CdxTagInfo& tag, CdxCursor& c) {
    if (!tag.descending) return cdx_next(f, tag, c);
    if (c.eof) return CdxResult::ok;
    bool bof = false;
    const CdxResult r = cdx_prev(f, tag, c, bof);
    if (bof) c.eof = true; // past the first key stored: the end of this order
    return r;
}

CdxResult cdx_order_prev(CdxFile& f, const CdxTagInfo& tag, CdxCursor& c, bool& bof) {
    if (!tag.descending) return cdx_prev(f, tag, c, bof);
    bof = false;
    if (c.eof) return cdx_top(f, tag, c); // the last key of this order
    const CdxCursor here = c;
    const CdxResult r = cdx_next(f, tag, c);
    if (r == CdxResult::ok && c.eof) {
        c = here; // before the first key of this order: stay on it
        bof = true;
    }
    return r;
}

CdxResult cdx_order_seek(CdxFile& f, const CdxTagInfo& tag, std::string_view text, CdxCursor& c,
                         bool& found) {
    if (!tag.descending) return cdx_seek(f, tag, text, c, found);
    // The last key stored that is at most the text over its length: the
    // first of this order that begins with it, or the one that would follow it.
    found = false;
    bool ignored = false, bof = false;
    if (cdx_seek(f, tag, text, c, ignored, true) != CdxResult::ok) return CdxResult::damaged;
    if (cdx_prev(f, tag, c, bof) != CdxResult::ok) return CdxResult::damaged;
    if (bof || c.eof) {
        c = CdxCursor{}; // every key sorts after the text: past the end of this order
        return CdxResult::ok;
    }
    CdxKey k;
    if (!cdx_current(f, tag, c, k)) return CdxResult::damaged;
    const std::string_view probe = text.substr(0, std::min<size_t>(text.size(), tag.key_length));
    found = text.size() <= tag.key_length && compare_prefix(k.key, probe) == 0;
    return CdxResult::ok;
}

bool cdx_current(CdxFile& f, const CdxTagInfo& tag, const CdxCursor& c, CdxKey& out) {
    if (c.eof) return false;
    auto n = cdx_node(f, tag, c.leaf);
    if (!n || c.index >= n->keys.size()) return false;
    const CdxNodeKey& k = n->keys[c.index];
    out.key.assign(k.key);
    out.recno = k.recno;
    out.child = k.child;
    return true;
}

bool cdx_current_recno(CdxFile& f, const CdxTagInfo& tag, const CdxCursor& c, uint32_t& recno) {
    if (c.eof) return false;
    auto n = cdx_node(f, tag, c.leaf);
    if (!n || c.index >= n->keys.size()) return false;
    recno = n->keys[c.index].recno;
    return true;
}

} // namespace dbkit
