// Files that our writer makes, read by independent readers: python3-dbfread
// for the records and memos, DBD::XBase's XBase::Index for each tag's order
// and its seeks. The fixtures' memo texts are checked against dbfread too.
#include <algorithm>
#include <set>

#include "dbkit/files.h"
#include "dbtext.h"
#include "dbwrite.h"
#include "support.h"

using namespace dbtest;

namespace {

// Two lowercase digits a byte, so that NULs, commas and line breaks inside a value cannot break
// the form of one line per record. The loop variable is unsigned so that bytes from 80h up do not
// index below the table: E9h gives d[14] and d[9], "e9".
std::string hex(std::string_view s) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

// The flag is read from the file on the host and not through the open DbTable, so a call leaves
// the table's current record and selected tag alone. The file is opened anew each time. A file or
// record that cannot be read gives false, the same answer as a live record.
bool deleted(const fs::path& dbf, long recno) {
    dbkit::Source s;
    dbkit::DbfInfo info;
    std::vector<uint8_t> rec;
    return dbkit::source_open_host(s, dbf.string()) && dbkit::dbf_read_header(s, info) &&
           dbkit::dbf_read_record(s, info, static_cast<uint32_t>(recno), rec) && rec[0] == '*';
}

// NAME.DBF in `dir`, any case.
fs::path table_path(const fs::path& dir, const std::string& table) {
    std::string want = table + ".DBF";
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string n = e.path().filename().string();
        // The lengths are compared first because std::equal is given no end for `want` and would
        // read past it for a longer file name.
        if (n.size() == want.size() &&
            std::equal(n.begin(), n.end(), want.begin(),
                       [](char a, char b) { return std::toupper(a) == std::toupper(b); }))
            return e.path();
    }
    // With no match the path is still built, so that the caller's open fails and names the table.
    return dir / want;
}

// The kit's view in the script's form: undeleted records, DELETED, the rest.
std::vector<std::string> kit_rows(const fs::path& dir, const std::string& table) {
    // The machine must be booted and its directory set before the context is made and the table
    // opened, since d4open gets a bare name.
    InDir in(dir);
    DbContext cb;
    d4init(&cb);
    DbTable* t = d4open(&cb, table.c_str());
    EXPECT_NE(t, nullptr);
    // An ASSERT cannot be used in a function that returns a value, hence EXPECT and a return by
    // hand.
    if (!t) return {};
    std::vector<std::string> live, dead;
    fs::path path = table_path(dir, table);
    dbkit::Source src;
    dbkit::DbfInfo info;
    EXPECT_TRUE(dbkit::source_open_host(src, path.string()) && dbkit::dbf_read_header(src, info));
    // Records are taken by number and no tag is selected, so both lists keep the file's own order,
    // deleted records included.
    for (long r = 1; r <= d4reccount(t); ++r) {
        d4go(t, r);
        std::string line;
        // d4field_j counts fields from 1 and its null ends the loop, while info.fields counts from
        // 0. Its at() throws if the kit lists more fields than the header holds.
        for (int j = 1; DbField* f = d4field_j(t, j); ++j) {
            if (j > 1) line += ',';
            bool memo = dbkit::is_memo_type(info.fields.at(static_cast<size_t>(j - 1)).type);
            // Called for its effect on cb.memo_text, which the next line reads. A string made from
            // the returned pointer would end at the first NUL, and the memo of A001 in VALUES has
            // one before its last character.
            if (memo) f4memo_str(f); // the kit's memo buffer keeps embedded NULs
            line += hex(memo ? cb.memo_text : field_text(f));
        }
        (deleted(path, r) ? dead : live).push_back(line);
    }
    EXPECT_EQ(cb.error_code, 0);
    d4close_all(&cb);
    // No row can be taken for this mark, as rows hold only lowercase hex digits and commas. It is
    // added even when no record is deleted.
    live.push_back("DELETED");
    live.insert(live.end(), dead.begin(), dead.end());
    return live;
}

// The script has to print the rows in the form that kit_rows builds, since the two lists are
// compared line by line. The single quotes let the path hold blanks.
std::vector<std::string> dbfread_rows(const std::string& py, const fs::path& dbf) {
    std::string out;
    int rc = run(py + " " + (scripts / "dbf_rows.py").string() + " '" + dbf.string() + "'", out);
    EXPECT_EQ(rc, 0) << out;
    return lines_of(out);
}

// A failed ASSERT leaves only this helper. The calling test goes on and fails again where it reads
// the table.
void write_desc(const std::string& text, const fs::path& dir) {
    dbtools::TableDesc t;
    std::string error;
    ASSERT_TRUE(dbtools::parse_dbtext(text, t, error)) << error;
    ASSERT_TRUE(dbtools::write_table(t, dir.string(), error)) << error;
}

// Rows short of values, an empty row, a deleted one and MAKE in three spellings. MAKE is padded to
// 8, so the MAKEID key of A001 is "VAKO    A001"; under UMAKE, A001 and A002 share one key, and so
// do A003 and A004. The doubled backslashes reach the parser as single ones, so the escapes are
// its to resolve.
const char* values_table = "TABLE VALUES\n"
                           "FIELD ID C 4\n"
                           "FIELD MAKE C 8\n"
                           "FIELD PRICE N 10 2\n"
                           "FIELD FLAG L 1\n"
                           "FIELD BUILT D 8\n"
                           "FIELD NOTES M 10\n"
                           "TAG MAKEID MAKE+ID\n"
                           "TAG UMAKE UPPER(MAKE)\n"
                           "ROW A001|VAKO|18995|T|19930101|two\\r\\nlines \\| \\x80\\xff\\x00!\n"
                           "ROW A002|vako|-5.5|f||\n"
                           "DELETED ROW A003|SELVANE|1|Y|19941231|gone\n"
                           "ROW A004|Selvane||||\n"
                           "ROW A005|CORLASK|0.01|?||a\n"
                           "ROW A006\n";

