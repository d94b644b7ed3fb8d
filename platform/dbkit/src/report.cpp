// The kit's error reports on the console.
#include "kit.h"
#include "pc/pc.h"

namespace dbkit {

namespace {

const char* error_text(int code) {
    switch (code) {
    case e4open:
        return "File does not exist";
    case e4data:
        return "Damaged data file";
    case e4read:
        return "Cannot read file";
    case e4index:
        return "Damaged index file";
    case e4memo:
        return "Damaged memo file";
    case e4context:
        return "Context used before initialisation";
    default:
        return "Database error";
    }
}

} // namespace

// Setting the code makes later navigation calls and opens on this context return early without
// another report. error_table gets the table's name even when file_name is its memo or index file.
void report_error(DbTable& t, int code, const std::string& file_name) {
    pc::con_printf("\nError Number %d\n%s\nFile Name: %s\nPress a key ...\n", code,
                   error_text(code), file_name.c_str());
    pc::getch();
    t.cb->error_code = code;
    t.cb->error_table = t.name;
}

// Takes no table or context, since it also serves a context that was never initialised; nothing is
// latched because the program ends here.
void severe_error(int code) {
    pc::con_printf("\nSevere Error Number %d\n%s\nPress a key ...\n", code, error_text(code));
    pc::getch();
    pc::exit(1);
}

} // namespace dbkit
