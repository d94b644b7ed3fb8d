// CDX output: per tag a B-tree of compressed leaves and, when the keys do not
// fit one node, interior levels up to a single root; a directory tag whose
// keys are the tag names and whose record numbers are the tag header offsets.
#include <algorithm>
#include <cctype>

#include "dbkit/files.h"
#include "dbwrite.h"

namespace dbtools {

namespace {

// Sizes in bytes. leaf_space is what a 512-byte node has left after the 24 bytes of leaf header
// that write_leaf fills; none marks a missing neighbour node.
constexpr size_t node = 512;
constexpr size_t tag_header = 1024;
constexpr size_t leaf_space = 488;
constexpr uint32_t none = 0xFFFFFFFFu;

// One index entry. The key has the tag's full length, padding included; recno is a record number
// from 1, or in the directory tag the file offset of a tag header.
struct Entry {
    std::string key;
    uint32_t recno;
};

void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// High byte first, used for the record number and child offset in interior nodes; the headers and
// the packed leaf entries are low byte first.
void put32be(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Bits needed to hold v, at least one: 0 gives 1, 10 gives 4, 255 gives 8 and 256 gives 9.
int bits_for(uint32_t v) {
    int n = 0;
    while (n < 32 && (v >> n) != 0) ++n;
    return std::max(n, 1);
}

// Widths in bits of the three parts of a packed leaf entry (record number, count of leading bytes
// shared with the key before, count of trailing fill bytes), and the entry's size in bytes.
struct LeafBits {
    int rec, dup, trail, bytes;
};

// Both counts can reach the key length, so they get its width; the record number takes the bits
// left after rounding up to whole bytes, at least three. For 10-byte keys and 1000 records: 10 + 4
// + 4 = 18 bits, so 3 bytes, with 24 - 8 = 16 bits for the record number.
LeafBits leaf_bits(uint32_t max_recno, size_t key_length) {
    LeafBits l{};
    l.dup = l.trail = bits_for(static_cast<uint32_t>(key_length));
    int need = bits_for(max_recno) + l.dup + l.trail;
    l.bytes = std::max(3, (need + 7) / 8);
    l.rec = std::min(32, l.bytes * 8 - l.dup - l.trail);
    return l;
}

size_t trailing(const std::string& k, uint8_t fill) {
    size_t n = 0;
    while (n < k.size() && static_cast<uint8_t>(k[k.size() - 1 - n]) == fill) ++n;
    return n;
}

size_t common(const std::string& a, const std::string& b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

// Splits sorted entries into leaves, each as full as the compression allows.
std::vector<std::vector<Entry>> pack_leaves(const std::vector<Entry>& e, const LeafBits& bits,
                                            uint8_t fill) {
    // Starting with one leaf means that a table without records still gets a node, an empty one,
    // which becomes the root.
    std::vector<std::vector<Entry>> leaves(1);
    size_t used = 0;
    for (const Entry& x : e) {
        auto& cur = leaves.back();
        size_t trail = trailing(x.key, fill);
        // The shared prefix may not reach into the trailing fill, or those bytes would be counted
        // twice. If "A   " follows an equal key, 4 bytes match but 3 are fill, so dup is 1 and no
        // key bytes are stored. write_leaf works out the same numbers and must stay in step with
        // this.
        size_t dup =
            cur.empty() ? 0 : std::min(common(cur.back().key, x.key), x.key.size() - trail);
        size_t cost = bits.bytes + x.key.size() - dup - trail;
        // A leaf's first key has no key before it to share with, so the entry that overflows is
        // costed again without a shared prefix. One entry fits an empty leaf: at most 6 packed
        // bytes and a 240-byte key against 488.
        if (!cur.empty() && used + cost > leaf_space) {
            leaves.emplace_back();
            trail = trailing(x.key, fill);
            cost = bits.bytes + x.key.size() - trail;
            used = 0;
        }
        leaves.back().push_back(x);
        used += cost;
    }
    return leaves;
}

// Fills the 12 bytes that leaves and interior nodes have in common. left and right are file
// offsets of the neighbours on the same level, or none.
void node_header(std::vector<uint8_t>& b, size_t at, uint16_t attr, size_t count, uint32_t left,
                 uint32_t right) {
    put16(b, at, attr);
    put16(b, at + 2, static_cast<uint32_t>(count));
    put32(b, at + 4, left);
    put32(b, at + 8, right);
}

// Packed entries grow upward from byte 24 while key bytes grow downward from the node's end.
// Nothing here checks that they stay apart; that rests on pack_leaves having counted the same
// costs.
void write_leaf(std::vector<uint8_t>& b, size_t at, const std::vector<Entry>& keys,
                const LeafBits& bits, uint8_t fill) {
    // Shifting a 32-bit value by 32 is undefined in C++, so the full mask is chosen separately.
    uint32_t rec_mask = bits.rec >= 32 ? 0xFFFFFFFFu : (1u << bits.rec) - 1;
    put32(b, at + 14, rec_mask);
    b[at + 18] = static_cast<uint8_t>((1u << bits.dup) - 1);
    b[at + 19] = static_cast<uint8_t>((1u << bits.trail) - 1);
    b[at + 20] = static_cast<uint8_t>(bits.rec);
    b[at + 21] = static_cast<uint8_t>(bits.dup);
    b[at + 22] = static_cast<uint8_t>(bits.trail);
    b[at + 23] = static_cast<uint8_t>(bits.bytes);
    size_t info = at + 24, key_end = at + node;
    const std::string* prev = nullptr;
    for (const Entry& x : keys) {
        size_t trail = trailing(x.key, fill);
        size_t dup = prev ? std::min(common(*prev, x.key), x.key.size() - trail) : 0;
        size_t fresh = x.key.size() - dup - trail;
        // The record number is lowest, then dup, then trail. With widths 16, 4 and 4, record 5
        // with dup 3 and trail 2 packs to 0x230005, written as bytes 05 00 23. The 64-bit type
        // leaves room for entries wider than four bytes.
        uint64_t v =
            x.recno | (uint64_t{dup} << bits.rec) | (uint64_t{trail} << (bits.rec + bits.dup));
        for (int j = 0; j < bits.bytes; ++j) b[info + j] = static_cast<uint8_t>(v >> (8 * j));
        info += bits.bytes;
        key_end -= fresh;
        std::copy_n(x.key.begin() + static_cast<std::ptrdiff_t>(dup), fresh,
                    b.begin() + static_cast<std::ptrdiff_t>(key_end));
        prev = &x.key;
    }
    // The free space between the two areas; an empty leaf gives 488.
    put16(b, at + 12, static_cast<uint32_t>(key_end - info));
}

// One tag at `base` (header, then its nodes); returns the bytes.
std::vector<uint8_t> build_tag(const std::vector<Entry>& entries, size_t key_length,
                               const std::string& expr, uint8_t fill, uint32_t base,
                               uint8_t options, uint32_t max_recno) {
    LeafBits bits = leaf_bits(max_recno, key_length);
    auto leaves = pack_leaves(entries, bits, fill);
    // One level of the tree, leaves first in levels. children runs parallel to nodes and holds
    // each entry's child offset; it stays empty for the leaf level.
    struct Level {
        std::vector<std::vector<Entry>> nodes; // entries; for interior: key, recno, child
        std::vector<std::vector<uint32_t>> children;
    };
    std::vector<Level> levels{{leaves, {}}};
    // An interior entry is the full key plus 8 bytes, so 10-byte keys give 500 / 18 = 27 per node.
    // The key limit of 240 in build_cdx guarantees at least two; with one child per node the
    // levels would not shrink and the loop below would not end.
    size_t per_interior = (node - 12) / (key_length + 8);
    uint32_t next = base + tag_header;
    std::vector<std::vector<uint32_t>> offsets;
    // Hands out consecutive file offsets for the nodes of one level, so offsets[i] belongs to
    // levels[i]. Offsets count from the start of the file, not of the tag.
    auto assign = [&](size_t count) {
        std::vector<uint32_t> o;
        for (size_t i = 0; i < count; ++i, next += node) o.push_back(next);
        offsets.push_back(o);
    };
    assign(leaves.size());
    while (levels.back().nodes.size() > 1) {
        // These references point into vectors that grow at the end of the pass, so they must not
        // be used after levels.push_back and assign.
        const Level& below = levels.back();
        const auto& below_off = offsets.back();
        Level up;
        for (size_t i = 0; i < below.nodes.size(); ++i) {
            if (i % per_interior == 0) {
                up.nodes.emplace_back();
                up.children.emplace_back();
            }
            // A child is represented by its last entry, the highest key below it. No node is empty
            // here, because an empty tag has a single leaf and skips this loop.
            up.nodes.back().push_back(below.nodes[i].back());
            up.children.back().push_back(below_off[i]);
        }
        levels.push_back(std::move(up));
        assign(levels.back().nodes.size());
    }
    std::vector<uint8_t> b(next - base, 0);
    // The last level holds one node, the root, so its offset goes into the header.
    put32(b, 0, offsets.back().front());
    put16(b, 12, static_cast<uint32_t>(key_length));
    b[14] = options;
    b[15] = 1;
    // The stored length counts a terminating zero, which the zero-filled buffer supplies behind
    // the expression copied to byte 512.
    put16(b, 504, static_cast<uint32_t>(expr.size() + 1));
    put16(b, 506, 1);
    put16(b, 510, static_cast<uint32_t>(expr.size() + 1));
    std::copy(expr.begin(), expr.end(), b.begin() + 512);
    for (size_t lv = 0; lv < levels.size(); ++lv) {
        const Level& L = levels[lv];
        bool root = L.nodes.size() == 1 && lv + 1 == levels.size();
        for (size_t i = 0; i < L.nodes.size(); ++i) {
            size_t at = offsets[lv][i] - base;
            uint32_t left = i ? offsets[lv][i - 1] : none;
            uint32_t right = i + 1 < L.nodes.size() ? offsets[lv][i + 1] : none;
            // 2 marks a leaf and 1 the root, so a tag with a single leaf gets 3 and an interior
            // node below the root gets 0.
            uint16_t attr = static_cast<uint16_t>((lv == 0 ? 2 : 0) | (root ? 1 : 0));
            node_header(b, at, attr, L.nodes[i].size(), left, right);
            if (lv == 0) {
                write_leaf(b, at, L.nodes[i], bits, fill);
                continue;
            }
            for (size_t k = 0; k < L.nodes[i].size(); ++k) {
                // Interior keys are stored whole, without compression: the key, then its record
                // number, then the child's offset. With 10-byte keys, entry 2 starts at 12 + 2 *
                // 18 = 48.
                size_t e = at + 12 + k * (key_length + 8);
                const Entry& x = L.nodes[i][k];
                std::copy(x.key.begin(), x.key.end(), b.begin() + static_cast<std::ptrdiff_t>(e));
                put32be(b, e + key_length, x.recno);
                put32be(b, e + key_length + 4, L.children[i][k]);
            }
        }
    }
    return b;
}

std::vector<dbkit::FieldInfo> field_infos(const TableDesc& t) {
    std::vector<dbkit::FieldInfo> out;
    // Byte 0 of a record is the deletion flag, so fields start at 1: widths 5 and 10 give offsets
    // 1 and 6. The parser's limit of 254 keeps lengths within the 8-bit field.
    uint32_t offset = 1;
    for (const FieldDesc& f : t.fields) {
        dbkit::FieldInfo i;
        i.name = f.name;
        i.type = f.type;
        i.length = static_cast<uint8_t>(f.length);
        i.decimals = static_cast<uint8_t>(f.decimals);
        i.offset = offset;
        offset += f.length;
        out.push_back(i);
    }
    return out;
}

// Joins the key fields at full width, padding included, so a tag's keys all have the length
// build_cdx adds up. Upper-casing covers a to z only; other bytes pass unchanged.
std::string key_of(const std::vector<uint8_t>& rec, const std::vector<dbkit::KeyPart>& parts,
                   const std::vector<dbkit::FieldInfo>& fields) {
    std::string k;
    for (const auto& p : parts) {
        const auto& f = fields[p.field];
        for (size_t i = 0; i < f.length; ++i) {
            char c = static_cast<char>(rec[f.offset + i]);
            if (p.upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            k += c;
        }
    }
    return k;
}

} // namespace

bool build_cdx(const TableDesc& t, const std::vector<std::vector<uint8_t>>& records,
               std::vector<uint8_t>& out, std::string& error) {
    auto fields = field_infos(t);
    std::vector<TagDesc> tags = t.tags;
    // The directory leaf takes its keys in this order, and index keys must ascend.
    std::sort(tags.begin(), tags.end(),
              [](const TagDesc& a, const TagDesc& b) { return a.name < b.name; });
    // Directory header and its one leaf; the tags follow.
    out.assign(tag_header, 0);
    std::vector<Entry> dir;
    uint32_t max_recno = static_cast<uint32_t>(records.size());
    std::vector<std::vector<uint8_t>> bodies;
    // The first tag starts at 1024 + 512 = 1536, behind a directory assumed to need one node; the
    // check after the loop confirms that.
    uint32_t base = static_cast<uint32_t>(tag_header + node);
    for (const TagDesc& tag : tags) {
        std::vector<dbkit::KeyPart> parts;
        if (!dbkit::parse_key_expression(tag.expression, fields, parts)) {
            error = "line " + std::to_string(tag.line) + ": bad key expression " + tag.expression;
            return false;
        }
        for (const auto& p : parts) {
            if (fields[p.field].type == 'M') {
                error = "line " + std::to_string(tag.line) + ": a memo field cannot be a key";
                return false;
            }
            // Keys are the field texts: numbers and dates would need their binary key form.
            if (fields[p.field].type != 'C') {
                error =
                    "line " + std::to_string(tag.line) + ": key fields must be character fields";
                return false;
            }
        }
        size_t key_length = 0;
        for (const auto& p : parts) key_length += fields[p.field].length;
        if (key_length > 240) {
            error = "line " + std::to_string(tag.line) + ": key longer than 240";
            return false;
        }
        uint8_t fill = dbkit::key_fill(parts, fields);
        std::vector<Entry> e;
        for (size_t r = 0; r < records.size(); ++r)
            e.push_back({key_of(records[r], parts, fields), static_cast<uint32_t>(r + 1)});
        // Byte order of the keys; the stable sort keeps equal keys in record number order.
        std::stable_sort(e.begin(), e.end(),
                         [](const Entry& a, const Entry& b) { return a.key < b.key; });
        // Pads to the directory's key length of 10. The name must not be longer, or the
        // subtraction wraps around; valid_name enforces this for parsed tags.
        std::string name = tag.name + std::string(10 - tag.name.size(), ' ');
        dir.push_back({name, base});
        bodies.push_back(build_tag(e, key_length, tag.expression, fill, base, 0x60, max_recno));
        base += static_cast<uint32_t>(bodies.back().size());
    }
    // The directory is built last, as it needs the offset of each tag. base is now the end of the
    // file, above those offsets, so as the largest record number it makes the entries wide enough.
    // Without tags it is one empty leaf.
    std::vector<uint8_t> head = build_tag(dir, 10, "", ' ', 0, 0xE0, base);
    // build_tag put the directory leaf right after its 1024-byte header.
    if (head.size() != tag_header + node) {
        error = "too many tags for one directory node";
        return false;
    }
    out = head;
    for (const auto& b : bodies) out.insert(out.end(), b.begin(), b.end());
    return true;
}

} // namespace dbtools
