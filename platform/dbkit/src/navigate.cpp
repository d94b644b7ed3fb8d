// Record and tag order: top, seek, skip, go and the end-of-file state.

#include "kit.h"

using namespace dbkit;

namespace {

// The error code belongs to the context, so one table's error makes the calls on its other tables
// fail too, until the code is zero again.
bool failed(DbTable* t) {
    return !t || !t->cb || t->cb->error_code != 0;
}

// Blanks keep the buffer at full record length, so field offsets stay within it even when there is
// no current record.
void clear_record(DbTable& t) {
    t.record.assign(t.info.record_length, ' ');
    t.recno = 0;
    t.eof = true;
}

// Makes record `recno` current; a damaged table is reported.
int load(DbTable& t, uint32_t recno) {
    // An empty table has a count of 0, so any number ends here as r4eof without a report.
    if (recno < 1 || recno > t.info.record_count) {
        clear_record(t);
        return r4eof;
    }
    if (!dbf_read_record(t.dbf, t.info, recno, t.record)) {
        clear_record(t);
        report_error(t, e4data, t.name);
        return e4data;
    }
    t.recno = recno;
    t.eof = false;
    return 0;
}

// Blanks the record first, so no stale data stays current after the error, and hands back the code
// for callers to return directly.
int index_damaged(DbTable& t) {
    clear_record(t);
    report_error(t, e4index, t.index_name);
    return e4index;
}

// The record under a tag's cursor.
int load_at_cursor(DbTable& t, DbTag& tag) {
    if (tag.cursor.eof) {
        clear_record(t);
        return r4eof;
    }
    uint32_t recno = 0;
    if (!cdx_current_recno(*t.cdx, t.cdx->tags[tag.index], tag.cursor, recno))
        return index_damaged(t);
    // A key pointing outside the table means that index and table disagree. It is tested here
    // because load would pass it off as an ordinary end of file.
    if (recno < 1 || recno > t.info.record_count) return index_damaged(t);
    return load(t, recno);
}

} // namespace

int d4reccount(DbTable* t) {
    if (failed(t)) return -1;
    return static_cast<int>(t->info.record_count);
}

long d4recno(DbTable* t) {
    if (failed(t)) return 0;
    return t->recno;
}

// The result points into t->tags, which is sized once at opening, so it stays valid until the
// table is closed. Null also covers a table without an index.
DbTag* d4tag(DbTable* t, const char* tag_name) {
    if (failed(t) || !tag_name || !t->cdx) return nullptr;
    for (DbTag& tag : t->tags)
        if (same_name(t->cdx->tags[tag.index].name, tag_name)) return &tag;
    return nullptr;
}

// A null tag returns the table to record order. Selecting moves neither the current record nor the
// tag's cursor, and d4skip in tag order counts from that cursor, so place it with d4top or d4seek
// first.
void d4tag_select(DbTable* t, DbTag* tag) {
    if (!t || (tag && tag->table != t)) return;
    if (tag && !failed(t) && !cdx_tag_readable(t->cdx->tags[tag->index])) {
        index_damaged(*t); // a tag whose keys the kit cannot read is refused
        return;
    }
    t->selected = tag;
}

// Moves only the tag's cursor; the current record stays as it was until d4top loads the one found.
int t4top(DbTag* tag) {
    if (!tag || failed(tag->table)) return -1;
    DbTable& t = *tag->table;
    const CdxTagInfo& info = t.cdx->tags[tag->index];
    if (!cdx_tag_readable(info)) return index_damaged(t);
    if (cdx_order_top(*t.cdx, info, tag->cursor) != CdxResult::ok) return index_damaged(t);
    return tag->cursor.eof ? r4eof : 0;
}

int d4top(DbTable* t) {
    if (failed(t)) return -1;
    if (!t->selected) return load(*t, 1);
    // A negative result stops here. Otherwise load_at_cursor reads the record, or blanks it when
    // the tag has no entries.
    int rc = t4top(t->selected);
    if (rc < 0) return rc;
    return load_at_cursor(*t, *t->selected);
}

int d4seek(DbTable* t, const char* key) {
    if (failed(t) || !key || !t->selected) return -1;
    DbTag& tag = *t->selected;
    const CdxTagInfo& info = t->cdx->tags[tag.index];
    bool found = false;
    if (cdx_order_seek(*t->cdx, info, cdx_seek_key(info, key), tag.cursor, found) != CdxResult::ok)
        return index_damaged(*t);
    // The record under the cursor becomes current even without a match; r4after tells the caller
    // so. A cursor at its end gives r4eof instead.
    int rc = load_at_cursor(*t, tag);
    if (rc != 0) return rc;
    return found ? 0 : r4after;
}

namespace {

// Backward skip in record order; from eof it counts from past the last record.
int skip_back_records(DbTable& t, long n) {
    // With 10 records at eof, n = -1 gives 11 - 1 = 10, the last record. From record 3, n = -5
    // gives -2, so record 1 is loaded and r4bof returned. An empty table returns r4eof, since
    // loading record 1 fails.
    long from = t.eof ? static_cast<long>(t.info.record_count) + 1 : static_cast<long>(t.recno);
    long target = from + n;
    if (target >= 1) return load(t, static_cast<uint32_t>(target));
    int rc = load(t, 1);
    return rc != 0 ? rc : r4bof;
}

int skip_back_tag(DbTable& t, DbTag& tag, long n) {
    const CdxTagInfo& info = t.cdx->tags[tag.index];
    // Both i and n are negative or zero: n = -2 runs for i = 0 and -1, two steps back. Meeting the
    // start ends the loop early, with the record under the cursor loaded.
    for (long i = 0; i > n; --i) {
        bool bof = false;
        if (cdx_order_prev(*t.cdx, info, tag.cursor, bof) != CdxResult::ok) return index_damaged(t);
        if (bof) {
            int rc = load_at_cursor(t, tag);
            return rc != 0 ? rc : r4bof;
        }
    }
    return load_at_cursor(t, tag);
}

} // namespace

// A skip of 0 takes the forward path and reads the current record again. Forward skips at eof
// change nothing, while backward ones may leave eof.
int d4skip(DbTable* t, long n) {
    if (failed(t)) return -1;
    if (n < 0) return t->selected ? skip_back_tag(*t, *t->selected, n) : skip_back_records(*t, n);
    if (!t->selected) {
        // From record 8 of 10, n = 3 gives 11, which load turns into a blank record and r4eof.
        long target = static_cast<long>(t->recno) + n;
        if (t->eof) return r4eof;
        return load(*t, static_cast<uint32_t>(target));
    }
    if (t->eof) return r4eof;
    DbTag& tag = *t->selected;
    const CdxTagInfo& info = t->cdx->tags[tag.index];
    for (long i = 0; i < n && !tag.cursor.eof; ++i)
        if (cdx_order_next(*t->cdx, info, tag.cursor) != CdxResult::ok) return index_damaged(*t);
    return load_at_cursor(*t, tag);
}

// A failed table counts as being at its end, so a loop that runs until d4eof stops after an error.
int d4eof(DbTable* t) {
    if (failed(t)) return 1;
    return t->eof ? 1 : 0;
}

int d4go(DbTable* t, long rec) {
    if (failed(t)) return -1;
    // Checked as a long before the cast: with a 64-bit long, 4294967297 would otherwise shrink to
    // record 1.
    if (rec < 1 || rec > static_cast<long>(t->info.record_count)) {
        clear_record(*t);
        return r4eof;
    }
    return load(*t, static_cast<uint32_t>(rec));
}
