// The table writer: the description text, the stored values, and B-trees that
// the kit walks and seeks in the order an independent sort gives.
#include <algorithm>

#include "dbkit/files.h"
#include "dbtext.h"
#include "dbwrite.h"
#include "dump.h"
#include "support.h"

using namespace dbtest;

namespace {

TEST(Description, FaultsNameTheirLine) {
    struct Case {
        const char* text;
        const char* error; // beginning of the message
    };
    // Each text has one fault, and the rest of it must stay valid or another message would come
    // first. Widths count every character: 123.4 takes five and N 4 1 holds four, and the date
    // 1993011 has seven digits where D holds eight. The last case ends its lines in CR LF, so the
    // count of lines must not be thrown off by the carriage returns.
    const Case cases[] = {
        {"TABLE T\nFIELD A C 2\nROW abc\n", "line 3: value for A does not fit"},
        {"TABLE T\nFIELD A C 2\nROW a|b\n", "line 3: more values than fields"},
        {"TABLE T\nFIELD A X 2\n", "line 2: field type"},
        {"TABLE T\nFIELD A C 0\n", "line 2: bad field length"},
        {"TABLE T\nFIELD A N 5 5\n", "line 2: bad decimals"},
        {"TABLE T\nFIELD A C 2\nFIELD A C 3\n", "line 3: field A given twice"},
        {"TABLE T\nFIELD A C 2\nROW a\\q\n", "line 3: bad escape"},
        {"TABLE T\nFIELD A C 2\nROW \\x4\n", "line 3: bad escape"},
        {"TABLE T\nFIELD D D 8\nROW 1993011\n", "line 3: value for D does not fit"},
        {"TABLE T\nFIELD L L 1\nROW X\n", "line 3: value for L does not fit"},
        {"TABLE T\nFIELD N N 4 1\nROW 123.4\n", "line 3: value for N does not fit"},
        {"TABLE T\nFIELD N N 4 1\nROW 1x\n", "line 3: value for N does not fit"},
        {"TABLE T\nVERSION 03\nFIELD M M 10\n", "line 0: memo fields need VERSION F5"},
        {"TABLE T\nVERSION 04\n", "line 2: VERSION is 03 or F5"},
        {"FIELD A C 1\n", "line 0: no TABLE line"},
        {"TABLE T\nFIELD A C 1\nTAG X B\n", "line 3: bad key expression"},
        {"TABLE T\nFIELD A C 1\nTAG X UPPER(A\n", "line 3: bad key expression"},
        {"TABLE T\nFIELD A C 1\nSELECT A\n", "line 3: unknown keyword SELECT"},
        {"TABLE T\r\nFIELD A C 1\r\nDELETED A\r\n", "line 3: DELETED must come before ROW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dbtools::TableDesc t;
        std::string error;
        bool ok = dbtools::parse_dbtext(c.text, t, error);
        dbtools::TableImage img;
        // The build runs only on a description that parsed. Its error goes into the same string,
        // so the check below need not know which step refused the text.
        if (ok) ok = dbtools::build_table(t, img, error);
        EXPECT_FALSE(ok);
        // Only the beginning is compared, so a message may go on with details after the expected
        // words.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// The values go from text to files, then come back twice: through the table calls a program would
// use, and as raw record bytes for what those calls do not show.
TEST(Description, ValuesAreStoredAsTheKitStoresThem) {
    // The compiler takes one level of backslashes, so the parser sees \r, \n, \|, \\, \x41 and
    // \xe9 as escapes of its own, while the plain \r\n at the end of each piece is a real line
    // end. One blank after ROW is the separator and further ones belong to the value, which gives
    // the second row its leading space. The last ROW has no values at all and must still make a
    // record.
    const char* text = "# comment\r\n"
                       "TABLE model\r\n"
                       "FIELD MAKE C 8\r\n"
                       "FIELD PRICE N 10 2\r\n"
                       "FIELD COUNT N 4\r\n"
                       "FIELD FLAG L 1\r\n"
                       "FIELD BUILT D 8\r\n"
                       "FIELD NOTES M 10\r\n"
                       "\r\n"
                       "ROW VAKO|18995|7|t|19930101|two\\r\\nlines \\| bar \\\\ \\x41\\xe9\r\n"
                       "DELETED ROW  SEL|-5.5||?||\r\n"
                       "ROW\r\n";
    dbtools::TableDesc t;
    std::string error;
    ASSERT_TRUE(dbtools::parse_dbtext(text, t, error)) << error;
    TempDir dir;
    ASSERT_TRUE(dbtools::write_table(t, dir.path.string(), error)) << error;
    // The table is named in lower case and the files come out in upper case. No TAG line was
    // given, so no index file may appear.
    EXPECT_TRUE(fs::exists(dir.path / "MODEL.DBF"));
    EXPECT_TRUE(fs::exists(dir.path / "MODEL.FPT"));
    EXPECT_FALSE(fs::exists(dir.path / "MODEL.CDX"));

    InDir in(dir.path);
    DbContext cb;
    d4init(&cb);
    DbTable* tb = d4open(&cb, "model.dbf");
    ASSERT_NE(tb, nullptr);
    ASSERT_EQ(d4reccount(tb), 3);
    struct Expect {
        const char* make;
        const char* price;
        const char* count;
        const char* flag;
        const char* built;
        const char* notes;
    };
    // Character values are padded on the right and numbers on the left, to the full width of the
    // field. With N 10 2, 18995 becomes two blanks and 18995.00, and -5.5 gains a second decimal.
    // A number left empty stays blank and is not turned into 0.
    const Expect rows[] = {
        {"VAKO    ", "  18995.00", "   7", "T", "19930101", "two\r\nlines | bar \\ A\xe9"},
        {" SEL    ", "     -5.50", "    ", "?", "        ", ""},
        {"        ", "          ", "    ", " ", "        ", ""},
    };
    for (long r = 1; r <= 3; ++r) {
        const Expect& e = rows[r - 1];
        ASSERT_EQ(d4go(tb, r), 0);
        EXPECT_EQ(field_text(d4field(tb, "MAKE")), e.make);
        EXPECT_EQ(field_text(d4field(tb, "PRICE")), e.price);
        EXPECT_EQ(field_text(d4field(tb, "COUNT")), e.count);
        EXPECT_EQ(field_text(d4field(tb, "FLAG")), e.flag);
        EXPECT_EQ(field_text(d4field(tb, "BUILT")), e.built);
        // The record itself holds only a pointer for a memo, so the text is fetched through the
        // memo call. A row without a memo gives an empty string, not a null pointer.
        EXPECT_STREQ(f4memo_str(d4field(tb, "NOTES")), e.notes);
    }
    // The typed reads work on the current record, so the table must be moved back from record 3
    // first.
    d4go(tb, 1);
    double price = 0;
    EXPECT_EQ(f4double2(d4field(tb, "PRICE"), &price), 0);
    EXPECT_EQ(price, 18995.0);
    EXPECT_EQ(f4long(d4field(tb, "COUNT")), 7);
    EXPECT_EQ(f4int(d4field(tb, "COUNT")), 7);
    EXPECT_EQ(f4true(d4field(tb, "FLAG")), 1);
    EXPECT_EQ(f4char(d4field(tb, "MAKE")), 'V');
    d4go(tb, 2);
    // This row stores a question mark in FLAG, and an unknown logical value must not read as true.
    EXPECT_EQ(f4true(d4field(tb, "FLAG")), 0);
    d4close_all(&cb);

    // The deleted row carries the flag; an empty memo has a blank pointer.
    dbkit::Source s;
    dbkit::DbfInfo info;
    ASSERT_TRUE(dbkit::source_open_host(s, (dir.path / "MODEL.DBF").string()));
    ASSERT_TRUE(dbkit::dbf_read_header(s, info));
    // The description has no VERSION line, yet the header must say F5, because the table has a
    // memo field.
    EXPECT_EQ(info.version, 0xF5);
    std::vector<uint8_t> rec;
    // Record numbers start at 1, so this is the deleted row. Byte 0 of a record is its deletion
    // flag and the fields follow it. NOTES is the last field and 10 wide, so its pointer is the
    // last ten bytes.
    ASSERT_TRUE(dbkit::dbf_read_record(s, info, 2, rec));
    EXPECT_EQ(rec[0], '*');
    EXPECT_EQ(std::string(rec.end() - 10, rec.end()), std::string(10, ' '));
}

// The expected order is worked out from the records alone, without the index under test. Keys are
// gathered in record order and sorted stably, so equal keys stay in record order, as they must in
// a tag. The fields are joined at full width with their padding, just as the stored key is. The
// table is left on its last record.
std::vector<long> sorted_order(DbTable* t, const std::vector<const char*>& fields, bool upper) {
    std::vector<std::pair<std::string, long>> keys;
    for (long r = 1; r <= d4reccount(t); ++r) {
        d4go(t, r);
        std::string k;
        for (const char* f : fields) k += field_text(d4field(t, f));
        if (upper) std::transform(k.begin(), k.end(), k.begin(), ::toupper);
        keys.emplace_back(k, r);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<long> out;
    for (const auto& k : keys) out.push_back(k.second);
    return out;
}

// Levels from a tag's root down to its leaves.
int depth(const fs::path& cdx, const std::string& tag) {
    // The walk follows the first child of each inner node, which is enough because all leaves of a
    // B-tree lie at the same depth. A root that is itself a leaf counts as 1. The result is -1
    // when the index cannot be opened or has no such tag, so a check for a least depth fails then
    // too.
    dbkit::CdxFile f;
    if (!dbkit::source_open_host(f.src, cdx.string()) || !dbkit::cdx_open(f)) return -1;
    for (auto& t : f.tags) {
        if (t.name != tag) continue;
        int levels = 1;
        uint32_t at = t.root;
        for (auto n = dbkit::cdx_node(f, t, at); n && !n->leaf(); n = dbkit::cdx_node(f, t, at)) {
            at = n->keys.front().child;
            ++levels;
        }
        return levels;
    }
    return -1;
}

// Three levels mean that inner nodes lie between root and leaves, so the walks and seeks below
// also cross nodes that a small table never has.
TEST(Writer, LargeTableBuildsSeveralLevelsInSortedOrder) {
    TempDir dir;
    dbtools::TableDesc t;
    std::string error;
    ASSERT_TRUE(dbtools::parse_dbtext(generated_table("BIG", 35000, true), t, error)) << error;
    ASSERT_TRUE(dbtools::write_table(t, dir.path.string(), error)) << error;
    EXPECT_GE(depth(dir.path / "BIG.CDX", "GRPCODE"), 3);
    EXPECT_GE(depth(dir.path / "BIG.CDX", "CODE"), 3);

    InDir in(dir.path);
    DbContext cb;
    d4init(&cb);
    DbTable* tb = d4open(&cb, "BIG");
    ASSERT_NE(tb, nullptr);
    struct Case {
        const char* tag;
        std::vector<const char*> fields;
        bool upper;
    };
    const Case cases[] = {{"CODE", {"CODE"}, false},
                          {"GRPCODE", {"GROUP", "CODE"}, false},
                          {"UNAME", {"NAME"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        std::vector<long> expected = sorted_order(tb, c.fields, c.upper);
        ASSERT_EQ(walk(tb, c.tag), expected);
        // Seeks of prefixes of every 97th key land on the first such key.
        std::vector<std::string> keys;
        // The keys are read again in the expected order, so keys[i] belongs to record expected[i]
        // and the list is sorted, which the binary searches below rely on.
        for (long r : expected) {
            d4go(tb, r);
            std::string k;
            for (const char* f : c.fields) k += field_text(d4field(tb, f));
            if (c.upper) std::transform(k.begin(), k.end(), k.begin(), ::toupper);
            keys.push_back(k);
        }
        d4tag_select(tb, d4tag(tb, c.tag));
        for (size_t i = 0; i < keys.size(); i += 97) {
            for (size_t len : {keys[i].size(), size_t{6}, size_t{2}}) {
                std::string text = keys[i].substr(0, len);
                // The text is a prefix of a key in the list, so the first key not less than it
                // also begins with it. That key is the first of all that match, and the seek must
                // land on its record even when many keys share the prefix.
                auto first = std::lower_bound(keys.begin(), keys.end(), text);
                ASSERT_EQ(d4seek(tb, text.c_str()), 0) << text;
                ASSERT_EQ(d4recno(tb), expected[static_cast<size_t>(first - keys.begin())]);
            }
        }
        // A text between keys positions on the next key and misses.
        std::string between = keys[100].substr(0, 5) + "\x01";
        auto next = std::lower_bound(keys.begin(), keys.end(), between);
        // The check holds only for a real gap: a following key must exist, or the seek would end
        // at the end of file, and it must not begin with the text, or the seek would be a hit. The
        // byte \x01 sorts before printable characters, so the text falls just ahead of the keys
        // that share its first five characters.
        if (next != keys.end() && next->rfind(between, 0) != 0) {
            EXPECT_EQ(d4seek(tb, between.c_str()), r4after);
            EXPECT_EQ(d4recno(tb), expected[static_cast<size_t>(next - keys.begin())]);
        }
    }
    EXPECT_EQ(cb.error_code, 0);
    d4close_all(&cb);
}

// Having no records is an ordinary state: moves and seeks report the end of file, and the error
// code stays 0.
TEST(Writer, EmptyTableHasEmptyTags) {
    TempDir dir;
    dbtools::TableDesc t;
    std::string error;
    ASSERT_TRUE(dbtools::parse_dbtext("TABLE E\nVERSION 03\nFIELD A C 3\nTAG A A\n", t, error));
    ASSERT_TRUE(dbtools::write_table(t, dir.path.string(), error)) << error;
    InDir in(dir.path);
    DbContext cb;
    d4init(&cb);
    DbTable* tb = d4open(&cb, "E.DBF");
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(d4reccount(tb), 0);
    EXPECT_TRUE(d4eof(tb));
    d4tag_select(tb, d4tag(tb, "a"));
    EXPECT_EQ(d4top(tb), r4eof);
    EXPECT_TRUE(d4eof(tb));
    EXPECT_EQ(d4seek(tb, "X"), r4eof);
    // With no record to stand on, the field still reads as blanks of its full width.
    EXPECT_STREQ(f4str(d4field(tb, "A")), "   ");
    EXPECT_EQ(cb.error_code, 0);
    d4close_all(&cb);
}

} // namespace

namespace {

// The dump tool lists the engine's table with each tag in the engine's order.
TEST(Dump, ListsFieldsRowsAndTagOrders) {
    std::stringstream out;
    std::string error;
    ASSERT_TRUE(dbtools::dump_table((fixtures / "xbase-cdx" / "small.dbf").string(), out, error))
        << error;
    std::string text = out.str();
    EXPECT_NE(text.find("FIELD PRICE N 10 2\n"), std::string::npos);
    EXPECT_NE(text.find("RECORDS 60\n"), std::string::npos);
    size_t rows = 0;
    std::map<std::string, std::vector<long>> tags;
    std::string line, cur;
    std::stringstream in(text);
    // Numbers belong to the TAG line last seen, and lines before the first TAG that are not rows
    // are passed over. Naming the tag in the map creates its entry even if no number follows, so
    // the comparison below also catches a tag that is empty, absent or extra.
    while (std::getline(in, line)) {
        if (line.rfind("ROW ", 0) == 0 || line.rfind("DELETED ROW ", 0) == 0)
            ++rows;
        else if (line.rfind("TAG ", 0) == 0)
            cur = line.substr(4, line.find(' ', 4) - 4), tags[cur];
        else if (!cur.empty())
            tags[cur].push_back(std::stol(line));
    }
    EXPECT_EQ(rows, 60u);
    EXPECT_EQ(tags, read_orders(fixtures / "xbase-cdx" / "small.orders.txt"));
    EXPECT_FALSE(dbtools::dump_table("/nonexistent/x.dbf", out, error));
}

// Tags are listed with their FOR clauses and direction, each in its own order.
TEST(Dump, ShowsForClausesAndDescendingTags) {
    std::stringstream out;
    std::string error;
    ASSERT_TRUE(dbtools::dump_table((fixtures / "xbase-cdx" / "options.dbf").string(), out, error))
        << error;
    const std::string text = out.str();
    // Each searched text runs from one line end to the next, so it must match the whole line. This
    // also shows that a tag without a FOR clause or a descending order is listed without those
    // words.
    EXPECT_NE(text.find("\nTAG LIVE KEY CODE FOR ! Deleted()\n"), std::string::npos);
    EXPECT_NE(text.find("\nTAG BIGQTY KEY CODE FOR QTY > 50\n"), std::string::npos);
    EXPECT_NE(text.find("\nTAG CODED KEY CODE DESCENDING\n"), std::string::npos);
    EXPECT_NE(text.find("\nTAG QTYX KEY QTY * 3 + 1\n"), std::string::npos);
    const size_t at = text.find("\nTAG CODED ");
    ASSERT_NE(at, std::string::npos);
    // The match begins at the newline before TAG, so the search for the end of that line starts
    // one character later. Otherwise it would find the same newline again, and the stream would
    // begin with the word TAG and not a number.
    std::stringstream in(text.substr(text.find('\n', at + 1) + 1));
    long first = 0;
    in >> first;
    EXPECT_EQ(first, 765); // the engine's first record of the descending order
}

// An index whose keys name records past the end of the table (or none) is a
// damaged index: the dump says so and fails instead of listing them.
TEST(Dump, IndexRecordNumbersPastTheTableFail) {
    const fs::path src = fixtures / "xbase-cdx";
    // The index still names all 60 records. With 59 only a single record number is out of range,
    // the narrowest case, and with 1 nearly all are.
    for (const uint32_t records : {59u, 30u, 1u}) {
        SCOPED_TRACE(records);
        TempDir dir;
        auto dbf = read_bytes(src / "small.dbf");
        // The record count lies in header bytes 4 to 7, low byte first, so 59 is written as 3B 00
        // 00 00. Only the header changes; the records stay in the file.
        for (int i = 0; i < 4; ++i) dbf.at(4 + i) = static_cast<uint8_t>(records >> (8 * i));
        write_bytes(dir.path / "small.dbf", dbf);
        fs::copy_file(src / "small.cdx", dir.path / "small.cdx");
        fs::copy_file(src / "small.fpt", dir.path / "small.fpt");
        std::stringstream out;
        std::string error;
        EXPECT_FALSE(
            dbtools::dump_table((dir.path / "small.dbf").string(), out, error, false, true));
        EXPECT_NE(error.find("damaged tag"), std::string::npos) << error;
    }
}

// Without its memo file, or with a damaged one, the dump says so and fails
// instead of listing memo pointers as texts.
TEST(Dump, MissingOrDamagedMemoFileFails) {
    const fs::path src = fixtures / "xbase-cdx";
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        TempDir dir;
        fs::copy_file(src / "small.dbf", dir.path / "small.dbf");
        fs::copy_file(src / "small.cdx", dir.path / "small.cdx");
        if (damaged) {
            // The damaged copy is written under an upper-case name beside a lower-case table. The
            // memo file must be found in spite of the case, or the error would call it missing
            // instead of damaged.
            auto fpt = read_bytes(src / "small.fpt");
            fpt[6] = fpt[7] = 0; // block size 0
            write_bytes(dir.path / "SMALL.FPT", fpt);
        }
        std::stringstream out;
        std::string error;
        EXPECT_FALSE(dbtools::dump_table((dir.path / "small.dbf").string(), out, error));
        EXPECT_NE(error.find(damaged ? "damaged memo file" : "memo file missing"),
                  std::string::npos)
            << error;
        // The failure must come before the first row is listed, not partway through the rows. The
        // search also finds deleted rows, since their lines contain the same word.
        EXPECT_EQ(out.str().find("ROW "), std::string::npos);
        // Without rows the memo file is not needed.
        std::stringstream tags_only;
        EXPECT_TRUE(
            dbtools::dump_table((dir.path / "small.dbf").string(), tags_only, error, false, true));
    }
}

} // namespace
