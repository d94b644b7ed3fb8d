// The packages screen and one option toggle of the pricing program, headless,
// on the demo disk and on a large generated database (1000 model lines of 20
// models, six packages of 100 items each: `cmake --build --preset release
// --target large_db` writes it), to show how the cost grows with the data.
//
//   pricing_options_bench               runs itself once per database
//   pricing_options_bench --db=demo     (or --db=large) one database
//
// OpenPackages: the screen from entry (packages built anew from the tables, as
// after a model change; background wipe and fades included) until it waits
// for a key, and its Esc. PackageData: only the data part of that (the
// package build, the contents map and the list rows), with the bytes the
// first build of those packages read and the process's peak memory as
// counters. OptionToggle: one
// check in the individual options screen (option rules, marks, total).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dbkit/files.h"
#include "driver.h"
#include "ind_opt.h"
#include "large_disk.h"
#include "model.h"
#include "mouse.h"
#include "options.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "quoved.h"
#include "variant.h"
#include "vgastart.h"
#include "vmode.h"

namespace fs = std::filesystem;

namespace {

// A key arrives only once the screen has polled this long (machine time):
// after its wipe and fades, which a key would cut short.
constexpr uint32_t kSettleUs = 3000000;

// Bytes the kit read for the first build of the model's packages.
double first_build_bytes = 0;

// The program's start-up up to the main menu, for the model line `line`.
void start_program(const fs::path& disk, int keys) {
    fs::current_path(disk);
    pc::Config c;
    c.echo_console = false;
    c.script_settle_us = kSettleUs;
    for (int i = 0; i < keys; ++i) c.script_text += "key esc\n";
    pc::boot(c);
    lib_set_variant(LibVariant::pricing);
    VDBSetVariant(VdbVariant::pricing);
    VDBInitVakoDb(0);
    vga_startup("quovantd.glb");
    vmode(3);
    pd_init();
    open_fonts_and_resources();
    num_modline = get_num_model_line_records();
    model_line_names = get_model_line_strs();
    MODEL_LINE = num_modline / 2;
    get_model_text();
    MODEL = 0;
    last_options_model_line = last_options_model = -1;
    const uint64_t before = dbkit::source_bytes_read();
    package_update();
    first_build_bytes = static_cast<double>(dbkit::source_bytes_read() - before);
}

double peak_memory() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_maxrss) * 1024;
}

void OpenPackages(benchmark::State& state) {
    for (auto _ : state) {
        kill_glob_opt_data();
        benchmark::DoNotOptimize(options(0));
    }
    state.counters["packages"] = num_pep;
}

void PackageData(benchmark::State& state) {
    for (auto _ : state) {
        kill_glob_opt_data();
        get_option_pack_data(MODEL_LINE, 0, MODEL, &num_pep);
        pep_names = get_package_names();
        pep_price = get_package_prices();
        pep_save = get_package_savings();
        build_options_lines();
        benchmark::DoNotOptimize(options_lines.data());
    }
    state.counters["rows"] = static_cast<double>(options_lines.size());
    state.counters["first_build_bytes_read"] = first_build_bytes;
    state.counters["peak_memory"] = peak_memory();
}

void OptionToggle(benchmark::State& state) {
    package_update();
    CURRENT_PEP = 0;
    ind_line_count = Get_Ind_Options_DB();
    ind_top = ind_current = 0;
    ind_rows = 18;
    DispInfo_Ind("INDWIN1.ECL", "Ind Options Win1 setup", wrapped, 0, 18, ind_items - 1, 20, 55);
    const int item = ind_items > 1 ? 1 : 0;
    for (auto _ : state) check_option(item);
    state.counters["items"] = ind_items;
}

} // namespace

int main(int argc, char** argv) {
    std::string db;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--db=", 5) == 0)
            db = argv[i] + 5;
        else
            args.push_back(argv[i]);
    }
    const fs::path large = fs::path(LARGE_DB);
    if (db.empty()) {
        // One run per database, each in a process of its own (one machine each).
        std::string rest;
        for (size_t i = 1; i < args.size(); ++i) rest += std::string(" '") + args[i] + "'";
        int rc = std::system((std::string("'") + argv[0] + "' --db=demo" + rest).c_str());
        if (benchdisk::make_large_disk(large, DEMO_DISK))
            rc |= std::system((std::string("'") + argv[0] + "' --db=large" + rest).c_str());
        else
            std::fprintf(stderr, "no large database in %s (target large_db writes it)\n",
                         large.c_str());
        return rc == 0 ? 0 : 1;
    }
    const fs::path disk = db == "large" ? large : fs::path(DEMO_DISK);
    if (db == "large" && !benchdisk::make_large_disk(large, DEMO_DISK)) return 1;
    start_program(disk, 100000);
    const std::string suffix = "/" + db;
    benchmark::RegisterBenchmark(("OpenPackages" + suffix).c_str(), OpenPackages)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark(("PackageData" + suffix).c_str(), PackageData)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("OptionToggle" + suffix).c_str(), OptionToggle)
        ->Unit(benchmark::kMicrosecond);
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(stdout);
    std::_Exit(0); // the machine's exit path would write records and shots
}
