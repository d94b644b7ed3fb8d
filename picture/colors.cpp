// The colours module: reads COLORM and COLOR through the database context.
#include "colors.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pc/dos.h"
#include "pc/pc.h"
#include "vdb.h"

namespace {

// An index outside the table gives an empty code, which get_model_line_colors treats as a line not
// found.
std::string line_code(int mll) {
    if (Glob_Mod_Line_Table == nullptr || mll < 0 || mll >= Num_Model_Lines) return {};
    return Glob_Mod_Line_Table[mll].mll_code;
}

// Trimming both sides makes the padding of the field irrelevant to the match.
bool same_line(DbTable* t, const std::string& code) {
    return vdb::same_text_ci(vdb::trimmed(vdb::field_text(d4field(t, "MLL_CODE"))),
                             vdb::trimmed(code));
}

// COLORM positioned on the first row of the line; null (tables closed) when
// it cannot be opened or the line is not found.
DbTable* seek_line(const std::string& code) {
    DbTable* t = vdb::open_with_tag("COLORM.DBF", "COLORM");
    if (t == nullptr) return nullptr;
    d4top(t);
    if (d4seek(t, code.c_str()) != 0) return nullptr;
    return t;
}

// Also closes the tables, so the error paths that come through here need no close of their own.
void log_error(const char* fmt, const std::string& value) {
    file_append_error_msg(pc::format(fmt, value.c_str()));
    d4close_all(&Code_Base);
}

// Field names run from R00 to R69, then G and B likewise; a field the table lacks gives 0.
void read_row(DbTable* t, color_palette& block) {
    static const char* const channel[3] = {"R%02d", "G%02d", "B%02d"};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < kPaintEntries; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, channel[k], i);
            DbField* f = d4field(t, name);
            block.rgb[i][k] = static_cast<int16_t>(f ? f4int(f) : 0);
        }
}

// The name of the row's colour into `out`; false when COLOR has no such code.
bool read_name(DbTable* color, const std::string& clr_code, char* out) {
    d4top(color);
    if (d4seek(color, clr_code.c_str()) != 0) return false;
    std::string name = vdb::trimmed(vdb::field_text(d4field(color, "CLR_NAME")));
    // Both callers pass a zeroed buffer of kColourNameSize bytes. Copying at most one less keeps
    // the final zero, so a long name is cut but still terminated.
    std::strncpy(out, name.c_str(), kColourNameSize - 1);
    return true;
}

// Common failure exit once allocation has begun: releases the names and blocks and reports a count
// of 0.
color_palette* fail(color_palette* blocks, char*** names, int n, int* count) {
    kill_char_array(names, n);
    std::free(blocks);
    *count = 0;
    return nullptr;
}

} // namespace

