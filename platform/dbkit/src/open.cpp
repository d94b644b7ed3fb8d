// Context set-up, opening a table with its memo file and compound index, and
// closing.
#include <algorithm>

#include "bytes.h"
#include "kit.h"
#include "pc/dos.h"

using namespace dbkit;

// Defined here because DbTable is complete only after kit.h; destroying the context deletes the
// tables it still owns.
DbContext::DbContext() = default;
DbContext::~DbContext() = default;

namespace {

// The error of a file that find_file did not give: one that the machine's
// disk cannot read, or one that is not there.
int not_found_error(const std::string& dos_name) {
    return pc::dos::disk_fault(dos_name) ? e4read : e4open;
}

std::string upper(std::string s) {
    // The cast keeps characters above 7Fh from being passed on as negative values where char is
    // signed.
    for (char& c : s) c = ascii_upper(static_cast<uint8_t>(c));
    return s;
}

// "MODEL.DBF" -> "MODEL"; a name without an extension is a table name.
std::string base_name(const std::string& name) {
    // Only the last dot counts, so "A.B.DBF" gives "A.B".
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool open_memo(DbTable& t, const std::string& base) {
    bool any = std::any_of(t.info.fields.begin(), t.info.fields.end(),
                           [](const FieldInfo& f) { return is_memo_type(f.type); });
    // Without a memo field the .FPT is not even looked for, and fpt stays empty.
    if (!any) return true;
    t.memo_name = base + ".FPT";
    auto path = find_file(t.memo_name);
    if (!path) {
        report_error(t, not_found_error(t.memo_name), t.memo_name);
        return false;
    }
    t.fpt.emplace();
    if (!source_open_host(*t.fpt, *path) || !fpt_read_header(*t.fpt, t.fpt_info)) {
        report_error(t, e4memo, t.memo_name);
        return false;
    }
    return true;
}

bool open_index(DbTable& t, const std::string& base) {
    t.index_name = base + ".CDX";
    auto path = find_file(t.index_name);
    if (!path) {
        // Bit 0 of the table's flags makes the index mandatory. With it clear a missing .CDX is
        // accepted, but one that is present is still opened and must be sound.
        if ((t.info.flags & 0x01) == 0) return true; // no structural index
        report_error(t, not_found_error(t.index_name), t.index_name);
        return false;
    }
    t.cdx.emplace();
    bool ok = source_open_host(t.cdx->src, *path) && cdx_open(*t.cdx);
    // Key types come from the table's fields, so the table header must have been read before this.
    if (ok)
        for (CdxTagInfo& tag : t.cdx->tags) cdx_set_key_type(tag, t.info.fields);
    if (!ok) {
        report_error(t, e4index, t.index_name);
        return false;
    }
    t.tags.resize(t.cdx->tags.size());
    // Each tag keeps the table's address, so a DbTable must not be moved or copied once open.
    // d4open allocates it on the heap, and only the owning pointer moves.
    for (size_t i = 0; i < t.tags.size(); ++i) t.tags[i] = DbTag{&t, i, {}};
    return true;
}

// The header comes first because the memo and index steps depend on its fields and flags. Each
// failure is reported where it occurs, so callers only pass false on.
bool open_table(DbTable& t) {
    auto path = find_file(t.name);
    if (!path) {
        report_error(t, not_found_error(t.name), t.name);
        return false;
    }
    if (!source_open_host(t.dbf, *path)) {
        report_error(t, e4open, t.name);
        return false;
    }
    if (!dbf_read_header(t.dbf, t.info)) {
        report_error(t, e4data, t.name);
        return false;
    }
    std::string base = base_name(t.name);
    if (!open_memo(t, base) || !open_index(t, base)) return false;
    t.fields.resize(t.info.fields.size());
    for (size_t i = 0; i < t.fields.size(); ++i) t.fields[i] = DbField{&t, i};
    t.record.assign(t.info.record_length, ' ');
    return true;
}

} // namespace

// Must run before d4open. Running it again clears a latched error but also closes the open tables,
// leaving their DbTable, DbField and DbTag pointers dangling.
int d4init(DbContext* cb) {
    if (!cb) return -1;
    cb->error_code = 0;
    cb->error_table.clear();
    cb->tables.clear();
    cb->ready = true;
    return 0;
}

std::string d4table_name(std::string_view name) {
    std::string s = upper(std::string(name));
    // "model" becomes "MODEL.DBF", while a name with any dot, even a trailing one, gets no
    // extension.
    if (s.find('.') == std::string::npos) s += ".DBF";
    return s;
}

DbTable* d4open(DbContext* cb, const char* name) {
    if (!cb || !name) return nullptr;
    if (!cb->ready) severe_error(e4context);
    if (cb->error_code) return nullptr;
    auto t = std::make_unique<DbTable>();
    t->cb = cb;
    t->name = d4table_name(name);
    // On failure the unique_ptr frees the half-opened table; the context keeps the error code and
    // table name.
    if (!open_table(*t)) return nullptr;
    DbTable* raw = t.get();
    cb->tables.push_back(std::move(t));
    // The result is not passed on: an empty table opens at eof, and an unreadable first record
    // shows only in cb->error_code.
    d4go(raw, 1);
    return raw;
}

int d4close(DbTable* t) {
    if (!t || !t->cb) return -1;
    auto& v = t->cb->tables;
    // Does not test the error code, so a table can be closed after an error. Erasing the entry
    // destroys the table with its fields and tags.
    auto it = std::find_if(v.begin(), v.end(), [t](const auto& p) { return p.get() == t; });
    if (it == v.end()) return -1;
    v.erase(it);
    return 0;
}

// Leaves error_code and ready alone, so d4open can follow without d4init unless an error is
// latched.
int d4close_all(DbContext* cb) {
    if (!cb) return -1;
    cb->tables.clear();
    return 0;
}

int d4init_undo(DbContext* cb) {
    if (!cb) return -1;
    cb->tables.clear();
    cb->field_text.clear();
    cb->memo_text.clear();
    // From here on d4open ends the program through severe_error until d4init is called again.
    cb->ready = false;
    return 0;
}

void mem4reset() {}
