// A seek plus a 20-row skip on a 100,000-record table with a two-field tag,
// against a full record-order scan of the same table for the same rows, and
// the same seek done by DBD::XBase in a Perl process (one process per
// iteration; its start-up alone is measured as well).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dbkit/dbkit.h"
#include "dbtext.h"
#include "dbwrite.h"
#include "pc/machine.h"

namespace {

namespace fs = std::filesystem;

// Generates a table as text, has it written as database files in a temporary folder, and times
// several ways of reading it. The first call of table() does the building; the benchmarks that use
// it share one open table, whose selected tag and current record carry over between them. Each
// in-process benchmark therefore selects its own order before its loop, while the Perl one gets
// the paths of the same files through the shell.
constexpr int rows = 100000;
constexpr int skip_rows = 20;

std::string code_of(int i) {
    char b[16];
    // 1000003 is prime, so codes differ for all i below it as long as the int product does not
    // overflow, which holds up to i = 271181. i = 1 gives "C0007932", the full width of CODE.
    std::snprintf(b, sizeof b, "C%07d", (i * 7919 + 13) % 1000003); // unique
    return b;
}
std::string make_of(int i) {
    static const char* makes[] = {"VAKO",  "SELVANE", "CORLASK", "ALDEN",
                                  "BRASK", "MERO",    "TULLE",   "ZANDER"};
    return makes[(i * 37) % 8];
}

struct Table {
    fs::path dir;
    std::vector<std::string> seeks; // make + code prefixes of existing rows
    DbContext cb;
    DbTable* t = nullptr;
    DbTag* tag = nullptr;

    Table() {
        dir = fs::temp_directory_path() / ("dbkit_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::string text = "TABLE BENCH\nFIELD MAKE C 8\nFIELD CODE C 8\nFIELD NAME C 20\n"
                           "FIELD PRICE N 10 2\nTAG MAKECODE MAKE+CODE\n";
        for (int i = 0; i < rows; ++i)
            text += "ROW " + make_of(i) + "|" + code_of(i) + "|Name " + std::to_string(i) + "|" +
                    std::to_string(10000 + i % 50000) + ".00\n";
        dbtools::TableDesc d;
        std::string error;
        if (!dbtools::parse_dbtext(text, d, error) || !dbtools::write_table(d, dir, error)) {
            std::fprintf(stderr, "cannot write the table: %s\n", error.c_str());
            std::exit(1);
        }
        for (int i = 0; i < 64; ++i) {
            int r = (i * 1543) % rows;
            std::string make = make_of(r);
            // The make is padded to its field width because the tag joins both fields in full. The
            // code loses its last two digits, so the seek matches on a 14-character prefix: i = 1
            // takes row 1543, code C0218994, and gives "ALDEN   C02189".
            seeks.push_back(make + std::string(8 - make.size(), ' ') + code_of(r).substr(0, 6));
        }
        // d4open below gets a bare table name, so the process and the emulated machine must both
        // be in dir first.
        fs::current_path(dir);
        pc::machine().dos.cwd = dir.string();
        d4init(&cb);
        t = d4open(&cb, "BENCH");
        if (!t) std::exit(1);
        tag = d4tag(t, "MAKECODE");
    }
    ~Table() {
        // Close the table before its folder is deleted.
        d4close_all(&cb);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Table& table() {
    static Table t;
    return t;
}

void BM_SeekAndSkip20(benchmark::State& state) {
    Table& tb = table();
    DbField* name = d4field(tb.t, "NAME");
    d4tag_select(tb.t, tb.tag);
    size_t i = 0;
    for (auto _ : state) {
        const std::string& key = tb.seeks[i++ % tb.seeks.size()];
        if (d4seek(tb.t, key.c_str()) != 0) state.SkipWithError("seek missed");
        for (int n = 0; n < skip_rows && !d4eof(tb.t); ++n) {
            benchmark::DoNotOptimize(f4str(name)[0]);
            d4skip(tb.t, 1);
        }
    }
}
BENCHMARK(BM_SeekAndSkip20);

// The same rows found without the index: every record read and tested.
void BM_FullScan(benchmark::State& state) {
    Table& tb = table();
    DbField* make = d4field(tb.t, "MAKE");
    DbField* code = d4field(tb.t, "CODE");
    // A null tag means record order; without this call the tag selected by the seek benchmark
    // would still apply.
    d4tag_select(tb.t, nullptr);
    size_t i = 0;
    for (auto _ : state) {
        const std::string& key = tb.seeks[i++ % tb.seeks.size()];
        int hits = 0;
        for (d4top(tb.t); !d4eof(tb.t); d4skip(tb.t, 1)) {
            std::string k = std::string(f4str(make)) + f4str(code);
            if (k.compare(0, key.size(), key) == 0) ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_FullScan)->Unit(benchmark::kMillisecond);

int run_perl(const std::string& script, const std::vector<std::string>& args) {
    // Single quotes keep the shell from expanding the script's $ variables, so neither the script
    // nor an argument may contain one; perl_seek uses q() for its strings.
    std::string cmd = "perl -e '" + script + "'";
    for (const auto& a : args) cmd += " '" + a + "'";
    cmd += " >/dev/null 2>&1";
    int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Exit code 2 means the table did not open, 3 that the indexed select failed; running out of rows
// only ends the loop, with code 0.
const char* perl_seek =
    "use XBase; my ($d, $c, $k) = @ARGV; my $t = XBase->new($d) or exit 2;"
    " my $cur = $t->prepare_select_with_index([$c, q(MAKECODE), q(char)], q(NAME)) or exit 3;"
    " $cur->find_eq($k); for (1..20) { my @r = $cur->fetch or last; }";

void BM_PerlSeekAndSkip20(benchmark::State& state) {
    Table& tb = table();
    if (run_perl("use XBase; use XBase::Index;", {}) != 0) {
        state.SkipWithError("perl with DBD::XBase is not installed");
        return;
    }
    std::string dbf = (tb.dir / "BENCH.DBF").string(), cdx = (tb.dir / "BENCH.CDX").string();
    size_t i = 0;
    for (auto _ : state) {
        if (run_perl(perl_seek, {dbf, cdx, tb.seeks[i++ % tb.seeks.size()]}) != 0)
            state.SkipWithError("perl seek failed");
    }
}
// Read the wall time here: the CPU column leaves out child processes.
BENCHMARK(BM_PerlSeekAndSkip20)->Unit(benchmark::kMillisecond)->Iterations(20);

// The Perl reader's start-up with its modules loaded, without the seek.
void BM_PerlStartup(benchmark::State& state) {
    for (auto _ : state) run_perl("use XBase; use XBase::Index;", {});
}
BENCHMARK(BM_PerlStartup)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