// Works in two passes: the first counts the line's rows, the second fills arrays of that size. On
// success the caller owns both the blocks and the names, which match by index; on failure the
// result is null and the count 0.
color_palette* get_model_line_colors(int mll, char*** names, int* count) {
    *count = 0;
    *names = nullptr;
    const std::string code = line_code(mll);
    DbTable* t = code.empty() ? nullptr : seek_line(code);
    if (t == nullptr) {
        log_error("Error locating model line %s in colorm.dbf for colors module (#2).", code);
        return nullptr;
    }
    int n = 0;
    // Starts at the first matching row and stops at the first row of another line, so it relies on
    // the tag keeping a line's rows together. kMaxColours caps the count.
    while (d4eof(t) == 0 && same_line(t, code) && n < kMaxColours) {
        ++n;
        if (d4skip(t, 1) != 0) break;
    }
    d4close_all(&Code_Base);
    if (n == 0) return nullptr;

    auto* blocks =
        static_cast<color_palette*>(std::calloc(static_cast<size_t>(n), sizeof(color_palette)));
    *names = vdb::new_char_array(n);
    if (blocks == nullptr || *names == nullptr) return fail(blocks, names, n, count);
    for (int j = 0; j < n; ++j) {
        (*names)[j] = static_cast<char*>(std::calloc(kColourNameSize, 1));
        // Names not yet allocated must be null here, because fail passes the whole array of n for
        // release.
        if ((*names)[j] == nullptr) return fail(blocks, names, n, count);
    }

    static const char* const kLineError =
        "Error locating model line %s in colorm.dbf for colors module (#3).";
    static const char* const kColourError =
        "Error locating color code %s in color.dbf for colors module (#4).";
    // The tables were closed after counting, so this opens COLORM again and returns to the line's
    // first row.
    t = seek_line(code);
    if (t == nullptr) {
        log_error(kLineError, code);
        return fail(blocks, names, n, count);
    }
    // A COLOR that cannot be opened leaves the kit's error in the context, after
    // which no field can be read: the first colour's code is taken before.
    const std::string first = vdb::field_text(d4field(t, "CLR_CODE"));
    DbTable* color = vdb::open_with_tag("COLOR.DBF", "COLOR");
    if (color == nullptr) {
        log_error(kColourError, first);
        return fail(blocks, names, n, count);
    }
    int read = 0;
    // The test on read comes first and keeps the writes inside the arrays, even if the table has
    // gained rows since the count.
    while (read < n && d4eof(t) == 0 && same_line(t, code)) {
        read_row(t, blocks[read]);
        const std::string clr = vdb::field_text(d4field(t, "CLR_CODE"));
        if (!read_name(color, clr, (*names)[read])) {
            log_error(kColourError, clr);
            return fail(blocks, names, n, count);
        }
        ++read;
        if (d4skip(t, 1) != 0) break;
    }
    d4close_all(&Code_Base);
    // Rows that cannot be read back would show as black paints without names.
    if (read < n) {
        log_error(kLineError, code);
        return fail(blocks, names, n, count);
    }
    *count = n;
    return blocks;
}

// Returns a zero-terminated name that the caller must free, or null after logging. A null code is
// looked up as an empty one.
char* get_color_name(const char* code) {
    auto* name = static_cast<char*>(std::calloc(kColourNameSize, 1));
    if (name == nullptr) return nullptr;
    DbTable* color = vdb::open_with_tag("COLOR.DBF", "COLOR");
    if (color == nullptr || !read_name(color, code ? code : "", name)) {
        log_error("Error locating color code %s in color.dbf (#1).", code ? code : "");
        std::free(name);
        return nullptr;
    }
    d4close_all(&Code_Base);
    return name;
}

// The null result lets a caller free and clear its pointer in one assignment.
color_palette* kill_color_palettes(color_palette* p) {
    std::free(p);
    return nullptr;
}

namespace {

// The text of a loose file ("" when it cannot be read).
std::string file_text(const char* name) {
    std::string text;
    const int h = pc::dos::open(name, pc::dos::Mode::read);
    if (h < 0) return text;
    uint8_t buf[512];
    for (long n; (n = pc::dos::read(h, buf)) > 0;)
        text.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
    pc::dos::close(h);
    return text;
}

} // namespace

// Overwrites blocks first to end - 1 from numbered files; block 3 reads halvrn03.pal. The blocks
// array must reach that far. A file that cannot be read leaves its block unchanged, and a
// malformed line ends its file with the earlier entries kept.
void read_palette_files(color_palette* blocks, int first, int end) {
    if (blocks == nullptr) return;
    // Two fewer than kPaintEntries, so entries 68 and 69 keep their former colours.
    constexpr int kFileEntries = 68;
    for (int c = first; c < end; ++c) {
        char name[16];
        std::snprintf(name, sizeof name, "halvrn%02d.pal", c);
        const std::string text = file_text(name);
        const char* p = text.c_str();
        for (int i = 0; i < kFileEntries; ++i) {
            int r = 0, g = 0, b = 0, used = 0;
            // %n stores the characters consumed and does not count towards the result of 3. For
            // "12,0,63" and a newline, used becomes 8, which moves p to the next line.
            if (std::sscanf(p, "%d,%d,%d\n%n", &r, &g, &b, &used) < 3 || used == 0) break;
            blocks[c].rgb[i][0] = static_cast<int16_t>(r);
            blocks[c].rgb[i][1] = static_cast<int16_t>(g);
            blocks[c].rgb[i][2] = static_cast<int16_t>(b);
            p += used;
        }
    }
}
