// A fresh virtual PC per test and the library's base state as at program start.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "delayfix.h"
#include "ecp_func.h"
#include "egacrit.h"
#include "getkey.h"
#include "liberrno.h"
#include "mouse.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "sounds.h"
#include "txt_func.h"
#include "variant.h"
#include "vidlib.h"
#include "vmode.h"

// The library's base globals as at program start, on the machine just booted.
inline void reset_library_base() {
    lib_set_variant(LibVariant::pricing);
    get_key_extend = nullptr;
    delay_cal_reset();
    global_single_step = 0;
    global_esc_flag = 0;
    DELAY_SCALE_FACTOR = 1;
    allowed = 1;
    Mouse_Installed = 0;
    MOUSE_ON = 0;
    Mouse_Counter = -1;
    err_buf = ecp_kill(err_buf); // the critical-error box's save area of an earlier run
    disk_error_flag = 0;
    printer_error_flag = 0;
    liberrno_settings(0, 1);
    signal_liberrno(0, nullptr);
    Git = txt_ctrl_stru{};
    videoid();
    vmode_tell(0);
}

// Without a script of its own a test gets one that stays idle for ten minutes
// of machine time (then types F12), so that polling waits see time pass.
inline pc::Machine& boot_machine(pc::Config c = {}) {
    if (c.script_text.empty()) c.script_text = "wait 600000\nkey f12\n";
    c.exit_throws = true;
    c.echo_console = false;
    c.shot_dir = ::testing::TempDir(); // screenshots at a script's end stay out of the tree
    pc::Machine& m = pc::boot(c);
    reset_library_base();
    return m;
}

// Pushes BIOS key words (scan << 8 | character) into the keyboard buffer.
inline void push_keys(std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) pc::kbd_push(pc::machine(), w);
}

// The word a key text gives ("esc", "alt+a", "space").
inline uint16_t key_word(const char* text) {
    return pc::key_word_of(text).value();
}

// Runs `f`, which must end the program; returns the exit code.
template <class F>
int exit_code_of(F f) {
    try {
        f();
    } catch (const pc::ProgramExit& e) {
        return e.code;
    }
    ADD_FAILURE() << "the program did not end";
    return -1000;
}

// Text of one row of the text screen.
inline std::string screen_row(int row) {
    std::string s;
    for (int c = 0; c < 80; ++c) s += static_cast<char>(pc::machine().vga.text[(row * 80 + c) * 2]);
    return s;
}

inline uint8_t screen_attr(int row, int col) {
    return pc::machine().vga.text[(row * 80 + col) * 2 + 1];
}

// Machine time in milliseconds.
inline double now_ms() {
    return static_cast<double>(pc::micros()) / 1000.0;
}
