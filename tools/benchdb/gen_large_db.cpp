// gen_large_db DEMO_TEXTS_DIR OUTDIR [LINES MODELS]: writes a large vehicle
// database for the benchmarks: LINES model lines (500) of MODELS models (20),
// each model with six packages of 100 items (50 standard, 50 optional, of
// which five bring an added item and five change another item's price, with
// two exclusive classes). The small tables (configuration, labels, feature
// and specification texts, colours) and every table's fields and tags come
// from the demo database's description texts.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dbwrite.h"

namespace {

using dbtools::RowDesc;
using dbtools::TableDesc;

// Reads one description text into t. A failure is already printed when this returns false, so
// callers only have to stop.
bool load(const std::string& dir, const char* name, TableDesc& t) {
    std::ifstream in(dir + "/" + name + ".txt", std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "gen_large_db: cannot read %s/%s.txt\n", dir.c_str(), name);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!dbtools::parse_dbtext(text.str(), t, error)) {
        std::fprintf(stderr, "gen_large_db: %s: %s\n", name, error.c_str());
        return false;
    }
    return true;
}

bool save(const TableDesc& t, const std::string& out) {
    std::string error;
    if (!dbtools::write_table(t, out, error)) {
        std::fprintf(stderr, "gen_large_db: %s: %s\n", t.name.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Writes v from the last digit to the first at a fixed width, so codes sort in number order: 65 in
// three digits is 01T. A value of 36 to the power of digits or more loses its leading digits and
// would repeat a code; v must not be negative.
std::string base36(int v, int digits) {
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, v /= 36) s[static_cast<size_t>(i)] = kDigits[v % 36];
    return s;
}

std::string money(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Values go by position, so callers list them in the order of the fields in the demo text.
void add(TableDesc& t, std::vector<std::string> values) {
    t.rows.push_back(RowDesc{false, std::move(values), 0});
}

constexpr int kPackages = 6;
constexpr int kStandard = 50;
constexpr int kOptional = 50;
// Has to be at least kStandard and kOptional, or a package would wrap round and list an option
// twice.
constexpr int kPool = 300; // standard and optional options to draw from

std::string line_code(int l) {
    return std::string("L").append(base36(l, 2));
}
std::string model_code(int m) {
    return std::string("M").append(base36(m, 3));
}
std::string std_code(int k) {
    return std::string("S").append(base36(k, 3));
}
std::string opt_code(int k) {
    return std::string("O").append(base36(k, 3));
}
std::string add_code(int k) {
    return std::string("A").append(base36(k, 3));
}

const char* const kWords[] = {"Power",   "heated",  "leather", "sport",   "premium", "alloy",
                              "chrome",  "tinted",  "digital", "cruise",  "remote",  "folding",
                              "trailer", "climate", "audio",   "lighting"};

// Takes every third word from a start that depends on k; "Standard" with 0 gives Power, sport,
// chrome and cruise. The words repeat after 16 numbers, so the number at the end keeps the texts
// distinct.
std::string item_text(const char* kind, int k) {
    std::string s = kind;
    for (int w = 0; w < 4; ++w) {
        s += ' ';
        s += kWords[(k * 7 + w * 3) % 16];
    }
    return s + " package item " + std::to_string(k);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: gen_large_db DEMO_TEXTS_DIR OUTDIR [LINES MODELS]\n");
        return 2;
    }
    const std::string src = argv[1], out = argv[2];
    const int lines = argc == 5 ? std::atoi(argv[3]) : 500;
    const int models = argc == 5 ? std::atoi(argv[4]) : 20;
    // 1296 is 36 squared, the number of two-digit line codes, and 46656 is 36 cubed, the number of
    // three-digit model codes. Text that is no number becomes 0 in atoi and is refused here.
    if (lines < 1 || lines > 1296 || models < 1 || lines * models > 46656) {
        std::fprintf(stderr, "gen_large_db: at most 1296 lines and 46656 models\n");
        return 2;
    }

    // These tables are written with the demo's rows unchanged.
    for (const char* name : {"CONFIG", "COLOR", "COLORM", "FEAT_CAT", "FEATTEXT", "FEATLINK",
                             "MODELLAB", "MODLILAB", "SPEC", "SPEC_CAT", "STYLE"}) {
        TableDesc t;
        if (!load(src, name, t) || !save(t, out)) return 1;
    }

    TableDesc mll, mod, optp, popt, opt, copt, occ;
    if (!load(src, "MODELLIN", mll) || !load(src, "MODEL", mod) || !load(src, "OPTIONP", optp) ||
        !load(src, "POPTION", popt) || !load(src, "OPTION", opt) || !load(src, "COPTION", copt) ||
        !load(src, "OPTIONCC", occ))
        return 1;
    // Copied before the rows are cleared, because the new rows are made from them. Each must hold
    // at least one row, as its size is a divisor below.
    const std::vector<RowDesc> demo_lines = mll.rows, demo_models = mod.rows;
    for (TableDesc* t : {&mll, &mod, &optp, &popt, &opt, &copt, &occ}) t->rows.clear();

    // Model lines: the demo's lines' texts and car pictures, in turn, under new codes.
    static const char* const kMakes[3] = {"VAKO", "SELVANE", "CORLASK"};
    for (int l = 0; l < lines; ++l) {
        std::vector<std::string> v = demo_lines[static_cast<size_t>(l) % demo_lines.size()].values;
        v[0] = kMakes[l % 3];
        v[1] = line_code(l);
        v[2] = "Line " + std::to_string(l);
        v[3] = "F"; // no styles
        add(mll, v);
        for (int m = 0; m < models; ++m) {
            std::vector<std::string> mv =
                demo_models[static_cast<size_t>(m) % demo_models.size()].values;
            const int code = l * models + m;
            mv[0] = line_code(l);
            mv[1] = "";
            mv[2] = model_code(code);
            mv[3] = "Line " + std::to_string(l) + " model " + std::to_string(m);
            mv[4] = money(15000 + 250 * m + l);
            add(mod, mv);
        }
    }

    for (int k = 0; k < kPool; ++k) {
        add(opt, {std_code(k), " ", item_text("Standard", k)});
        // Numbers ending in 2 or 3 form class A, those ending in 7 or 8 class B; the rest have a
        // blank class.
        const char* cls =
            k % 10 == 2 || k % 10 == 3 ? "A" : (k % 10 == 7 || k % 10 == 8 ? "B" : " ");
        add(opt, {opt_code(k), cls, item_text("Optional", k)});
        add(opt, {add_code(k), " ", item_text("Added", k)});
    }

    // Runs through the same numbers as the model rows above, which ties each package to its model
    // by code.
    for (int code = 0; code < lines * models; ++code) {
        const std::string mc = model_code(code);
        for (int p = 0; p < kPackages; ++p) {
            const std::string pc = "P" + std::to_string(p + 1) + "A";
            // The first package is free; the third, P3A, gets 212A, 1600.00 and 300.00.
            add(optp, {mc, pc, std::to_string(210 + p) + "A", money(p == 0 ? 0 : 800.0 * p),
                       money(p == 0 ? 0 : 150.0 * p)});
            // Each package starts 25 further on, so neighbours share half of their standard items.
            for (int k = 0; k < kStandard; ++k)
                add(popt, {mc, pc, std_code((p * 25 + k) % kPool), "-2.00", "X"});
            for (int k = 0; k < kOptional; ++k) {
                // The run starts at a multiple of ten, so each last digit occurs five times among
                // the 50 options. The rules by last digit below depend on this.
                const int o = (p * 10 + k) % kPool;
                // Six of the 50 get -1.00, at k = 4, 13 and so on up to 49. The others cost 100 to
                // 400; k = 14 gives 125.00.
                add(popt,
                    {mc, pc, opt_code(o), money(k % 9 == 4 ? -1 : 100.0 + 25 * (k % 13)), "O"});
                if (o % 10 == 0) add(copt, {mc, pc, opt_code(o), add_code(o), "45.00"});
                // The option whose price changes is the next one. It always lies in the same
                // package, since the last number ending in 5 is four short of the end of the run.
                if (o % 10 == 5)
                    add(occ, {mc, pc, opt_code(o), opt_code((o + 1) % kPool), "-50.00"});
            }
        }
    }

    // All rows are held in memory until here, six million in popt alone at the default size. A
    // failed write ends the run and leaves the tables already written.
    for (const TableDesc* t : {&mll, &mod, &opt, &optp, &copt, &occ, &popt})
        if (!save(*t, out)) return 1;
    return 0;
}
