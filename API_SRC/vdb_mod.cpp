// Styles and models: the style table built once at start-up, addressing every
// model by (model-line index, style index, model index).
#include <functional>

#include "vdb.h"

using namespace vdb;

// Keeps the styles and models of each model line in memory, and turns an index triple into a model
// code or a display list. build_model_style_table fills both globals from STYLE.DBF and MODEL.DBF,
// so Num_Model_Lines and Glob_Mod_Line_Table must be ready before it runs. Later lookups of a
// model pass through style_of, which answers NULL for an index out of range or before the build.
// The list functions return to the tables for names and prices, seeking one row for each code held
// in memory.
std::vector<int16_t> Num_Styles;
model_style_table Glob_Model_Style_Table;

namespace {

bool table_built = false;

// Opens `name` with `tag`, seeks `key` and calls `each` for every row from
// there while `keep` holds; closes all. Returns the rows taken, -1 when the
// table cannot be used or the key is not found.
int walk_rows(const char* name, const char* tag, const std::string& key,
              const std::function<bool(DbTable*)>& keep,
              const std::function<void(DbTable*)>& each) {
    DbTable* t = open_with_tag(name, tag);
    if (t == nullptr) {
        d4close_all(&Code_Base);
        return -1;
    }
    d4top(t);
    int count = -1;
    if (d4seek(t, key.c_str()) == 0) {
        count = 0;
        while (d4eof(t) == 0 && keep(t)) {
            each(t);
            ++count;
            if (d4skip(t, 1) != 0) break;
        }
    }
    // Closes every table, not just this one, so a walk cannot run inside another; style_codes_of
    // finishes its list before the models are read.
    d4close_all(&Code_Base);
    return count;
}

std::vector<std::string> style_codes_of(const std::string& mll_code) {
    std::vector<std::string> codes;
    auto keep = [&](DbTable* t) {
        return same_text_ci(field_text(d4field(t, "MLL_CODE")), mll_code);
    };
    walk_rows("STYLE.DBF", "STY_MLL", mll_code, keep,
              [&](DbTable* t) { codes.push_back(trimmed(field_text(d4field(t, "STY_CODE")))); });
    return codes;
}

// The style text of a line's style: its code with styles, three blanks without.
std::string style_text(const model_line_entry& line, const style_entry& style) {
    return line.style_flag != 0 ? style.sty_code : std::string("   ");
}

std::vector<std::string> model_codes_of(const std::string& mll_code, const std::string& sty_text) {
    std::vector<std::string> codes;
    auto keep = [&](DbTable* t) {
        return same_text_ci(field_text(d4field(t, "MLL_CODE")), mll_code) &&
               same_text_ci(field_text(d4field(t, "STY_CODE")), sty_text);
    };
    // The line code goes in untrimmed because it is the front part of a joined key: "AB " with
    // style "XYZ" seeks "AB XYZ", and a trimmed "AB" would shift the style.
    walk_rows("MODEL.DBF", "MODEL", mll_code + sty_text, keep,
              [&](DbTable* t) { codes.push_back(trimmed(field_text(d4field(t, "MOD_CODE")))); });
    return codes;
}

std::vector<style_entry> styles_of(const model_line_entry& line, int16_t& style_rows) {
    std::vector<style_entry> styles;
    if (line.style_flag != 0)
        for (std::string& code : style_codes_of(line.mll_code)) styles.push_back({0, code, {}});
    // Taken before the placeholder below is added, so a line without styles reports 0 here
    // although its vector holds one entry.
    style_rows = static_cast<int16_t>(styles.size());
    // A styled line without STYLE rows keeps one empty style with no models.
    const bool no_styles_found = line.style_flag != 0 && styles.empty();
    if (styles.empty()) styles.push_back({});
    // With style_flag set, style_text would give the empty code, which names no style, so no
    // models are looked up and model_count stays 0.
    if (no_styles_found) return styles;
    for (style_entry& s : styles) {
        s.model_codes = model_codes_of(line.mll_code, style_text(line, s));
        s.model_count = static_cast<int16_t>(s.model_codes.size());
    }
    return styles;
}

const style_entry* style_of(int mll, int sty) {
    if (!table_built || mll < 0 || mll >= static_cast<int>(Glob_Model_Style_Table.size()))
        return nullptr;
    const auto& styles = Glob_Model_Style_Table[static_cast<size_t>(mll)];
    if (sty < 0 || sty >= static_cast<int>(styles.size())) return nullptr;
    return &styles[static_cast<size_t>(sty)];
}

// Lists one text per model of a style, each read from its MODEL.DBF row;
// NULL (and *n = 0) when a model's key is not found.
char** model_list(int mll, int sty, int* n, const std::function<std::string(DbTable*)>& text) {
    const style_entry* s = style_of(mll, sty);
    int count = s != nullptr ? s->model_count : 0;
    if (n != nullptr) *n = count;
    if (count == 0) return nullptr;
    std::vector<std::string> items;
    DbTable* t = open_with_tag("MODEL.DBF", "MODEL");
    bool ok = t != nullptr;
    for (int k = 0; ok && k < count; ++k) {
        d4top(t);
        // One missing row fails the whole list, so that entry k, when a list is returned, is
        // always model index k.
        ok = d4seek(t, build_mll_sty_mod_key(mll, sty, k).c_str()) == 0;
        if (ok) items.push_back(text(t));
    }
    d4close_all(&Code_Base);
    if (!ok) {
        if (n != nullptr) *n = 0;
        return nullptr;
    }
    return make_string_list(items, count);
}

} // namespace

