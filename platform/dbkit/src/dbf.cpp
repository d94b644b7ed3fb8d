// DBF tables: the header, the field descriptors and records by number.
#include <algorithm>

#include "bytes.h"
#include "dbkit/files.h"

namespace dbkit {

namespace {

// Decodes a table's header into a DbfInfo, then uses it to find records by number and to take memo
// block numbers out of a record's bytes. dbf_read_header has to succeed first, because the later
// calls rely on the version, lengths and field offsets it stores. No state is kept here between
// calls; it all lives in the caller's Source and DbfInfo.
constexpr size_t header_fixed = 32;
constexpr size_t descriptor_size = 32;
constexpr uint8_t header_end = 0x0D;

bool known_version(uint8_t v) {
    return v == 0x03 || v == 0x83 || v == 0xF5 || v == 0x30 || v == 0x31 || v == 0x32;
}

FieldInfo parse_descriptor(std::span<const uint8_t> d, uint32_t offset) {
    FieldInfo f;
    size_t n = 0;
    while (n < 11 && d[n] != 0) ++n;
    f.name.assign(reinterpret_cast<const char*>(d.data()), n);
    f.type = static_cast<char>(ascii_upper(d[11]));
    f.length = d[16];
    f.decimals = d[17];
    f.offset = offset;
    return f;
}

} // namespace

bool is_memo_type(char type) {
    return type == 'M' || type == 'G' || type == 'P';
}

bool memo_pointer_is_binary(const DbfInfo& info, const FieldInfo& f) {
    return info.version >= 0x30 && info.version <= 0x32 && f.length == 4;
}

namespace {

bool parse_header(Source& s, DbfInfo& info) {
    info = DbfInfo{};
    std::array<uint8_t, header_fixed> h{};
    if (!source_read(s, 0, h)) return false;
    if (!known_version(h[0])) return false;
    info.version = h[0];
    info.flags = h[28];
    info.record_count = le32(h, 4);
    info.header_length = le16(h, 8);
    info.record_length = le16(h, 10);
    if (info.header_length < header_fixed + 1 || info.record_length < 1) return false;
    std::vector<uint8_t> rest(info.header_length - header_fixed);
    if (!source_read(s, header_fixed, rest)) return false;
    uint32_t offset = 1;
    size_t at = 0;
    while (true) {
        if (at >= rest.size()) return false; // no terminator inside the header
        if (rest[at] == header_end) break;
        if (rest.size() - at < descriptor_size) return false;
        FieldInfo f = parse_descriptor(std::span(rest).subspan(at, descriptor_size), offset);
        if (f.name.empty() || f.length == 0) return false;
        offset += f.length;
        if (offset > info.record_length) return false;
        info.fields.push_back(std::move(f));
        at += descriptor_size;
    }
    if (info.fields.empty()) return false;
    uint64_t data_end =
        info.header_length + static_cast<uint64_t>(info.record_count) * info.record_length;
    return data_end <= s.size;
}

} // namespace

bool dbf_read_header(Source& s, DbfInfo& info) {
    Derived* shared = source_derived(s);
    if (shared && shared->dbf) {
        info = *shared->dbf;
        return true;
    }
    if (!parse_header(s, info)) return false;
    if (shared) shared->dbf = std::make_shared<const DbfInfo>(info);
    return true;
}

bool dbf_read_record(Source& s, const DbfInfo& info, uint32_t recno, std::vector<uint8_t>& out) {
    if (recno < 1 || recno > info.record_count) return false;
    out.resize(info.record_length);
    uint64_t at = info.header_length + static_cast<uint64_t>(recno - 1) * info.record_length;
    return source_read(s, at, out);
}

bool memo_block(const DbfInfo& info, const FieldInfo& f, std::span<const uint8_t> record,
                uint32_t& block) {
    block = 0;
    if (f.offset + f.length > record.size()) return false;
    auto raw = record.subspan(f.offset, f.length);
    if (memo_pointer_is_binary(info, f)) {
        block = le32(raw, 0);
        return true;
    }
    // Text form: blanks or NULs may surround one run of digits. "  12 " gives 12, "1 2" is
    // refused, and an all-blank field gives 0.
    uint64_t v = 0;
    bool digits = false, done = false;
    for (uint8_t c : raw) {
        if (c == ' ' || c == 0) {
            if (digits) done = true;
            continue;
        }
        if (c < '0' || c > '9' || done) return false;
        digits = true;
        v = v * 10 + (c - '0');
        // Tested after each digit, so v cannot overflow however long the field is.
        if (v > 0xFFFFFFFFu) return false;
    }
    block = static_cast<uint32_t>(v);
    return true;
}

} // namespace dbkit
