// DBF and FPT output of a described table.
#include "dbwrite.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace dbtools {

namespace {

// Stores the low byte first, the order used throughout the DBF header. Both bytes must already
// exist in b, and bits above the lowest 16 are dropped.
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// FPT numbers are stored high byte first, so the shifts run 24, 16, 8, 0.
void put32be(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

std::string fail_at(int line, const std::string& msg) {
    return "line " + std::to_string(line) + ": " + msg;
}

// The result fills the field's width or the value is refused. With length 6 and decimals 2,
// "3.14159" becomes "  3.14", while "12345.678" needs the 8 characters "12345.68" and returns
// false.
bool numeric_text(const FieldDesc& f, const std::string& v, std::string& out) {
    // An empty or all-blank value is stored as spaces, which keeps it distinct from zero.
    if (v.find_first_not_of(' ') == std::string::npos) {
        out.assign(f.length, ' ');
        return true;
    }
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    while (end && *end == ' ') ++end;
    // Anything but spaces after the number, as in "12x", refuses the value.
    if (!end || *end != '\0') return false;
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%*.*f", f.length, f.decimals, d);
    if (n < 0 || n > f.length) return false;
    out = buf;
    return true;
}

bool stored_value(const FieldDesc& f, const std::string& v, std::string& out) {
    switch (f.type) {
    case 'C':
        if (v.size() > static_cast<size_t>(f.length)) return false;
        out = v + std::string(f.length - v.size(), ' ');
        return true;
    case 'N':
    case 'F':
        return numeric_text(f, v, out);
    case 'L': {
        if (v.empty()) {
            out = " ";
            return true;
        }
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
        if (v.size() != 1 || std::string("TFYN?").find(c) == std::string::npos) return false;
        out = std::string(1, c);
        return true;
    }
    case 'D':
        if (v.empty()) {
            out.assign(8, ' ');
            return true;
        }
        // The test is of form only: "19950101" passes, "1995-01-01" does not.
        if (v.size() != 8) return false;
        for (char c : v)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        out = v;
        return true;
    default:
        return false;
    }
}

// Blocks for one memo: its 8-byte header plus the text, rounded up. 56 bytes of text fill one
// 64-byte block exactly, (8 + 56 + 63) / 64 = 1; 57 bytes take two.
uint32_t memo_blocks(size_t length) {
    return static_cast<uint32_t>((8 + length + memo_block_size - 1) / memo_block_size);
}

std::vector<uint8_t> build_dbf(const TableDesc& t, const std::vector<std::vector<uint8_t>>& recs) {
    // A 32-byte prologue, 32 bytes per field and the terminator byte: three fields give 129. The
    // first record starts right there.
    size_t header = 32 + 32 * t.fields.size() + 1;
    // The 1 is the deletion flag that leads each record; the field offsets below start at 1 for
    // the same reason.
    size_t reclen = 1;
    for (const FieldDesc& f : t.fields) reclen += f.length;
    std::vector<uint8_t> b(header, 0);
    b[0] = t.version;
    b[1] = 95; // last update 1995-01-01: fixed so that output is reproducible
    b[2] = 1;
    b[3] = 1;
    put32(b, 4, static_cast<uint32_t>(recs.size()));
    put16(b, 8, static_cast<uint32_t>(header));
    put16(b, 10, static_cast<uint32_t>(reclen));
    // Tells readers that a CDX belongs to the table.
    b[28] = t.tags.empty() ? 0 : 0x01;
    b[29] = 0x01; // code page 437
    uint32_t offset = 1;
    for (size_t i = 0; i < t.fields.size(); ++i) {
        const FieldDesc& f = t.fields[i];
        size_t at = 32 + 32 * i;
        // The rest of the name area stays zero and so ends the name; names must stay within 10
        // characters to leave a zero before the type at byte 11.
        for (size_t j = 0; j < f.name.size(); ++j) b[at + j] = static_cast<uint8_t>(f.name[j]);
        b[at + 11] = static_cast<uint8_t>(f.type);
        put32(b, at + 12, offset);
        b[at + 16] = static_cast<uint8_t>(f.length);
        b[at + 17] = static_cast<uint8_t>(f.decimals);
        offset += f.length;
    }
    b[header - 1] = 0x0D;
    for (const auto& r : recs) b.insert(b.end(), r.begin(), r.end());
    b.push_back(0x1A);
    return b;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& data, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    // A failed open leaves the stream in its fail state, so this one test covers both the open and
    // the write.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

bool format_records(const TableDesc& t, std::vector<std::vector<uint8_t>>& records,
                    std::vector<std::string>& memos, std::string& error) {
    records.clear();
    memos.clear();
    // The FPT header takes the first 512 bytes, so memo numbering starts at block 8.
    uint32_t next_block = 512 / memo_block_size;
    for (const RowDesc& row : t.rows) {
        std::vector<uint8_t> rec{static_cast<uint8_t>(row.deleted ? '*' : ' ')};
        for (size_t i = 0; i < t.fields.size(); ++i) {
            const FieldDesc& f = t.fields[i];
            // A row with fewer values than fields gets empty ones for the rest.
            std::string v = i < row.values.size() ? row.values[i] : std::string();
            std::string s;
            if (f.type == 'M') {
                // A memo field holds its block number as 10 right-aligned characters; an empty
                // memo leaves them blank and uses no block.
                s.assign(10, ' ');
                if (!v.empty()) {
                    std::string num = std::to_string(next_block);
                    s.replace(10 - num.size(), num.size(), num);
                    // build_fpt lays the memos out in this same order with the same rounding,
                    // which is what makes the pointers right. A 100-byte memo at block 8 takes two
                    // blocks, so the next starts at 10.
                    next_block += memo_blocks(v.size());
                    memos.push_back(v);
                }
            } else if (!stored_value(f, v, s)) {
                error = fail_at(row.line, "value for " + f.name + " does not fit: " + v);
                return false;
            }
            rec.insert(rec.end(), s.begin(), s.end());
        }
        records.push_back(std::move(rec));
    }
    return true;
}

std::vector<uint8_t> build_fpt(const std::vector<std::string>& memos) {
    std::vector<uint8_t> b(512, 0);
    for (const std::string& m : memos) {
        size_t at = b.size();
        b.resize(at + memo_blocks(m.size()) * memo_block_size, 0);
        put32be(b, at, 1); // text memo
        put32be(b, at + 4, static_cast<uint32_t>(m.size()));
        std::copy(m.begin(), m.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 8));
    }
    // Next free block. The size is a whole number of blocks, since the header is 8 of them; with
    // no memos this is 8.
    put32be(b, 0, static_cast<uint32_t>(b.size() / memo_block_size));
    b[6] = static_cast<uint8_t>(memo_block_size >> 8);
    b[7] = static_cast<uint8_t>(memo_block_size);
    return b;
}

bool build_table(const TableDesc& t, TableImage& out, std::string& error) {
    std::vector<std::vector<uint8_t>> records;
    std::vector<std::string> memos;
    if (!format_records(t, records, memos, error)) return false;
    out.dbf = build_dbf(t, records);
    bool has_memo = false;
    // A table with a memo field gets an FPT even when no row has memo text; it is then just the
    // header.
    for (const FieldDesc& f : t.fields) has_memo = has_memo || f.type == 'M';
    out.fpt = has_memo ? build_fpt(memos) : std::vector<uint8_t>{};
    out.cdx.clear();
    if (!t.tags.empty() && !build_cdx(t, records, out.cdx, error)) return false;
    return true;
}

bool write_table(const TableDesc& t, const std::string& dir, std::string& error) {
    TableImage img;
    // All images are built before the first file is opened, so a value that does not fit leaves
    // the disk untouched.
    if (!build_table(t, img, error)) return false;
    std::string base = dir + "/" + t.name;
    if (!write_file(base + ".DBF", img.dbf, error)) return false;
    if (!img.fpt.empty() && !write_file(base + ".FPT", img.fpt, error)) return false;
    if (!img.cdx.empty() && !write_file(base + ".CDX", img.cdx, error)) return false;
    return true;
}

} // namespace dbtools
