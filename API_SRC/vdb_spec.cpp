// Specifications of one model: codes in numbered MODEL.DBF fields naming
// SPEC.DBF lines, labelled by MODELLAB.DBF, grouped in SPEC_CAT order.
#include <array>

#include "pc/pc.h"
#include "vdb.h"

using namespace vdb;

namespace {

constexpr int first_spec_field = 9; // MODEL.DBF field of position 0

// One kept position of the model: the type and text come from its SPEC.DBF record, the label from
// the MODELLAB.DBF record at the same position. The type is only matched against categories and
// never shown.
struct spec_line {
    std::string spec_type;
    std::string spec_text;
    std::string spec_label;
};

// Kept lines of the model, in position order. False when the model's row
// or one of the tables cannot be used.
bool read_spec_lines(int mll, int sty, int mod, std::vector<spec_line>& kept) {
    DbTable* model = openDbfFile("MODEL.DBF");
    if (model == nullptr) return false;
    d4tag_select(model, d4tag(model, "MODEL"));
    d4top(model);
    // A triple that names no model has no key; an empty seek would land on the
    // first model.
    const std::string key = build_mll_sty_mod_key(mll, sty, mod);
    if (key.empty() || d4seek(model, key.c_str()) != 0) {
        file_append_error_msg(pc::format("Error locating specification data for mll==%d, "
                                         "sty==%d, mod==%d in model.dbf (#1).",
                                         mll, sty, mod));
        // Tables may still be open on any failing return; the caller closes them all whatever the
        // result.
        return false;
    }
    DbTable* spec = openDbfFile("SPEC.DBF");
    DbTable* lab = openDbfFile("MODELLAB.DBF");
    if (spec == nullptr || lab == nullptr) return false;
    d4tag_select(spec, d4tag(spec, "SPEC"));
    d4tag_select(lab, d4tag(lab, "MODELLAB"));
    DbField* type = d4field(spec, "TYPE");
    DbField* text = d4field(spec, "TEXT");
    DbField* label = d4field(lab, "LABEL");
    // The label table advances in step with i, so each pass must skip exactly one record, even for
    // an unused position. Otherwise later lines would carry the wrong labels.
    d4top(lab);
    for (int i = 0; i < Max_Spec_Lines; ++i) {
        const int field_no = i + first_spec_field;
        const std::string code = field_text(d4field_j(model, field_no));
        if (invalid_fld(code) != 0) {
            d4skip(lab, 1);
            continue;
        }
        d4top(spec);
        // A code missing from SPEC.DBF is logged and loses only its own line; the model's other
        // lines are still read.
        if (d4seek(spec, code.c_str()) != 0) {
            file_append_error_msg(
                pc::format("Error locating specification data for %s, field==%d (#2).",
                           code.c_str(), field_no));
        } else {
            kept.push_back(
                {trimmed(field_text(type)), trimmed(field_text(text)), trimmed(field_text(label))});
        }
        d4skip(lab, 1);
        if (d4eof(lab) != 0) break;
    }
    return true;
}

} // namespace

// The key is the line code, the style code and the model code run together. Three blanks replace
// the style code when the line's style_flag is 0. An empty string means there is no such model.
std::string build_mll_sty_mod_key(int mll, int sty, int mod) {
    const std::string* code = model_code_of(mll, sty, mod);
    if (code == nullptr || Glob_Mod_Line_Table == nullptr || mll >= Num_Model_Lines) return {};
    const model_line_entry& line = Glob_Mod_Line_Table[mll];
    const style_entry& style =
        Glob_Model_Style_Table[static_cast<size_t>(mll)][static_cast<size_t>(sty)];
    return line.mll_code + (line.style_flag != 0 ? style.sty_code : std::string("   ")) + *code;
}

// Returns 1 for a code that names no line. Only trailing blanks are cut and case is ignored, so
// "ddd " gives 1 while " DDD" gives 0.
int invalid_fld(std::string_view code) {
    const std::string c = trimmed(code);
    static constexpr std::array<const char*, 4> placeholders = {"DDD", "EEE", "FFF", "PPP"};
    if (c.empty()) return 1;
    for (const char* p : placeholders)
        if (same_text_ci(c, p)) return 1;
    return 0;
}

char** get_specification_data(int mll, int sty, int mod) {
    std::vector<categories> cats = get_categories("SPEC_CAT.DBF");
    if (cats.empty()) return nullptr;
    std::vector<spec_line> kept;
    const bool ok = read_spec_lines(mll, sty, mod, kept);
    // The kept lines are copies, so they outlive the tables closed here.
    d4close_all(&Code_Base);
    if (!ok) return nullptr;
    Num_Spec_Lines = static_cast<int>(kept.size());
    std::vector<std::string> out;
    std::vector<std::string> seen_types;
    for (const categories& c : cats) {
        bool repeated = false;
        for (const std::string& s : seen_types) repeated = repeated || same_text_ci(s, c.cat_code);
        if (repeated) continue; // a type is used once, at its first occurrence
        seen_types.push_back(c.cat_code);
        // Label "Engine" with text "V6" becomes "Engine:", a tab and "V6". A line whose type
        // matches no category is left out, and make_string_list fills the unused slots with empty
        // strings.
        for (const spec_line& l : kept)
            if (same_text_ci(l.spec_type, c.cat_code) &&
                static_cast<int>(out.size()) < Max_Spec_Lines)
                out.push_back(trimmed(l.spec_label + ":\t" + l.spec_text));
    }
    return make_string_list(out, Max_Spec_Lines);
}

// Frees Max_Spec_Lines entries and nulls the caller's pointer, so that global must still hold the
// value the list was built with. A list from get_specification_labels has Num_Spec_Lines entries
// and does not belong here.
char** kill_specification_data(char*** list) {
    return kill_char_array(list, Max_Spec_Lines);
}

// The length comes from the last successful get_specification_data, so call that first; until then
// the count is 0 and the list holds only its null end.
char** get_specification_labels() {
    return read_labels("MODELLAB.DBF", "MODELLAB", Num_Spec_Lines);
}
