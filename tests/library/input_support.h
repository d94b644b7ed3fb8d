// Shared set-up of the input tests: a fresh machine with scripted keys and
// clicks, the input layer's state as at program start, the error beeps the
// speaker sounded, and a small block font for the graphics fields.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fld_draw.h"
#include "fldedit.h"
#include "fnt_func.h"
#include "libbase_fixture.h"
#include "validkey.h"

namespace inputsup {

// Input layer globals back to their start values.
inline void reset_input_state() {
    valid_clear();
    save_list.fill(0);
    delete_tp_list();
    valid_dump = 1;
    valid_timeout = 0;
    valid_help_func = nullptr;
    insert_on = 1;
    WANT_CHECK_VALID_TPS = 1;
    WANT_CURSOR_AT_END = 0;
    Override_Get_Key = nullptr;
    Fldedit_Extra_Mouse_Check = nullptr;
    Mouse = mouse_struct{};
    Mouse_new_field = -1;
    Mouse_new_char = -1;
    Field_Click_Mouse = 0;
    dogloss = 1;
    fnt_pos_table.fill(point{});
}

// A machine whose input comes from `script` (see the platform's script
// commands); with an empty script the machine idles, then types F12.
inline pc::Machine& boot_scripted(const std::string& script = "",
                                  LibVariant v = LibVariant::pricing) {
    pc::Config c;
    c.script_text = script.empty() ? "wait 600000\nkey f12\n" : script;
    // The tests time their scripted input from a short settle: a key comes
    // 50 ms after the program starts to wait with its screen at rest.
    c.script_settle_us = 50000;
    c.shot_dir = std::filesystem::temp_directory_path().string(); // no screenshots in the tree
    pc::Machine& m = boot_machine(c);
    lib_set_variant(v);
    reset_input_state();
    return m;
}

// 640x480x16 with the mouse driver reset for it: frame pixels, driver points
// and library coordinates are the same.
inline void graphics_with_mouse() {
    vmode(3);
    pd_init();
}

// Error beeps (100 Hz tones) the speaker has sounded.
inline int beeps() {
    int n = 0;
    for (const pc::SoundEvent& e : pc::machine().rec.sound) n += e.hz == 100;
    return n;
}

inline const char* variant_name(LibVariant v) {
    return v == LibVariant::picture ? "picture" : "pricing";
}

// An 8x10 block font made current as handle 0, drawing through a recorder.
struct TestFont {
    font_stru font;
    TestFont() {
        font.height = 10;
        font.width = 8;
        font.h_gap = 1;
        glob_fnt_ctrl = fnt_ctrl_stru{};
        glob_fnt_ctrl.font = &font;
        glob_fnt_ctrl.handle = 0;
        fnt_disp_ch_func = [](int, int, int, unsigned char, int, void*) { return 0; };
    }
    ~TestFont() {
        glob_fnt_ctrl = fnt_ctrl_stru{};
        fnt_disp_ch_func = nullptr;
    }
};

} // namespace inputsup
