// Damaged and missing files end in the kit's report and a latched error,
// never a crash or a read past the data; after it every operation fails at
// once without a further report.
#include <functional>

#include "dbkit/files.h"
#include "dbtext.h"
#include "dbwrite.h"
#include "support.h"

using namespace dbtest;

namespace {

using Bytes = std::vector<uint8_t>;

// Feeds altered table, index and memo bytes to the kit and checks the error code, the printed
// report and the state left behind. The main test loads a small fixture into Files, lets one Case
// alter it, writes it to a temporary folder and drives use_table there. Other tests build tables
// with dbtools or hand bytes straight to the index and memo readers, without a DbContext. The set
// helpers write in the byte order of the place they alter: low byte first in table headers and
// leaf nodes, high byte first in memo files and interior child pointers.
void set16(Bytes& b, size_t at, uint16_t v) {
    b.at(at) = static_cast<uint8_t>(v);
    b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}
// at() throws on an offset outside the data, so a wrong offset fails the test instead of writing
// past the vector.
void set32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}
// High byte first: 65536 is stored as 00 01 00 00.
void set32be(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Offsets in the engine's small table (checked by the fixture tests).
constexpr size_t makeline_header = 1536, makeline_root = 2560;
// The deletion flag takes the first byte, then come the widths of the five fields ahead of NOTES,
// which makes the offset 47.
constexpr size_t notes_offset = 1 + 8 + 3 + 24 + 10 + 1; // NOTES in a record

// The first record of SMALL.DBF whose memo pointer is not blank.
size_t first_memo_pointer(const Bytes& dbf) {
    // Bytes 8 and 9 hold the header length and 10 and 11 the record length, low byte first.
    // Records follow the header back to back.
    size_t header = dbf[8] | (dbf[9] << 8), reclen = dbf[10] | (dbf[11] << 8);
    // The pointer is a right-aligned number in ten characters, so a blank last character means the
    // record has no memo. A result of 0 means none was found.
    for (size_t at = header; at + reclen <= dbf.size(); at += reclen)
        if (dbf[at + notes_offset + 9] != ' ') return at + notes_offset;
    return 0;
}

uint32_t memo_block_of(const Bytes& dbf) {
    // Leading blanks of the ten-character field are skipped by stoul.
    size_t at = first_memo_pointer(dbf);
    return static_cast<uint32_t>(std::stoul(std::string(dbf.begin() + static_cast<long>(at),
                                                        dbf.begin() + static_cast<long>(at) + 10)));
}

struct Files {
    Bytes dbf, cdx, fpt;
    bool drop_cdx = false, drop_fpt = false;
    std::string fault = {}; // the machine's injected fault
};

// Opens SMALL, walks every tag and reads every memo.
void use_table(DbContext& cb) {
    // Damage noticed on opening ends here; the rest needs the walk below to come to light.
    DbTable* t = d4open(&cb, "SMALL.DBF");
    if (!t) return;
    for (const char* tag : {"MAKELINE", "LINE", "UNAME", "MAKE"}) {
        d4tag_select(t, d4tag(t, tag));
        // Reading forward follows the right siblings of the leaves, and the memo read on each
        // record brings out damage in the memo file. An error makes rc nonzero and ends the loop.
        for (int rc = d4top(t); rc == 0 && !d4eof(t); rc = d4skip(t, 1)) {
            (void)f4memo_str(d4field(t, "NOTES"));
        }
        d4seek(t, "C");
        d4seek(t, "\xFF"); // back from the end of file to the first key
        // The backward walk follows the left siblings, which the forward walk need not read. It
        // ends at the first nonzero result, be it the start of the file or an error.
        for (int rc = d4skip(t, -1); rc == 0; rc = d4skip(t, -1)) {
        }
    }
}

// `code` is the error the context must hold afterwards and `file` the name the report must print;
// `what` labels a failure.
struct Case {
    const char* what;
    std::function<void(Files&)> damage;
    int code;
    const char* file;
};

TEST(DamagedFiles, ReportLatchAndFailQuietly) {
    const Case cases[] = {
        {"short table header", [](Files& f) { f.dbf.resize(20); }, e4data, "SMALL.DBF"},
        {"record count past the end", [](Files& f) { set32(f.dbf, 4, 1000); }, e4data, "SMALL.DBF"},
        {"header length inside the field list", [](Files& f) { set16(f.dbf, 8, 40); }, e4data,
         "SMALL.DBF"},
        {"header length past the end", [](Files& f) { set16(f.dbf, 8, 0xFFF0); }, e4data,
         "SMALL.DBF"},
        {"fields wider than the record", [](Files& f) { set16(f.dbf, 10, 10); }, e4data,
         "SMALL.DBF"},
        {"unknown table version", [](Files& f) { f.dbf[0] = 0x42; }, e4data, "SMALL.DBF"},
        {"memo file missing", [](Files& f) { f.drop_fpt = true; }, e4open, "SMALL.FPT"},
        {"memo block size zero", [](Files& f) { set16(f.fpt, 6, 0); }, e4memo, "SMALL.FPT"},
        {"memo pointer past the memo file",
         [](Files& f) {
             size_t at = first_memo_pointer(f.dbf);
             std::string v = "  99999999";
             std::copy(v.begin(), v.end(), f.dbf.begin() + static_cast<long>(at));
         },
         e4memo, "SMALL.FPT"},
        {"memo pointer not a number", [](Files& f) { f.dbf[first_memo_pointer(f.dbf) + 4] = 'x'; },
         e4memo, "SMALL.FPT"},
        {"memo length past the end",
         [](Files& f) {
             uint32_t block = memo_block_of(f.dbf);
             uint32_t size = (f.fpt[6] << 8) | f.fpt[7];
             set32be(f.fpt, block * size + 4, 0x7FFFFFF0);
         },
         e4memo, "SMALL.FPT"},
        {"index missing though the table has one", [](Files& f) { f.drop_cdx = true; }, e4open,
         "SMALL.CDX"},
        {"table the disk cannot read", [](Files& f) { f.fault = "disk:small.dbf"; }, e4read,
         "SMALL.DBF"},
        {"index the disk cannot read", [](Files& f) { f.fault = "disk:SMALL.CDX"; }, e4read,
         "SMALL.CDX"},
        {"memo file the disk cannot read", [](Files& f) { f.fault = "disk:SMALL.FPT"; }, e4read,
         "SMALL.FPT"},
        {"index shorter than its header", [](Files& f) { f.cdx.resize(100); }, e4index,
         "SMALL.CDX"},
        {"tag directory root past the end", [](Files& f) { set32(f.cdx, 0, 0x00FFFF00); }, e4index,
         "SMALL.CDX"},
        {"tag header past the end",
         [](Files& f) { // first directory entry: 16-bit record field = tag header offset
             f.cdx[1024 + 24] = 0x00;
             f.cdx[1024 + 25] = 0xFE;
         },
         e4index, "SMALL.CDX"},
        {"leaf record numbers zero", [](Files& f) { set32(f.cdx, makeline_root + 14, 0); }, e4index,
         "SMALL.CDX"},
        {"tag in the GENERAL collating sequence",
         [](Files& f) {
             const std::string name = "GENERAL";
             std::copy(name.begin(), name.end(), f.cdx.begin() + makeline_header + 494);
         },
         e4index, "SMALL.CDX"},
        {"tag key length zero", [](Files& f) { set16(f.cdx, makeline_header + 12, 0); }, e4index,
         "SMALL.CDX"},
        {"tag root outside the file", [](Files& f) { set32(f.cdx, makeline_header, 0x7FFFFE00); },
         e4index, "SMALL.CDX"},
        {"leaf entry width zero", [](Files& f) { f.cdx[makeline_root + 23] = 0; }, e4index,
         "SMALL.CDX"},
        {"leaf entry width too large", [](Files& f) { f.cdx[makeline_root + 23] = 9; }, e4index,
         "SMALL.CDX"},
        {"leaf key count past the node", [](Files& f) { set16(f.cdx, makeline_root + 2, 400); },
         e4index, "SMALL.CDX"},
        {"leaf duplicate count wider than the key",
         [](Files& f) {
             f.cdx[makeline_root + 20] = 8; // record bits: shifts the counts into the record
         },
         e4index, "SMALL.CDX"},
        {"leaf node attributes unknown", [](Files& f) { set16(f.cdx, makeline_root, 0x0100); },
         e4index, "SMALL.CDX"},
        {"leaf right sibling pointing to itself",
         [](Files& f) { set32(f.cdx, makeline_root + 8, makeline_root); }, e4index, "SMALL.CDX"},
        {"leaf left sibling pointing to itself",
         [](Files& f) { set32(f.cdx, makeline_root + 4, makeline_root); }, e4index, "SMALL.CDX"},
        {"leaf record number past the table",
         [](Files& f) { set32(f.cdx, makeline_root + 14, 0xFFFFFFFF); }, e4index, "SMALL.CDX"},
    };
    const fs::path src = fixtures / "xbase-cdx";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Files f{read_bytes(src / "small.dbf"), read_bytes(src / "small.cdx"),
                read_bytes(src / "small.fpt")};
        c.damage(f);
        TempDir dir;
        write_bytes(dir.path / "SMALL.DBF", f.dbf);
        if (!f.drop_cdx) write_bytes(dir.path / "SMALL.CDX", f.cdx);
        if (!f.drop_fpt) write_bytes(dir.path / "SMALL.FPT", f.fpt);
        InDir in(dir.path);
        pc::machine().config.fault = f.fault;
        DbContext cb;
        d4init(&cb);
        testing::internal::CaptureStdout();
        use_table(cb);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(cb.error_code, c.code);
        EXPECT_EQ(cb.error_table, "SMALL.DBF"); // the table, whichever of its files failed
        EXPECT_NE(out.find("Error Number " + std::to_string(c.code)), std::string::npos) << out;
        EXPECT_NE(out.find(std::string("File Name: ") + c.file), std::string::npos) << out;
        EXPECT_NE(out.find("Press a key ..."), std::string::npos) << out;
        EXPECT_EQ(out.find("Error Number"), out.rfind("Error Number")) << "one report only";

        // Latched: nothing opens, reads fail, loops end; no report.
        testing::internal::CaptureStdout();
        EXPECT_EQ(d4open(&cb, "SMALL.DBF"), nullptr);
        for (const auto& t : cb.tables) {
            DbTable* tb = t.get();
            EXPECT_NE(d4top(tb), 0);
            EXPECT_NE(d4seek(tb, "A"), 0);
            EXPECT_NE(d4skip(tb, 1), 0);
            EXPECT_NE(d4eof(tb), 0);
            EXPECT_EQ(d4reccount(tb), -1);
            EXPECT_EQ(d4field(tb, "MAKE"), nullptr);
            EXPECT_EQ(d4tag(tb, "MAKE"), nullptr);
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(d4close_all(&cb), 0);
        EXPECT_TRUE(cb.tables.empty());
    }
}

// A tag that names the machine collating sequence is read as byte order.
TEST(DamagedFiles, MachineCollationIsByteOrder) {
    const fs::path src = fixtures / "xbase-cdx";
    Bytes cdx = read_bytes(src / "small.cdx");
    const std::string name = "MACHINE";
    std::copy(name.begin(), name.end(), cdx.begin() + makeline_header + 494);
    TempDir dir;
    write_bytes(dir.path / "SMALL.DBF", read_bytes(src / "small.dbf"));
    write_bytes(dir.path / "SMALL.CDX", cdx);
    write_bytes(dir.path / "SMALL.FPT", read_bytes(src / "small.fpt"));
    InDir in(dir.path);
    DbContext cb;
    d4init(&cb);
    DbTable* t = d4open(&cb, "SMALL");
    ASSERT_NE(t, nullptr);
    // The expected order is the one recorded for the unaltered fixture, so naming the sequence
    // must change nothing in the walk.
    EXPECT_EQ(walk(t, "MAKELINE"), read_orders(src / "small.orders.txt")["MAKELINE"]);
    EXPECT_EQ(cb.error_code, 0);
    d4close_all(&cb);
}

// A tag the kit cannot seek in (another collating sequence) is refused when
// selected; the table and its other tags stay usable until then.
TEST(DamagedFiles, UnreadableTagIsRefusedOnlyWhenSelected) {
    const fs::path src = fixtures / "xbase-cdx";
    Bytes cdx = read_bytes(src / "small.cdx");
    const std::string name = "GENERAL";
    std::copy(name.begin(), name.end(), cdx.begin() + makeline_header + 494);
    TempDir dir;
    write_bytes(dir.path / "SMALL.DBF", read_bytes(src / "small.dbf"));
    write_bytes(dir.path / "SMALL.CDX", cdx);
    write_bytes(dir.path / "SMALL.FPT", read_bytes(src / "small.fpt"));
    InDir in(dir.path);
    DbContext cb;
    d4init(&cb);
    DbTable* t = d4open(&cb, "SMALL");
    ASSERT_NE(t, nullptr);
    // Walking LINE first shows that the altered MAKELINE header disturbs neither the opening nor
    // another tag.
    EXPECT_EQ(walk(t, "LINE"), read_orders(src / "small.orders.txt")["LINE"]);
    EXPECT_EQ(cb.error_code, 0);
    // An Enter key, scan code 1C and character 0D, is queued in case the report waits at its key
    // prompt.
    pc::kbd_push(pc::machine(), 0x1C0D);
    testing::internal::CaptureStdout();
    d4tag_select(t, d4tag(t, "MAKELINE"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("File Name: SMALL.CDX"), std::string::npos) << out;
    EXPECT_EQ(cb.error_code, e4index);
    d4close_all(&cb);
}

// The tag directory is bounded by the file: two tags of one name, or more
// directory entries than the file has room for tag headers, are a damaged
// index, found without reading past the file.
TEST(DamagedFiles, TagDirectoryBoundedByTheFile) {
    TempDir dir;
    dbtools::TableDesc t;
    std::string error;
    ASSERT_TRUE(dbtools::parse_dbtext("TABLE T\nVERSION 03\nFIELD A C 2\nFIELD B C 2\n"
                                      "TAG A A\nTAG B B\nROW x|y\n",
                                      t, error));
    ASSERT_TRUE(dbtools::write_table(t, dir.path.string(), error)) << error;
    const Bytes good = read_bytes(dir.path / "T.CDX");
    // The directory leaf follows its 1024-byte header; its key bytes are
    // stored from the node's end: "A" last, "B" before it.
    constexpr size_t dir_leaf = 1024;
    // These two checks pin down where the names lie, so the cases below really alter the name of
    // the second tag.
    ASSERT_EQ(good.at(dir_leaf + 511), 'A');
    ASSERT_EQ(good.at(dir_leaf + 510), 'B');
    const struct {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"two tags named A", [](Bytes& b) { b[dir_leaf + 510] = 'A'; }},
        {"two tags named A in another case", [](Bytes& b) { b[dir_leaf + 510] = 'a'; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = good;
        c.damage(b);
        dbkit::CdxFile f;
        f.src = dbkit::source_from_bytes(b);
        EXPECT_FALSE(dbkit::cdx_open(f));
    }
    // The unaltered bytes must open with both tags; otherwise the refusals above would prove
    // nothing.
    dbkit::CdxFile f;
    f.src = dbkit::source_from_bytes(good);
    ASSERT_TRUE(dbkit::cdx_open(f));
    EXPECT_EQ(f.tags.size(), 2u);
}

// A directory of many entries that all name one tag header: refused after
// as many as the file could hold, not read once per entry.
TEST(DamagedFiles, ManyDirectoryEntriesOnOneHeader) {
    TempDir dir;
    std::string text = "TABLE T\nVERSION 03\nFIELD A C 1\n";
    for (char c = 'A'; c <= 'Z'; ++c) text += std::string("TAG ") + c + " A\n";
    text += "ROW x\n";
    dbtools::TableDesc t;
    std::string error;
    ASSERT_TRUE(dbtools::parse_dbtext(text, t, error)) << error;
    ASSERT_TRUE(dbtools::write_table(t, dir.path.string(), error)) << error;
    Bytes b = read_bytes(dir.path / "T.CDX");
    // Every directory entry's record number (the header offset) made the
    // first tag's, and the file cut after that tag.
    constexpr size_t leaf = 1024;
    // The mask marks the bits of a packed entry that hold the record number, which in the
    // directory is the offset of a tag header.
    const uint32_t mask = b[leaf + 14] | (b[leaf + 15] << 8) | (b[leaf + 16] << 16) |
                          (static_cast<uint32_t>(b[leaf + 17]) << 24);
    const size_t width = b[leaf + 23], count = b[leaf + 2] | (b[leaf + 3] << 8);
    ASSERT_EQ(count, 26u);
    uint64_t first = 0;
    // An entry takes `width` bytes, low byte first, with the record number in its lowest bits.
    for (size_t j = 0; j < width; ++j) first |= uint64_t{b[leaf + 24 + j]} << (8 * j);
    const uint32_t header = static_cast<uint32_t>(first) & mask;
    for (size_t i = 1; i < count; ++i) {
        uint64_t v = 0;
        for (size_t j = 0; j < width; ++j) v |= uint64_t{b[leaf + 24 + i * width + j]} << (8 * j);
        // Just the record bits are exchanged; the count bits above them stay, so the tag names
        // still decode. With mask 0xFFF and header 0x800, an entry 0x123456 becomes 0x123800.
        v = (v & ~uint64_t{mask}) | header;
        for (size_t j = 0; j < width; ++j)
            b[leaf + 24 + i * width + j] = static_cast<uint8_t>(v >> (8 * j));
    }
    // Leaves the first tag's 1024-byte header and one 512-byte node after it, so the file has no
    // room for the headers of 26 tags.
    b.resize(header + 1024 + 512);
    dbkit::CdxFile f;
    f.src = dbkit::source_from_bytes(b);
    EXPECT_FALSE(dbkit::cdx_open(f));
    // The read count shows that the refusal comes early: 26 entries must not lead to 26 reads.
    EXPECT_LE(f.node_reads, 2u);
}

// Memo files whose block size is stored in 32 bits (blocks of 64 KB).
TEST(DamagedFiles, MemoBlockSizeInThirtyTwoBits) {
    // Block 0 holds the header. Block 1 starts at 65536 and needs 13 of the 16 bytes there: type,
    // length and five characters.
    Bytes fpt(65536 + 16, 0);
    set32be(fpt, 0, 2);     // next free block
    // This leaves zero in bytes 6 and 7, where a 16-bit block size is stored, so the size is found
    // only by reading all four bytes.
    set32be(fpt, 4, 65536); // block size
    set32be(fpt, 65536, 1); // text memo
    set32be(fpt, 65536 + 4, 5);
    std::copy_n("hello", 5, fpt.begin() + 65536 + 8);
    dbkit::Source s = dbkit::source_from_bytes(fpt);
    dbkit::FptInfo info;
    ASSERT_TRUE(dbkit::fpt_read_header(s, info));
    EXPECT_EQ(info.block_size, 65536u);
    std::string memo;
    ASSERT_TRUE(dbkit::fpt_read_memo(s, info, 1, memo));
    EXPECT_EQ(memo, "hello");
    // Block 2 would start at 131072, past the end of the 65552-byte file.
    EXPECT_FALSE(dbkit::fpt_read_memo(s, info, 2, memo));
}

TEST(DamagedFiles, FieldReadsInTheErrorState) {
    InDir in(fixtures / "xbase-cdx");
    DbContext cb;
    d4init(&cb);
    DbTable* t = d4open(&cb, "small");
    ASSERT_NE(t, nullptr);
    // The field handles are taken before the error, because d4field returns null once an error is
    // latched.
    DbField* price = d4field(t, "PRICE");
    DbField* make = d4field(t, "MAKE");
    ASSERT_EQ(d4go(t, 1), 0);
    // Shows that the field reads properly beforehand, so the -1 further down comes from the error
    // state.
    ASSERT_NE(f4int(price), -1);
    testing::internal::CaptureStdout();
    // The failed open concerns another table, yet it latches the whole context and thereby the
    // table already open.
    EXPECT_EQ(d4open(&cb, "NOSUCH"), nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("File does not exist"), std::string::npos);
    EXPECT_NE(out.find("File Name: NOSUCH.DBF"), std::string::npos);
    EXPECT_EQ(cb.error_code, e4open);
    testing::internal::CaptureStdout();
    // In the error state a read gives a fixed fallback, -1 for a number, an empty text or 0 for a
    // logical field, and prints nothing.
    EXPECT_EQ(f4int(price), -1);
    EXPECT_STREQ(f4str(make), "");
    EXPECT_STREQ(f4memo_str(d4field_j(t, 6)), "");
    double d = 1;
    EXPECT_NE(f4double2(price, &d), 0);
    EXPECT_EQ(f4true(d4field_j(t, 5)), 0);
    EXPECT_EQ(d4go(t, 1), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    d4close_all(&cb);
}

TEST(DamagedFiles, NamesOutsideTheCurrentDirectoryAreRefused) {
    TempDir dir;
    fs::create_directories(dir.path / "sub");
    for (const char* n : {"small.dbf", "small.cdx", "small.fpt"})
        fs::copy_file(fixtures / "xbase-cdx" / n, dir.path / "sub" / n);
    InDir in(dir.path / "sub");
    // The first name leads to a file that does exist, so its refusal is due to the path in the
    // name and not to a missing file.
    for (const char* name : {"../sub/small.dbf", "sub/small.dbf", "/etc/passwd", "..\\small"}) {
        SCOPED_TRACE(name);
        // A new context for each name, since a latched error would make the next open fail
        // whatever its name.
        DbContext cb;
        d4init(&cb);
        pc::kbd_push(pc::machine(), 0x1C0D);
        testing::internal::CaptureStdout();
        EXPECT_EQ(d4open(&cb, name), nullptr);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(cb.error_code, e4open);
    }
    DbContext cb;
    d4init(&cb);
    EXPECT_NE(d4open(&cb, "SMALL.dbf"), nullptr); // any case, as DOS matches
    d4close_all(&cb);
}

// Damage to an interior node of a multi-level index: a key count past the
// node, a child pointer outside the file, a child pointing back to the node.
// Each is a damaged index on the first walk from the top or by a seek, never
// a read past the node or an endless descent.
TEST(DamagedFiles, InteriorNodeDamage) {
    TempDir made;
    dbtools::TableDesc t;
    std::string error;
    ASSERT_TRUE(dbtools::parse_dbtext(generated_table("BIG", 5000, false), t, error));
    ASSERT_TRUE(dbtools::write_table(t, made.path.string(), error));
    dbkit::CdxFile f;
    ASSERT_TRUE(dbkit::source_open_host(f.src, (made.path / "BIG.CDX").string()));
    ASSERT_TRUE(dbkit::cdx_open(f));
    const uint32_t root = f.tags.at(0).root;
    const size_t key_length = f.tags.at(0).key_length;
    const std::string tag = f.tags[0].name;
    const Bytes clean = read_bytes(made.path / "BIG.CDX");
    ASSERT_EQ(clean.at(root) & 2, 0) << "root is interior";
    const size_t first_child = root + 12 + key_length + 4; // after the key and its record
    const struct {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"key count past the node", [&](Bytes& b) { set16(b, root + 2, 400); }},
        {"key count one entry past the node",
         [&](Bytes& b) { set16(b, root + 2, static_cast<uint16_t>(500 / (key_length + 8) + 1)); }},
        {"child outside the file", [&](Bytes& b) { set32be(b, first_child, 0x7FFFFE00); }},
        {"child pointing back to the node", [&](Bytes& b) { set32be(b, first_child, root); }},
    };
    const struct {
        const char* what;
        int (*walk)(DbTable*);
    } walks[] = {{"top", [](DbTable* tb) { return d4top(tb); }},
                 {"seek", [](DbTable* tb) { return d4seek(tb, "C"); }}}; // through the first child
    for (const auto& c : cases)
        for (const auto& w : walks) {
            SCOPED_TRACE(std::string(c.what) + ", " + w.what);
            TempDir dir;
            fs::copy_file(made.path / "BIG.DBF", dir.path / "BIG.DBF");
            Bytes cdx = clean;
            c.damage(cdx);
            write_bytes(dir.path / "BIG.CDX", cdx);
            InDir in(dir.path);
            DbContext cb;
            d4init(&cb);
            testing::internal::CaptureStdout();
            DbTable* tb = d4open(&cb, "BIG");
            if (tb != nullptr) {
                d4tag_select(tb, d4tag(tb, tag.c_str()));
                EXPECT_EQ(w.walk(tb), e4index);
            }
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(cb.error_code, e4index);
            EXPECT_NE(out.find("File Name: BIG.CDX"), std::string::npos) << out;
            d4close_all(&cb);
        }
}

TEST(SevereError, ContextUsedBeforeInitEndsTheProgram) {
    // In this style the child process starts the test program afresh and runs up to the statement,
    // instead of continuing from a fork of the current state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::dup2(2, 1); // the report goes to stdout; the death test reads stderr
            pc::Config c;
            pc::boot(c);
            pc::kbd_push(pc::machine(), 0x1C0D);
            DbContext cb;
            d4open(&cb, "SMALL.DBF");
            std::fflush(stdout);
        },
        testing::ExitedWithCode(1), "Severe Error Number");
}

} // namespace
