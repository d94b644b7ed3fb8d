// The listing of dbfdump, read through the kit's own file readers.
#include "dump.h"

#include <algorithm>
#include <filesystem>

#include "dbkit/files.h"

namespace dbtools {

namespace {

namespace fs = std::filesystem;

// The file beside `dbf` with extension `ext`, matched case-insensitively.
std::string sibling(const std::string& dbf, const std::string& ext) {
    // Takes the stem and directory from the table's path and compares whole file names, so
    // CUST.dbf with ".FPT" also finds cust.fpt. The extension is passed with its dot. Where
    // several names differ only in case, the first in directory order wins, and that order is
    // unspecified.
    fs::path p(dbf);
    std::string stem = p.stem().string();
    fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    std::error_code ec;
    // With the error code passed in, a directory that cannot be opened gives an empty walk, which
    // the caller sees as no match.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string n = e.path().filename().string(), want = stem + ext;
        // Equal lengths are needed before the loop below, which indexes both names with one
        // counter.
        if (n.size() != want.size()) continue;
        bool same = true;
        for (size_t i = 0; i < n.size(); ++i)
            same = same && std::toupper(static_cast<unsigned char>(n[i])) ==
                               std::toupper(static_cast<unsigned char>(want[i]));
        if (same) return e.path().string();
    }
    return "";
}

// Keeps each row on one line with '|' free as the field separator: a|b comes out as a\|b, and the
// byte E9h as \xE9. The escapes are those unescape_value reads.
void escaped(std::ostream& out, std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    // The bytes are taken as unsigned so that codes from 80h up reach the hex branch with a nibble
    // index of 0 to 15.
    for (unsigned char c : s) {
        if (c == '|' || c == '\\')
            out << '\\' << c;
        else if (c == '\n')
            out << "\\n";
        else if (c == '\r')
            out << "\\r";
        else if (c < 32 || c >= 127)
            out << "\\x" << hex[c >> 4] << hex[c & 15];
        else
            out << c;
    }
}

// Writes one line per record, deleted ones included. Rows go out as they are read, so a failure
// leaves the earlier rows, and the start of the failing one, already in `out`.
bool dump_rows(dbkit::Source& dbf, const dbkit::DbfInfo& info, dbkit::Source* fpt,
               const dbkit::FptInfo& fi, std::ostream& out, std::string& error) {
    std::vector<uint8_t> rec;
    // Record numbers start at 1, as do those dump_tags prints, so the two listings can be matched.
    for (uint32_t r = 1; r <= info.record_count; ++r) {
        if (!dbkit::dbf_read_record(dbf, info, r, rec)) {
            error = "record " + std::to_string(r) + " cannot be read";
            return false;
        }
        out << (rec[0] == '*' ? "DELETED ROW " : "ROW ");
        for (size_t i = 0; i < info.fields.size(); ++i) {
            const auto& f = info.fields[i];
            if (i) out << '|';
            // The field's bytes are copied whole, with padding kept. For a memo field this is only
            // the stored pointer, which the memo's text replaces below.
            std::string v(rec.begin() + f.offset, rec.begin() + f.offset + f.length);
            uint32_t block = 0;
            if (dbkit::is_memo_type(f.type) && fpt) {
                if (!dbkit::memo_block(info, f, rec, block) ||
                    !dbkit::fpt_read_memo(*fpt, fi, block, v)) {
                    error = "memo of record " + std::to_string(r) + " cannot be read";
                    return false;
                }
            }
            escaped(out, v);
        }
        out << '\n';
    }
    return true;
}

// Lists each tag as a heading line followed by one record number per line. A tag without entries
// prints its heading alone and counts as no fault.
bool dump_tags(const std::string& path, const dbkit::DbfInfo& info, std::ostream& out,
               std::string& error) {
    dbkit::CdxFile cdx;
    if (!dbkit::source_open_host(cdx.src, path) || !dbkit::cdx_open(cdx)) {
        error = path + ": damaged index";
        return false;
    }
    for (auto& tag : cdx.tags) {
        // The key type comes from the table's fields, so it is set before the cursor reads this
        // tag's keys.
        dbkit::cdx_set_key_type(tag, info.fields);
        out << "TAG " << tag.name << " KEY " << tag.expression;
        if (tag.has_for) out << " FOR " << tag.for_expression;
        if (tag.descending) out << " DESCENDING";
        out << '\n';
        dbkit::CdxCursor c;
        auto rc = dbkit::cdx_order_top(cdx, tag, c);
        // Reaching the end leaves the result at ok with eof set, while a failing step ends the
        // loop with another result. The check after the loop therefore covers the first step, the
        // later steps and the bad keys found here.
        while (rc == dbkit::CdxResult::ok && !c.eof) {
            // A key that cannot be read, or that names a record the table
            // does not have, is a damaged index, as the kit itself says.
            dbkit::CdxKey k;
            if (!dbkit::cdx_current(cdx, tag, c, k) || k.recno == 0 ||
                k.recno > info.record_count) {
                rc = dbkit::CdxResult::damaged;
                break;
            }
            out << k.recno << '\n';
            rc = dbkit::cdx_order_next(cdx, tag, c);
        }
        if (rc != dbkit::CdxResult::ok) {
            error = path + ": damaged tag " + tag.name;
            return false;
        }
    }
    return true;
}

} // namespace

// Opens the table, prints its heading and fields, then the rows and the tags if asked for. Each
// stage stops the listing at its first fault, and what was written before stays in `out`.
bool dump_table(const std::string& dbf_path, std::ostream& out, std::string& error, bool rows,
                bool tags) {
    dbkit::Source dbf;
    dbkit::DbfInfo info;
    if (!dbkit::source_open_host(dbf, dbf_path) || !dbkit::dbf_read_header(dbf, info)) {
        error = dbf_path + ": not a readable table";
        return false;
    }
    char version[8];
    // Two hex digits with a leading zero, so version 3 prints as 03 and 0xF5 as F5.
    std::snprintf(version, sizeof version, "%02X", info.version);
    out << "TABLE " << fs::path(dbf_path).stem().string() << "\nVERSION " << version << "\nRECORDS "
        << info.record_count << '\n';
    for (const auto& f : info.fields)
        out << "FIELD " << f.name << ' ' << f.type << ' ' << int{f.length} << ' ' << int{f.decimals}
            << '\n';
    dbkit::Source fpt;
    dbkit::FptInfo fi;
    const bool memos = std::any_of(info.fields.begin(), info.fields.end(),
                                   [](const auto& f) { return dbkit::is_memo_type(f.type); });
    // The memo file is opened only when rows are listed, so a table whose FPT is missing can still
    // show its fields and tags.
    if (rows && memos) { // memo texts, never their pointers in place of them
        const std::string fpt_path = sibling(dbf_path, ".FPT");
        if (fpt_path.empty()) {
            error = dbf_path + ": memo file missing";
            return false;
        }
        if (!dbkit::source_open_host(fpt, fpt_path) || !dbkit::fpt_read_header(fpt, fi)) {
            error = fpt_path + ": damaged memo file";
            return false;
        }
    }
    if (rows && !dump_rows(dbf, info, memos ? &fpt : nullptr, fi, out, error)) return false;
    // Unlike the memo file, a CDX that is not found is no fault: the listing just ends without
    // tags.
    std::string cdx_path = sibling(dbf_path, ".CDX");
    if (tags && !cdx_path.empty() && !dump_tags(cdx_path, info, out, error)) return false;
    return true;
}

} // namespace dbtools
