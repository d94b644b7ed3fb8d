// Field handles and reading the current record's fields.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "bytes.h"
#include "kit.h"

using namespace dbkit;

namespace {

// A field handle is a table pointer and a field index, and the functions here turn it into a slice
// of the table's current record buffer when they are called, so a handle follows the table from
// record to record. A guard runs first, and a null handle or an error latched in the context gives
// a neutral result instead of data. Returned strings live in two buffers of the context, one for
// field text and one for memo text, so a later call of the same kind overwrites what an earlier
// pointer shows.
bool failed(DbField* f) {
    return !f || !f->table || !f->table->cb || f->table->cb->error_code != 0;
}

const FieldInfo& info(DbField* f) {
    return f->table->info.fields[f->index];
}

std::span<const uint8_t> raw(DbField* f) {
    const FieldInfo& i = info(f);
    return std::span<const uint8_t>(f->table->record).subspan(i.offset, i.length);
}

std::string text(DbField* f) {
    auto r = raw(f);
    return std::string(r.begin(), r.end());
}

// Binary integer (I) and double (B) fields of the later FoxPro form.
bool binary_int(DbField* f, int32_t& v) {
    // Type and length must both fit; otherwise the caller goes on to read the field as text.
    if (info(f).type != 'I' || info(f).length != 4) return false;
    v = static_cast<int32_t>(le32(raw(f), 0));
    return true;
}

bool binary_double(DbField* f, double& v) {
    if (info(f).type != 'B' || info(f).length != 8) return false;
    auto r = raw(f);
    // The low half is stored first: bytes 00 00 00 00 00 00 F0 3F give low 0 and high 3FF00000h,
    // which is 1.0.
    uint64_t bits = le32(r, 0) | (uint64_t{le32(r, 4)} << 32);
    std::memcpy(&v, &bits, sizeof v);
    return true;
}

} // namespace

DbField* d4field(DbTable* t, const char* name) {
    if (!t || !name || !t->cb || t->cb->error_code) return nullptr;
    for (DbField& f : t->fields)
        if (same_name(t->info.fields[f.index].name, name)) return &f;
    return nullptr;
}

DbField* d4field_j(DbTable* t, int j) {
    if (!t || !t->cb || t->cb->error_code) return nullptr;
    // Field numbers start at 1, so j = 1 gives fields[0].
    if (j < 1 || j > static_cast<int>(t->fields.size())) return nullptr;
    return &t->fields[static_cast<size_t>(j - 1)];
}

int f4len(DbField* f) {
    if (failed(f)) return 0;
    return info(f).length;
}

const char* f4str(DbField* f) {
    if (failed(f)) return "";
    std::string& buf = f->table->cb->field_text;
    // The full field width is copied, so padding blanks stay in the result.
    buf = text(f);
    return buf.c_str();
}

int f4true(DbField* f) {
    if (failed(f)) return 0;
    char c = static_cast<char>(raw(f)[0]);
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

int f4double2(DbField* f, double* out) {
    if (!out) return -1;
    *out = 0.0;
    if (failed(f)) return -1;
    int32_t i = 0;
    if (binary_double(f, *out)) return 0;
    if (binary_int(f, i)) {
        *out = i;
        return 0;
    }
    *out = std::strtod(text(f).c_str(), nullptr);
    return 0;
}

long f4long(DbField* f) {
    if (failed(f)) return 0;
    int32_t i = 0;
    double d = 0;
    // Binary forms are tried before text because their bytes are not digits. Text "12.75" stops at
    // the point and gives 12, and a double 12.75 is also cut to 12.
    if (binary_int(f, i)) return i;
    if (binary_double(f, d)) return static_cast<long>(d);
    return std::strtol(text(f).c_str(), nullptr, 10);
}

int f4char(DbField* f) {
    if (failed(f)) return 0;
    return raw(f)[0];
}

int f4int(DbField* f) {
    if (failed(f)) return -1;
    return static_cast<int>(f4long(f));
}

const char* f4memo_str(DbField* f) {
    if (failed(f)) return "";
    DbTable& t = *f->table;
    std::string& buf = t.cb->memo_text;
    buf.clear();
    if (!is_memo_type(info(f).type) || !t.fpt) return buf.c_str();
    uint32_t block = 0;
    if (!memo_block(t.info, info(f), t.record, block) ||
        !fpt_read_memo(*t.fpt, t.fpt_info, block, buf)) {
        buf.clear();
        report_error(t, e4memo, t.memo_name);
    }
    return buf.c_str();
}
