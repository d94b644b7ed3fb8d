// The kit reads tables that real engines wrote: records as an independent
// reader sees them, each tag's order as the writing engine walked it, and the
// results of its seeks.
#include <algorithm>
#include <cstring>
#include <fstream>

#include "dbkit/files.h"
#include "support.h"

using namespace dbtest;

namespace {

class FoxproRecords : public ::testing::TestWithParam<const char*> {};

TEST_P(FoxproRecords, MatchIndependentReader) {
    InDir in(fixtures / "foxpro");
    std::string name = GetParam();
    auto lines = read_jsonl(fixtures / "foxpro" / (name + ".records.jsonl"));
    ASSERT_FALSE(lines.empty());
    const Json& head = lines[0];
    DbContext cb;
    d4init(&cb);
    DbTable* t = d4open(&cb, (name + ".dbf").c_str());
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(d4reccount(t), static_cast<int>(head.at("records").num()));
    const auto& fields = head.at("fields").arr();
    for (size_t j = 0; j < fields.size(); ++j) {
        DbField* f = d4field_j(t, static_cast<int>(j + 1));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f, d4field(t, fields[j].arr()[0].str().c_str()));
        EXPECT_EQ(f4len(f), static_cast<int>(fields[j].arr()[2].num()));
    }
    EXPECT_EQ(d4field_j(t, static_cast<int>(fields.size() + 1)), nullptr);
    ASSERT_EQ(lines.size(), static_cast<size_t>(d4reccount(t)) + 1);
    for (size_t r = 1; r < lines.size(); ++r) {
        ASSERT_EQ(d4go(t, static_cast<long>(r)), 0);
        for (size_t j = 0; j < fields.size(); ++j) {
            const std::string& fname = fields[j].arr()[0].str();
            // Memo fields: the stored pointer (their text is checked against
            // the independent reader in the round-trip tests).
            ASSERT_EQ(field_text(d4field(t, fname.c_str())), lines[r].at(fname).str())
                << name << " record " << r << " " << fname;
        }
    }
    EXPECT_EQ(cb.error_code, 0);
    d4close_all(&cb);
}

INSTANTIATE_TEST_SUITE_P(Tables, FoxproRecords,
                         ::testing::Values("dbase_f5", "dbase_30", "contacts", "setup", "types"));

// FoxPro's own tags (integer and character keys): every record once, keys in
// byte order of the stored key, equal keys in record order.
TEST(FoxproTags, WalkEveryRecordInKeyOrder) {
    struct Case {
        const char* table;
        const char* tag;
        const char* field;
    };
    const Case cases[] = {{"contacts", "CONTACT_ID", "CONTACT_ID"},
                          {"contacts", "TYPE_ID", "CONTACT_TY"},
                          {"setup", "KEY_NAME", "KEY_NAME"},
                          {"types", "TYPE_ID", "CONTACT_TY"}};
    InDir in(fixtures / "foxpro");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.tag);
        DbContext cb;
        d4init(&cb);
        DbTable* t = d4open(&cb, c.table);
        ASSERT_NE(t, nullptr);
        DbField* f = d4field(t, c.field);
        std::vector<long> order = walk(t, c.tag);
        ASSERT_EQ(order.size(), static_cast<size_t>(d4reccount(t)));
        std::vector<std::pair<std::string, long>> keys;
        for (long r : order) {
            d4go(t, r);
            std::string v = field_text(f);
            if (f4len(f) == 4 && v.size() == 4) { // integer: stored big-endian, sign flipped
                uint32_t x = static_cast<uint32_t>(f4long(f)) ^ 0x80000000u;
                v = {char(x >> 24), char(x >> 16), char(x >> 8), char(x)};
            }
            keys.emplace_back(v, r);
        }
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        // A seek of each stored key lands on its first record in the tag.
        for (const auto& [k, r] : keys) {
            if (f4len(f) == 4) break; // binary keys: no text to seek
            std::string text = k.substr(0, k.find_last_not_of(' ') + 1);
            ASSERT_EQ(d4seek(t, text.c_str()), 0);
            auto first = std::find_if(keys.begin(), keys.end(),
                                      [&](const auto& e) { return e.first.rfind(text, 0) == 0; });
            EXPECT_EQ(d4recno(t), first->second);
        }
        d4close_all(&cb);
    }
}

class EngineOrders : public ::testing::TestWithParam<const char*> {};

