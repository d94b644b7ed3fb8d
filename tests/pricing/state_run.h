// In-process runs of one pricing screen: the machine booted on a disk folder
// with a key script, the program's state set up as its start-up leaves it,
// and what the program's end would release released again for the next run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "quoved.h"
#include "screen.h"
#include "variant.h"
#include "vdb.h"
#include "vgastart.h"
#include "vmode.h"

namespace pricing_test {

// Runs `screen` on model line 0's model `model` of the disk in `dir`, with
// the script after a first wait, until the script is used up (the run must
// end there, exit code 86). `shots` is the screenshot folder.
template <class F>
void run_on_program_state(const std::filesystem::path& dir, const std::string& shots, int model,
                          const std::string& script, F screen) {
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    pc::Config c;
    c.exit_throws = true;
    c.echo_console = false;
    c.shot_dir = shots;
    c.script_settle_us = 3000000;
    c.script_text = "wait 6000\n" + script;
    pc::boot(c);
    int ended = -1;
    try {
        lib_set_variant(LibVariant::pricing);
        VDBSetVariant(VdbVariant::pricing);
        VDBInitVakoDb(0);
        vga_startup("quovantd.glb");
        vmode(3);
        pd_init();
        open_fonts_and_resources();
        num_modline = get_num_model_line_records();
        model_line_names = get_model_line_strs();
        MODEL_LINE = 0;
        get_model_text();
        MODEL = model;
        package_update();
        screen();
    } catch (const pc::ProgramExit& e) {
        ended = e.code;
    }
    EXPECT_EQ(ended, 86) << "the run should end while the screen waits for a key";
    close_fonts_and_resources();
    kill_char_array(&model_line_names, num_modline);
    VDBDeInitVakoDb();
    std::filesystem::current_path(old);
}

} // namespace pricing_test
