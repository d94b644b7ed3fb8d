// The database kit: read-only access to FoxPro-format tables (DBF with CDX
// compound index and FPT memo file), opened by bare name in the current
// directory. The operations are the ones the vehicle database interface and
// the colour data call; every one accepts NULL handles and then fails.
//
// Errors: a table or index that cannot be opened or is damaged gets the kit's
// console report (error number and text, "File Name:" and the name,
// "Press a key ...") and a key wait; the error then stays in the context and
// every later operation on that context fails at once, without a report.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct DbTable;
struct DbField;
struct DbTag;

// The kit's context (the interface's `Code_Base` is one).
struct DbContext {
    int error_code = 0;      // latched error; 0 while none
    std::string error_table; // the table (as opened, "MODEL.DBF") whose file gave it
    int read_only = 0;       // settings the interface switches on
    int access_exclusive = 0;
    bool ready = false;                           // after d4init
    std::vector<std::unique_ptr<DbTable>> tables; // open tables
    std::string field_text;                       // the buffer f4str returns
    std::string memo_text;                        // the buffer f4memo_str returns

    DbContext(); // in the kit, like the destructor
    DbContext(const DbContext&) = delete;
    DbContext& operator=(const DbContext&) = delete;
    ~DbContext(); // in the kit, where DbTable is complete
};

// Error numbers the kit reports and latches.
enum : int {
    e4open = -60,    // "File does not exist"
    e4data = -83,    // "Damaged data file"
    e4read = -120,   // "Cannot read file" (the disk fails its reads)
    e4index = -340,  // "Damaged index file"
    e4memo = -350,   // "Damaged memo file"
    e4context = -930 // severe: a context used before d4init
};
// Results of positioning calls besides 0.
enum : int { r4bof = 1, r4after = 2, r4eof = 3 };

int d4init(DbContext* cb);                        // 0; context ready
DbTable* d4open(DbContext* cb, const char* name); // NULL when it cannot be opened
std::string d4table_name(std::string_view name);  // the name d4open gives: "model" -> "MODEL.DBF"
int d4reccount(DbTable* t);                       // record count (-1 on error)
DbTag* d4tag(DbTable* t, const char* tag_name);   // NULL when the tag is not there
void d4tag_select(DbTable* t, DbTag* tag); // later top/seek/skip follow it (NULL: record order)
int d4top(DbTable* t);                     // first record in the selected order; 0 done
int t4top(DbTag* tag);                     // first key of the tag; 0 done
int d4seek(DbTable* t, const char* key);   // 0: positioned on the first key that begins with key
                                           // (else r4after / r4eof: on the next key / past the end)
int d4skip(DbTable* t, long n);            // 0 done; end of file sets eof (r4eof); back before
                                           // the first record stays on it (r4bof)
int d4eof(DbTable* t);                     // nonzero past the last record
int d4go(DbTable* t, long rec);            // 1-based record number; 0 done
DbField* d4field(DbTable* t, const char* name); // by name, case-insensitive; NULL when none
DbField* d4field_j(DbTable* t, int j);          // by 1-based number; NULL past the last
const char* f4str(DbField* f);          // full width, blank-padded, NUL-terminated; one kit buffer
int f4true(DbField* f);                 // 1 when the first character is T, t, Y or y
int f4double2(DbField* f, double* out); // value stored; returns 0
long f4long(DbField* f);                // text as a long
int f4char(DbField* f);                 // first character
const char* f4memo_str(DbField* f);     // memo text ("" for an empty memo)
int f4int(DbField* f);                  // text as an int; -1 in the error state
int d4close(DbTable* t);                // that table
int d4close_all(DbContext* cb);         // every open table
int d4init_undo(DbContext* cb);         // everything released
void mem4reset();

long d4recno(DbTable* t); // current record number (0 when none)
int f4len(DbField* f);    // field width in bytes
