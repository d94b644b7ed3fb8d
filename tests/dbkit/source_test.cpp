// Opens of a host file share the bytes read before while the file is
// unchanged; a changed, replaced or damaged file is read again, and a damaged
// one is still refused.
#include <chrono>
#include <functional>
#include <optional>

#include "dbkit/files.h"
#include "dbtext.h"
#include "dbwrite.h"
#include "support.h"

using namespace dbtest;

namespace {

// Files count as settled this soon after their last change while it lives.
struct SettleAfter {
    int64_t before;
    explicit SettleAfter(int64_t ns) : before(dbkit::source_set_settle_ns(ns)) {}
    ~SettleAfter() { dbkit::source_set_settle_ns(before); }
};

bool write_rows(const fs::path& dir, const std::vector<std::string>& names) {
    std::string text = "TABLE T\nFIELD NAME C 8\nTAG NAME NAME\n";
    for (const std::string& n : names) text += "ROW " + n + "\n";
    dbtools::TableDesc t;
    std::string error;
    return dbtools::parse_dbtext(text, t, error) && dbtools::write_table(t, dir.string(), error);
}

// Both files' modification times set to `when`.
void set_times(const fs::path& dir, fs::file_time_type when) {
    for (const char* f : {"T.DBF", "T.CDX"}) fs::last_write_time(dir / f, when);
}

// The first name in tag order and the record count, or the kit's error.
struct Seen {
    std::string first;
    int count = 0;
    int error = 0;
    bool operator==(const Seen&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const Seen& s) {
        return o << '"' << s.first << "\" count " << s.count << " error " << s.error;
    }
};

Seen open_and_read() {
    DbContext cb;
    d4init(&cb);
    testing::internal::CaptureStdout();
    Seen s;
    DbTable* t = d4open(&cb, "T");
    if (t) {
        d4tag_select(t, d4tag(t, "NAME"));
        d4top(t);
        s.first = f4str(d4field(t, "NAME"));
        s.count = d4reccount(t);
    }
    testing::internal::GetCapturedStdout();
    s.error = cb.error_code;
    d4close_all(&cb);
    return s;
}

TEST(SharedFiles, UnchangedFileIsSharedChangedFileIsReadAgain) {
    using namespace std::chrono_literals;
    const bool settled = true, fresh = false;
    struct Case {
        const char* what;
        bool settled; // files taken as settled at once; else they settle as the kit's rule says
        std::function<void(const fs::path& dir, fs::file_time_type old)> change;
        Seen after;
    };
    const Case cases[] = {
        {"rewritten in place, same size, another time",
         settled,
         [](const fs::path& d, fs::file_time_type old) {
             write_rows(d, {"BETA"});
             set_times(d, old - 10s);
         },
         {"BETA    ", 1, 0}},
        {"replaced by another file of the same size and time",
         settled,
         [](const fs::path& d, fs::file_time_type old) {
             fs::create_directories(d / "new");
             write_rows(d / "new", {"BETA"});
             set_times(d / "new", old);
             for (const char* f : {"T.DBF", "T.CDX"}) fs::rename(d / "new" / f, d / f);
         },
         {"BETA    ", 1, 0}},
        {"grown by a row",
         settled,
         [](const fs::path& d, fs::file_time_type old) {
             write_rows(d, {"BETA", "ALPHA"});
             set_times(d, old);
         },
         {"ALPHA   ", 2, 0}},
        {"damaged after a good open",
         settled,
         [](const fs::path& d, fs::file_time_type old) {
             auto dbf = read_bytes(d / "T.DBF");
             dbf.at(0) = 0x07; // no known version
             write_bytes(d / "T.DBF", dbf);
             fs::last_write_time(d / "T.DBF", old - 10s);
         },
         {"", 0, e4data}},
        // Changed so soon that the times may not show it: never shared.
        {"rewritten at once, same size and time",
         fresh,
         [](const fs::path& d, fs::file_time_type old) {
             write_rows(d, {"BETA"});
             set_times(d, old);
         },
         {"BETA    ", 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_TRUE(write_rows(dir.path, {"ALFA"}));
        const fs::file_time_type old = fs::last_write_time(dir.path / "T.DBF") - 1h;
        set_times(dir.path, old);
        std::optional<SettleAfter> settle;
        if (c.settled) settle.emplace(0);
        InDir in(dir.path);
        EXPECT_EQ(open_and_read(), (Seen{"ALFA    ", 1, 0}));
        const uint64_t read_before = dbkit::source_bytes_read();
        EXPECT_EQ(open_and_read(), (Seen{"ALFA    ", 1, 0}));
        if (c.settled)
            EXPECT_EQ(dbkit::source_bytes_read(), read_before) << "the second open shares";
        else
            EXPECT_GT(dbkit::source_bytes_read(), read_before) << "an unsettled file is read";
        c.change(dir.path, old);
        pc::kbd_push(pc::machine(), 0x1C0D); // a key for a report's wait
        EXPECT_EQ(open_and_read(), c.after);
    }
}

// A shared file that shrinks under an open table fails its reads as damaged,
// never reads past what is there.
TEST(SharedFiles, FileCutShortUnderAnOpenTable) {
    TempDir dir;
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i) names.push_back(std::to_string(i));
    ASSERT_TRUE(write_rows(dir.path, names));
    SettleAfter settle(0);
    InDir in(dir.path);
    DbContext cb;
    d4init(&cb);
    DbTable* t = d4open(&cb, "T");
    ASSERT_NE(t, nullptr);
    fs::resize_file(dir.path / "T.DBF", 1024);
    testing::internal::CaptureStdout();
    EXPECT_NE(d4go(t, 3000), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(cb.error_code, e4data);
    d4close_all(&cb);
}

} // namespace