TEST_P(EngineOrders, EveryTagInTheEnginesOrder) {
    InDir in(fixtures / "xbase-cdx");
    std::string name = GetParam();
    auto orders = read_orders(fixtures / "xbase-cdx" / (name + ".orders.txt"));
    ASSERT_FALSE(orders.empty());
    DbContext cb;
    d4init(&cb);
    DbTable* t = d4open(&cb, (name + ".DBF").c_str()); // other case than on disk
    ASSERT_NE(t, nullptr);
    for (const auto& [tag, expected] : orders) {
        EXPECT_EQ(walk(t, tag.c_str()), expected) << tag;
    }
    EXPECT_EQ(cb.error_code, 0);
    d4close_all(&cb);
}

// Backward skips give the engine's order reversed, across leaf boundaries;
// from the end of file the first step lands on the last key, and a step
// before the first key stays on it.
TEST_P(EngineOrders, BackwardSkipsReverseEveryTag) {
    InDir in(fixtures / "xbase-cdx");
    std::string name = GetParam();
    auto orders = read_orders(fixtures / "xbase-cdx" / (name + ".orders.txt"));
    DbContext cb;
    d4init(&cb);
    DbTable* t = d4open(&cb, (name + ".dbf").c_str());
    ASSERT_NE(t, nullptr);
    for (const auto& [tag, expected] : orders) {
        SCOPED_TRACE(tag);
        d4tag_select(t, d4tag(t, tag.c_str()));
        ASSERT_EQ(d4seek(t, "\xFF"), r4eof);
        std::vector<long> back;
        for (int rc = d4skip(t, -1); rc == 0; rc = d4skip(t, -1)) back.push_back(d4recno(t));
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back, expected);
        EXPECT_EQ(d4recno(t), expected.front());
        EXPECT_EQ(d4eof(t), 0);
        // A multi-step skip back from the middle, and one past the top.
        const long mid = static_cast<long>(expected.size() / 2);
        d4top(t);
        ASSERT_EQ(d4skip(t, mid), 0);
        ASSERT_EQ(d4skip(t, -(mid / 2 + 1)), 0);
        EXPECT_EQ(d4recno(t), expected[static_cast<size_t>(mid - (mid / 2 + 1))]);
        EXPECT_EQ(d4skip(t, -static_cast<long>(expected.size())), r4bof);
        EXPECT_EQ(d4recno(t), expected.front());
        // Going back and forth over leaf boundaries many times is no cycle.
        const long k = std::max<long>(1, static_cast<long>(expected.size() / 4));
        d4top(t);
        for (int round = 0; round < 200; ++round) {
            ASSERT_EQ(d4skip(t, k), 0);
            ASSERT_EQ(d4skip(t, -k), 0);
        }
        EXPECT_EQ(d4recno(t), expected.front());
    }
    // Record order: back from the end of file and before record 1.
    d4tag_select(t, nullptr);
    const long count = d4reccount(t);
    d4go(t, count);
    EXPECT_EQ(d4skip(t, 1), r4eof);
    EXPECT_EQ(d4skip(t, -1), 0);
    EXPECT_EQ(d4recno(t), count);
    EXPECT_EQ(d4skip(t, -(count - 1)), 0);
    EXPECT_EQ(d4recno(t), 1);
    EXPECT_EQ(d4skip(t, -1), r4bof);
    EXPECT_EQ(d4recno(t), 1);
    EXPECT_EQ(cb.error_code, 0);
    d4close_all(&cb);
}

INSTANTIATE_TEST_SUITE_P(Tables, EngineOrders, ::testing::Values("small", "large"));

TEST(EngineSeeks, LargeTableSeeksLandWhereTheEngineDid) {
    InDir in(fixtures / "xbase-cdx");
    std::ifstream seeks(fixtures / "xbase-cdx" / "large.seeks.txt");
    DbContext cb;
    d4init(&cb);
    DbTable* t = d4open(&cb, "large.dbf");
    ASSERT_NE(t, nullptr);
    std::string tag, text, result;
    int n = 0;
    while (seeks >> tag >> text >> result) {
        ++n;
        d4tag_select(t, d4tag(t, tag.c_str()));
        int rc = d4seek(t, text.c_str());
        if (result == "miss") {
            EXPECT_NE(rc, 0) << tag << " " << text;
        } else {
            ASSERT_EQ(rc, 0) << tag << " " << text;
            EXPECT_EQ(d4recno(t), std::stol(result)) << tag << " " << text;
        }
    }
    EXPECT_GT(n, 0);
    d4close_all(&cb);
}