TEST(RoundTrip, DbfreadSeesTheWrittenRecords) {
    std::string py = python_with_dbfread();
    if (py.empty()) GTEST_SKIP() << "python3 with dbfread is not installed";
    TempDir dir;
    write_desc(values_table, dir.path);
    write_desc(generated_table("GEN", 3000, true), dir.path);
    // VERSION 03 is the form without memos; the second ROW has no values and gives a blank record.
    write_desc("TABLE OLD\nVERSION 03\nFIELD A C 3\nFIELD N N 5 1\nROW abc|1.5\nROW\n", dir.path);
    for (const char* t : {"VALUES", "GEN", "OLD"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(dbfread_rows(py, dir.path / (std::string(t) + ".DBF")), kit_rows(dir.path, t));
    }
}

TEST(RoundTrip, FixtureMemosAsDbfreadReadsThem) {
    std::string py = python_with_dbfread();
    if (py.empty()) GTEST_SKIP() << "python3 with dbfread is not installed";
    struct Case {
        const char* dir;
        const char* table;
    };
    for (const Case& c :
         {Case{"foxpro", "dbase_f5"}, Case{"foxpro", "dbase_30"}, Case{"foxpro", "contacts"},
          Case{"xbase-cdx", "small"}, Case{"xbase-cdx", "large"}}) {
        SCOPED_TRACE(c.table);
        fs::path dir = fixtures / c.dir;
        // The fixtures are named in lower case here, so table_path finds the file whatever case
        // its name has on disk.
        EXPECT_EQ(dbfread_rows(py, table_path(dir, c.table)), kit_rows(dir, c.table));
    }
}

// Values of ID_FIELD in the order of each tag, as XBase::Index walks it, and
// the record each seek text lands on.
std::vector<std::string> xbase(const fs::path& dir, const std::string& table,
                               const std::string& tag, const std::string& field,
                               const std::vector<std::string>& seeks = {}) {
    // The quotes keep a seek text such as "VAKO    A0" one argument, blanks included. Tag and
    // field go in bare and must be plain words.
    std::string cmd = "perl " + (scripts / "xbase_order.pl").string() + " '" +
                      (dir / (table + ".DBF")).string() + "' '" +
                      (dir / (table + ".CDX")).string() + "' " + tag + " " + field;
    for (const auto& s : seeks) cmd += " '" + s + "'";
    std::string out;
    // Error output is merged into `out`, so a Perl warning makes the later comparison fail and can
    // be read there.
    EXPECT_EQ(run(cmd + " 2>&1", out), 0) << out;
    return lines_of(out);
}

// Fields come from the kit padded to full width. Only the blanks at the end are dropped, and an
// all-blank value becomes empty.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

TEST(RoundTrip, XBaseIndexSeesEveryTagInOurOrder) {
    if (!perl_with_xbase()) GTEST_SKIP() << "perl with DBD::XBase is not installed";
    TempDir dir;
    write_desc(values_table, dir.path);
    write_desc(generated_table("BIG", 35000, false), dir.path);
    struct Case {
        const char* table;
        const char* tag;
        const char* id;
        std::vector<std::string> seeks;
    };
    const Case cases[] = {
        {"VALUES", "MAKEID", "ID", {"SELVANE", "VAKO    A0", "vako"}},
        {"VALUES", "UMAKE", "ID", {"SELVANE", "CORLASK"}},
        {"BIG", "CODE", "CODE", {"C00050", "C0900", "C1"}},
        {"BIG", "GRPCODE", "CODE", {"G000", "G050", "G0960", "G096C000"}},
        {"BIG", "UNAME", "CODE", {"NAME01", "NAME02999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.tag);
        // Each case gets a freshly booted machine and a new context, so no tag or position carries
        // over from the case before.
        InDir in(dir.path);
        DbContext cb;
        d4init(&cb);
        DbTable* t = d4open(&cb, c.table);
        ASSERT_NE(t, nullptr);
        DbField* id = d4field(t, c.id);
        std::vector<std::string> ours;
        for (long r : walk(t, c.tag)) {
            if (deleted(dir.path / (std::string(c.table) + ".DBF"), r))
                continue; // XBase skips them
            d4go(t, r);
            ours.push_back(trimmed(field_text(id)));
        }
        EXPECT_EQ(xbase(dir.path, c.table, c.tag, c.id), ours);
        // Seeks: each lands on the first key at or after the text.
        std::vector<std::string> expected;
        // d4seek works on the selected tag.
        d4tag_select(t, d4tag(t, c.tag));
        for (const std::string& s : c.seeks) {
            // XBase passes over deleted records, so a seek that ends on one moves on to the next
            // live record. In MAKEID, "SELVANE" finds the deleted A003 and then skips to
            // "Selvane", A004. The end is tested before d4recno is used, and a negative result
            // stops the loop.
            int rc = d4seek(t, s.c_str());
            while (rc >= 0 && !d4eof(t) &&
                   deleted(dir.path / (std::string(c.table) + ".DBF"), d4recno(t)))
                rc = d4skip(t, 1);
            expected.push_back("SEEK " + (d4eof(t) ? "miss" : trimmed(field_text(id))));
        }
        EXPECT_EQ(xbase(dir.path, c.table, c.tag, c.id, c.seeks), expected);
        d4close_all(&cb);
    }
}

} // namespace
