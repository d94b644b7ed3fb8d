// Standard features of one model, grouped in FEAT_CAT order.
#include "pc/pc.h"
#include "vdb.h"

using namespace vdb;

namespace {

// Categories with every type once, at its first occurrence.
std::vector<categories> distinct_categories(std::vector<categories> cats) {
    std::vector<categories> out;
    for (categories& c : cats) {
        bool repeated = false;
        // A type listed twice would make read_features collect its features twice, and the copies
        // would use up places that belong to later categories.
        for (const categories& o : out) repeated = repeated || same_text_ci(o.cat_code, c.cat_code);
        if (!repeated) out.push_back(std::move(c));
    }
    return out;
}

bool same_model(DbField* mod_field, const std::string& code) {
    return same_text_ci(field_text(mod_field), code);
}

// The list is built in a local vector and moved to out at the very end, so a failed lookup leaves
// out as the caller passed it.
bool read_features(const std::vector<categories>& cats, const std::string& code,
                   std::vector<feature_record>& out) {
    DbTable* link = open_with_tag("FEATLINK.DBF", "FEATLINK");
    if (link == nullptr) return false;
    DbField* link_mod = d4field(link, "MOD_CODE");
    DbField* link_code = d4field(link, "CODE");
    d4top(link);
    if (d4seek(link, code.c_str()) != 0) {
        file_append_error_msg(
            pc::format("Error locating mod code %s featlink.dbf (#1).", code.c_str()));
        return false;
    }
    DbTable* text = open_with_tag("FEATTEXT.DBF", "FEATTEXT");
    if (text == nullptr) return false;
    DbField* text_text = d4field(text, "TEXT");
    DbField* text_type = d4field(text, "TYPE");
    // A first walk counts the model's link rows; that count is both the cap while collecting and
    // the final length.
    size_t count = 0;
    while (d4eof(link) == 0 && same_model(link_mod, code)) {
        ++count;
        if (d4skip(link, 1) != 0) break;
    }
    if (count == 0) return false;
    std::vector<feature_record> records;
    // One walk over the links per category is what groups the result: features come out in
    // category order, and in link order within a category.
    for (const categories& c : cats) {
        d4top(link);
        d4seek(link, code.c_str());
        while (d4eof(link) == 0 && same_model(link_mod, code)) {
            const std::string feat = field_text(link_code);
            // A linked feature without a FEATTEXT row gives up the whole list, not just that
            // feature.
            if (d4seek(text, feat.c_str()) != 0) return false;
            if (same_text_ci(trimmed(field_text(text_type)), c.cat_code) && records.size() < count)
                records.push_back(
                    {trimmed(feat), trimmed(field_text(text_text)), c.cat_code, c.cat_name});
            if (d4skip(link, 1) != 0) break;
        }
    }
    // With 5 link rows of which 4 have a known type, the fifth record is left empty.
    records.resize(count);
    out = std::move(records);
    return true;
}

} // namespace

std::vector<feature_record> VDBGetFeatures(int mll, int sty, int mod) {
    std::vector<feature_record> out;
    std::vector<categories> cats = distinct_categories(get_categories("FEAT_CAT.DBF"));
    const std::string* code = model_code_of(mll, sty, mod);
    if (cats.empty() || code == nullptr) return out;
    read_features(cats, *code, out);
    // Also closes the tables that read_features leaves open on its early returns.
    d4close_all(&Code_Base);
    return out;
}