const model_style_table* build_model_style_table() {
    kill_model_style_table();
    // Both tables get their full length before the loop, because styles_of writes its row count
    // through a reference into Num_Styles.
    Num_Styles.assign(static_cast<size_t>(Num_Model_Lines), 0);
    Glob_Model_Style_Table.assign(static_cast<size_t>(Num_Model_Lines), {});
    table_built = true;
    for (int i = 0; i < Num_Model_Lines && Glob_Mod_Line_Table != nullptr; ++i) {
        const model_line_entry& line = Glob_Mod_Line_Table[i];
        Glob_Model_Style_Table[static_cast<size_t>(i)] =
            styles_of(line, Num_Styles[static_cast<size_t>(i)]);
    }
    return &Glob_Model_Style_Table;
}

void kill_model_style_table() {
    Num_Styles.clear();
    Glob_Model_Style_Table.clear();
    table_built = false;
}

const std::string* model_code_of(int mll, int sty, int mod) {
    const style_entry* s = style_of(mll, sty);
    if (s == nullptr || mod < 0 || mod >= static_cast<int>(s->model_codes.size())) return nullptr;
    // Points into the style table, so it is valid only until the table is rebuilt or killed.
    return &s->model_codes[static_cast<size_t>(mod)];
}

char** get_model_strs(int mll, int sty, int* n) {
    return model_list(mll, sty, n,
                      [](DbTable* t) { return trimmed(field_text(d4field(t, "MODEL_NAME"))); });
}

char** get_model_price_strs(int mll, int sty, int* n) {
    return model_list(mll, sty, n,
                      [](DbTable* t) { return make_comma_string(f4long(d4field(t, "MSRP"))); });
}

char** get_style_strs(int mll) {
    if (!table_built || mll < 0 || mll >= static_cast<int>(Num_Styles.size())) return nullptr;
    // Num_Styles rather than the vector's size, so the placeholder style of a line without styles
    // is not listed; such a line gives an empty list, not NULL, when STYLE.DBF opens.
    const int count = Num_Styles[static_cast<size_t>(mll)];
    std::vector<std::string> names;
    DbTable* t = open_with_tag("STYLE.DBF", "STY_COD");
    bool ok = t != nullptr;
    const auto& styles = Glob_Model_Style_Table[static_cast<size_t>(mll)];
    for (int k = 0; ok && k < count; ++k) {
        d4top(t);
        ok = d4seek(t, styles[static_cast<size_t>(k)].sty_code.c_str()) == 0;
        if (ok) names.push_back(trimmed(field_text(d4field(t, "STY_NAME"))));
    }
    d4close_all(&Code_Base);
    return ok ? make_string_list(names, count) : nullptr;
}
