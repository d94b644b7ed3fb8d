// Category tables: type codes and their texts, in record order.
#include "vdb.h"

using namespace vdb;

// Reads a category table from top to end in record order, with no tag selected, taking no more
// rows than the record count fetched beforehand, and closes every open table before handing the
// list back.
std::vector<categories> get_categories(const char* table) {
    std::vector<categories> out;
    const int n = get_num_records(table);
    if (n <= 0) return out;
    DbTable* t = openDbfFile(table);
    if (t != nullptr) {
        DbField* type = d4field(t, "TYPE");
        DbField* text = d4field(t, "TEXT");
        d4tag_select(t, nullptr);
        d4top(t);
        while (static_cast<int>(out.size()) < n && d4eof(t) == 0) {
            out.push_back({trimmed(field_text(type)), trimmed(field_text(text))});
            if (d4skip(t, 1) != 0) break;
        }
    }
    d4close_all(&Code_Base);
    return out;
}

void kill_categories(std::vector<categories>& p) {
    p.clear();
    p.shrink_to_fit();
}