// Every distinct key prefix of the small table's tags: the seek finds the
// first record of the engine's order whose key begins with it.
TEST(EngineSeeks, SmallTableFirstOfEqualKeys) {
    InDir in(fixtures / "xbase-cdx");
    auto orders = read_orders(fixtures / "xbase-cdx" / "small.orders.txt");
    struct Case {
        const char* tag;
        std::vector<const char*> fields;
        bool upper;
    };
    const Case cases[] = {{"MAKELINE", {"MAKE", "LINE"}, false},
                          {"LINE", {"LINE"}, false},
                          {"UNAME", {"NAME"}, true},
                          {"MAKE", {"MAKE"}, false}};
    DbContext cb;
    d4init(&cb);
    DbTable* t = d4open(&cb, "small");
    ASSERT_NE(t, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        std::vector<std::string> keys;
        for (long r : orders[c.tag]) {
            d4go(t, r);
            std::string k;
            for (const char* f : c.fields) k += field_text(d4field(t, f));
            if (c.upper) std::transform(k.begin(), k.end(), k.begin(), ::toupper);
            keys.push_back(k);
        }
        d4tag_select(t, d4tag(t, c.tag));
        for (size_t i = 0; i < keys.size(); ++i) {
            for (size_t len : {keys[i].size(), size_t{3}, size_t{1}}) {
                std::string text = keys[i].substr(0, len);
                size_t first = 0;
                while (keys[first].compare(0, text.size(), text) != 0) ++first;
                ASSERT_EQ(d4seek(t, text.c_str()), 0) << text;
                EXPECT_EQ(d4recno(t), orders[c.tag][first]) << text;
            }
        }
        // Longer than the key, or after every key: a miss.
        EXPECT_NE(d4seek(t, (keys.back() + "X").c_str()), 0);
        EXPECT_NE(d4seek(t, "\xFF"), 0);
        EXPECT_TRUE(d4eof(t));
    }
    d4close_all(&cb);
}

// Tags with FOR clauses, descending tags, numeric and date keys from
// expressions, over a table with deleted records.
struct OptionsTag {
    std::string name, for_clause;
    bool descending = false;
    std::vector<long> order;
};

std::vector<OptionsTag> options_tags() {
    std::ifstream in(fixtures / "xbase-cdx" / "options.orders.txt");
    std::vector<OptionsTag> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("TAG ", 0) == 0) {
            const size_t f = line.find(" FOR "), d = line.find(" DESCENDING ");
            OptionsTag t;
            t.name = line.substr(4, line.find(' ', 4) - 4);
            t.for_clause = line.substr(f + 5, d - f - 5);
            if (t.for_clause == "-") t.for_clause.clear();
            t.descending = line.substr(d + 12) == "yes";
            out.push_back(t);
        } else if (!line.empty()) {
            out.back().order.push_back(std::stol(line));
        }
    }
    return out;
}

TEST(EngineOptions, EveryTagOpensAndWalksInTheEnginesOrder) {
    InDir in(fixtures / "xbase-cdx");
    const auto tags = options_tags();
    ASSERT_EQ(tags.size(), 7u);
    dbkit::CdxFile f;
    ASSERT_TRUE(dbkit::source_open_host(f.src, "options.cdx"));
    ASSERT_TRUE(dbkit::cdx_open(f));
    ASSERT_EQ(f.tags.size(), tags.size());
    DbContext cb;
    d4init(&cb);
    DbTable* t = d4open(&cb, "OPTIONS");
    ASSERT_NE(t, nullptr);
    for (const OptionsTag& tag : tags) {
        SCOPED_TRACE(tag.name);
        auto info = std::find_if(f.tags.begin(), f.tags.end(),
                                 [&](const auto& i) { return i.name == tag.name; });
        ASSERT_NE(info, f.tags.end());
        EXPECT_EQ(info->has_for, !tag.for_clause.empty());
        EXPECT_EQ(info->descending, tag.descending);
        EXPECT_EQ(info->for_expression, tag.for_clause);
        EXPECT_EQ(walk(t, tag.name.c_str()), tag.order);
        // Backward from the end of file: the same order reversed; one step
        // before the first key stays on it.
        d4top(t);
        ASSERT_EQ(d4skip(t, static_cast<long>(tag.order.size())), r4eof);
        std::vector<long> back;
        for (int rc = d4skip(t, -1); rc == 0; rc = d4skip(t, -1)) back.push_back(d4recno(t));
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back, tag.order);
        EXPECT_EQ(d4recno(t), tag.order.front());
    }
    EXPECT_EQ(cb.error_code, 0);
    d4close_all(&cb);
}

