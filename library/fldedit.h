// Data-entry fields: the field record, the value formats of each field type,
// mouse selection on a field set, and the line editor that edits one field
// and moves between the fields of a set.
#pragma once

#include "amouse.h"

// Field types. The picture program's build numbers them from 0 and has no
// double; fe_type_number gives the number of the running build.
enum fld_type : int {
    FE_STR = 1,
    FE_LONG = 2,
    FE_WORD = 3,
    FE_BYTE = 4,
    FE_FLOAT = 5,
    FE_CENTER_STR = 6,
    FE_DOLLAR = 7,
    FE_PERCENT = 8,
    FE_DOUBLE = 9
};

// Destination codes of the navigation keys besides a field index.
enum : int { FLD_REFUSED = -1, FLD_LEAVE = -2, FLD_WITHIN = -3, FLD_AUTO = -4 };

// Option bits.
enum : unsigned { FLD_REVERSE_COMMAS = 1, FLD_NO_MOUSE = 2 };

struct fld_info_struct {
    int len; // width in characters; -1 ends the array
    int col;
    int row;
    int print; // 0: numeric entry
    int normal_attr;
    int highlight_attr;
    int* skip_list;
    fld_type type;
    int (*enter_func)(char* buf, int fieldnum);
    int (*exit_func)(char* buf, int fieldnum, int new_fieldnum, int key);
    int float_precision;
    int font_num;
    void* address;
    int rt_arrow_dest, left_arrow_dest, up_arrow_dest, down_arrow_dest;
    int tab_dest, backtab_dest, cr_dest;
    unsigned options;
};
using field = fld_info_struct;

extern int insert_on;
extern int WANT_CHECK_VALID_TPS;
extern int WANT_CURSOR_AT_END;
extern int (*Override_Get_Key)();
extern int (*Fldedit_Extra_Mouse_Check)();
extern mouse_struct Mouse;
extern int Mouse_new_field;
extern int Mouse_new_char;
extern int Field_Click_Mouse;
extern int dogloss;

void set_fldedit_override_get_key(int (*fn)());
void set_fldedit_extra_mouse_check(int (*fn)());

// The type's number in the running build, and the type of such a number; a
// number the build does not know stays unknown both ways (the picture
// program's 8 is its unknown double).
int fe_type_number(fld_type t);
fld_type fe_type_of_number(int n);

// Number of fields before the end record.
int fld_count(const field* set);

// The variable as text, at most `len` characters; buf holds len + 1 bytes.
void var_to_buf(field* fld, char* buf);
// The text parsed back into the variable.
void buf_to_var(field* fld, const char* buf);
// The low 16 bits of the decimal number in s.
int fe_atoi(const char* s);

int mouse_in_fieldset(field* set, int fieldnum, char* buf);

int edit_field(field* set, int fieldnum);
int do_field_set(field* set, int* fieldnum);
int edit_line(field* set, int fieldnum, char* buf);
int fldedit_get_key(int insert_on, int row, int col, char c, int attr, int background, field* set,
                    int fieldnum, char* buf);
int get_new_fieldnum(field* set, int fieldnum, int key);
int move_right(field* set, int fieldnum);
int move_left(field* set, int fieldnum);
int move_up(field* set, int fieldnum);
int move_down(field* set, int fieldnum);
int move_tab(field* set, int fieldnum);
int move_backtab(field* set, int fieldnum);
int move_cr(field* set, int fieldnum);
