// Model lines: the walk over the makes that defines the model-line index, the
// model-line table, the display lists and the profile of one line.
#include <cstdlib>
#include <functional>

#include "vdb.h"

using namespace vdb;

const char* make[3] = {"Vako", "Selvane", "Corlask"};
int Num_Model_Lines = 0;
model_line_entry* Glob_Mod_Line_Table = nullptr;

namespace {

std::vector<model_line_entry> line_table;

// Walks MODELLIN.DBF make by make on the MLL_MAKE tag; `each` gets the make's
// position and the table positioned on the row. Returns false when the table
// or its tag cannot be used.
bool walk_model_lines(DbTable* t, const std::function<void(int)>& each) {
    if (t == nullptr) return false;
    DbTag* tag = d4tag(t, "MLL_MAKE");
    if (tag == nullptr) return false;
    d4tag_select(t, tag);
    DbField* make_field = d4field(t, "MAKE");
    for (int m = 0; m < 3; ++m) {
        if (make_strs[m] == nullptr) continue;
        d4top(t);
        if (d4seek(t, make_strs[m]) != 0) continue;
        while (d4eof(t) == 0 && same_text_ci(field_text(make_field), make_strs[m])) {
            each(m);
            if (d4skip(t, 1) != 0) break;
        }
    }
    return true;
}

// Opens MODELLIN.DBF, collects one text per walked row, closes all.
bool collect_lines(std::vector<std::string>& out,
                   const std::function<std::string(DbTable*, int)>& row_text) {
    DbTable* t = openDbfFile("MODELLIN.DBF");
    bool ok = walk_model_lines(t, [&](int m) { out.push_back(row_text(t, m)); });
    d4close_all(&Code_Base);
    return ok;
}

char** line_list(const std::function<std::string(DbTable*, int)>& row_text) {
    std::vector<std::string> items;
    if (!collect_lines(items, row_text)) return nullptr;
    return make_string_list(items, Num_Model_Lines);
}

// "$" and the price text of a money value without its leading blanks.
std::string money_text(const std::string& field) {
    std::string price = make_comma_string(std::atol(field.c_str()));
    remove_leading_spaces(price);
    return "$" + price;
}

} // namespace

int get_num_model_line_records() {
    int count = 0;
    DbTable* t = openDbfFile("MODELLIN.DBF");
    walk_model_lines(t, [&](int) { ++count; });
    d4close_all(&Code_Base);
    Num_Model_Lines = count;
    return count;
}

model_line_entry* build_model_line_table() {
    kill_model_line_table();
    std::vector<model_line_entry> rows;
    DbTable* t = openDbfFile("MODELLIN.DBF");
    walk_model_lines(t, [&](int) {
        rows.push_back({field_text(d4field(t, "MODLINECOD")),
                        static_cast<int16_t>(f4true(d4field(t, "STYLEFLAG")) != 0)});
    });
    d4close_all(&Code_Base);
    // Exactly Num_Model_Lines entries, whatever this walk found.
    rows.resize(static_cast<size_t>(Num_Model_Lines));
    line_table = std::move(rows);
    line_table.reserve(1);
    Glob_Mod_Line_Table = line_table.data();
    return Glob_Mod_Line_Table;
}

void kill_model_line_table() {
    line_table.clear();
    line_table.shrink_to_fit();
    Glob_Mod_Line_Table = nullptr;
}

char** get_model_line_strs() {
    return line_list([](DbTable* t, int m) {
        return trimmed(std::string(make[m]) + " " + field_text(d4field(t, "MODLINENAM")));
    });
}

char** get_model_line_price_strs() {
    return line_list([](DbTable* t, int) {
        return make_comma_string(f4long(d4field(t, "LOBASEPRIC"))) + " -" +
               make_comma_string(f4long(d4field(t, "HIBASEPRIC")));
    });
}

char** get_model_line_clip_strs(int which) {
    const char* name =
        VDBGetVariant() == VdbVariant::picture && which != 0 ? "SHWRM_CODE" : "CARCLIP";
    return line_list([name](DbTable* t, int) { return trimmed(field_text(d4field(t, name))); });
}

char** get_profile_labels() {
    return read_labels("MODLILAB.DBF", "MODLILAB", Num_Profile_Lines);
}

char** get_profile_data(int mll) {
    if (Glob_Mod_Line_Table == nullptr || mll < 0 || mll >= Num_Model_Lines) return nullptr;
    DbTable* t = openDbfFile("MODELLIN.DBF");
    if (t == nullptr) {
        d4close_all(&Code_Base);
        return nullptr;
    }
    std::vector<std::string> values;
    d4tag_select(t, d4tag(t, "MLL_CODE"));
    d4top(t);
    // A line code that is not found gives empty values.
    if (d4seek(t, Glob_Mod_Line_Table[mll].mll_code.c_str()) == 0) {
        for (int j = 0; j < Num_Profile_Lines; ++j) {
            std::string v = trimmed(field_text(d4field_j(t, j + 5)));
            values.push_back(j < 2 ? money_text(v) : v);
        }
    }
    d4close_all(&Code_Base);
    return make_string_list(values, Num_Profile_Lines);
}