TEST(EngineOptions, SeeksLandWhereTheEngineDid) {
    InDir in(fixtures / "xbase-cdx");
    std::ifstream seeks(fixtures / "xbase-cdx" / "options.seeks.txt");
    DbContext cb;
    d4init(&cb);
    DbTable* t = d4open(&cb, "options.dbf");
    ASSERT_NE(t, nullptr);
    std::string tag, text, result;
    int n = 0;
    while (seeks >> tag >> text >> result) {
        ++n;
        SCOPED_TRACE(tag + " " + text);
        d4tag_select(t, d4tag(t, tag.c_str()));
        const int rc = d4seek(t, text.c_str());
        if (result == "miss") {
            EXPECT_NE(rc, 0);
        } else {
            ASSERT_EQ(rc, 0);
            EXPECT_EQ(d4recno(t), std::stol(result));
        }
    }
    EXPECT_EQ(n, 200);
    EXPECT_EQ(cb.error_code, 0);
    d4close_all(&cb);
}

// A miss in a descending tag lands on the key that follows in that order.
TEST(EngineOptions, DescendingMissLandsOnTheNextKeyOfItsOrder) {
    InDir in(fixtures / "xbase-cdx");
    DbContext cb;
    d4init(&cb);
    DbTable* t = d4open(&cb, "options");
    ASSERT_NE(t, nullptr);
    const std::vector<long> order = walk(t, "CODED");
    DbField* code = d4field(t, "CODE");
    for (const char* text : {"E011", "C0", "\xFF", " "}) {
        SCOPED_TRACE(text);
        const int rc = d4seek(t, text);
        // The first record of the order whose code is at most the text.
        auto first = std::find_if(order.begin(), order.end(), [&](long r) {
            d4go(t, r);
            return field_text(code).compare(0, std::strlen(text), text) <= 0;
        });
        d4seek(t, text);
        if (first == order.end()) {
            EXPECT_EQ(rc, r4eof);
            EXPECT_TRUE(d4eof(t));
        } else {
            EXPECT_EQ(d4recno(t), *first);
        }
    }
    d4close_all(&cb);
}

TEST(KeyExpressions, ValueTypeIsTheFirstOperands) {
    const std::vector<dbkit::FieldInfo> fields = {{"CODE", 'C', 8, 0, 1},
                                                  {"QTY", 'N', 5, 0, 9},
                                                  {"SOLD", 'D', 8, 0, 14},
                                                  {"OK", 'L', 1, 0, 22},
                                                  {"ID", 'I', 4, 0, 23}};
    const struct {
        const char* expr;
        char type;
    } cases[] = {{"CODE", 'C'},
                 {"QTY * 3 + 1", 'N'},
                 {"  qty", 'N'},
                 {"SOLD", 'D'},
                 {"DToS( SOLD ) + CODE", 'C'},
                 {"UPPER(CODE)", 'C'},
                 {"STR(QTY,5)+CODE", 'C'},
                 {"VAL(CODE)", 'N'},
                 {"(QTY + 1) * 2", 'N'},
                 {"-QTY", 'N'},
                 {"'A'+CODE", 'C'},
                 {"OK", 'L'},
                 {"ID", 'N'},
                 {"ALLT(CODE)", 'C'},
                 {"X->CODE", 'C'},
                 {"CTOD(CODE)", 'D'},
                 {"NOSUCH", 0},
                 {"NOFUNC(CODE)", 0},
                 {"", 0},
                 {"((((", 0}};
    for (const auto& c : cases) EXPECT_EQ(dbkit::expression_type(c.expr, fields), c.type) << c.expr;
}

// A seek descends the tree: a handful of node reads on the 30,000-record
// table, not a load of its thousand-odd nodes.
TEST(EngineSeeks, SeekReadsOnlyAFewNodes) {
    dbkit::CdxFile f;
    ASSERT_TRUE(dbkit::source_open_host(f.src, (fixtures / "xbase-cdx" / "large.cdx").string()));
    ASSERT_TRUE(dbkit::cdx_open(f));
    for (auto& tag : f.tags) {
        uint64_t before = f.node_reads;
        dbkit::CdxCursor c;
        bool found = false;
        ASSERT_EQ(dbkit::cdx_seek(f, tag, "G05", c, found), dbkit::CdxResult::ok);
        EXPECT_LE(f.node_reads - before, 6u) << tag.name;
    }
}

} // namespace
