// The one machine object of the virtual PC and its settings. Only platform/
// code and tests include this header; the programs use pc/pc.h and pc/dos.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/bios.h"
#include "pc/clock.h"
#include "pc/dosstate.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/recorder.h"
#include "pc/speaker.h"
#include "pc/vga.h"

namespace pc {

struct Host;

// Which adapter the virtual PC answers as (tests of the adapter probes).
enum class Adapter { vga_colour, vga_mono, mcga, ega_colour, ega_mono, cga, mda, hercules, none };

// The shortest settle time VPC_SETTLE_US takes.
constexpr uint32_t kMinSettleUs = 1000;

struct Config {
    bool window = false;             // host: SDL window, else headless
    std::string script;              // headless input script file
    std::string script_text;         // script given inline (used when `script` is "")
    std::string shot_dir = ".";      // where screenshots go
    std::string printer = "PRN.TXT"; // file appended to, or "|command args"
    // How long a printer command may leave a write without taking output, or
    // the closing printer waiting for its exit, before it is ended.
    uint32_t printer_grace_ms = 3000;
    uint32_t free_memory = 600000; // farcoreleft() answer
    std::string trace;             // trace file ("" none)
    Adapter adapter = Adapter::vga_colour;
    bool exit_throws = false;      // pc::exit throws ProgramExit (unit tests)
    bool echo_console = true;      // copy console text to host stdout/stderr
    uint8_t printer_status = 0x90; // selected, not busy
    // Headless: how long the program must wait for input with its screen at
    // rest before a scripted event comes.
    uint32_t script_settle_us = 1500000;
    // With the script used up, how long the program must poll for input before
    // the run ends (a blocking read ends it at once). Longer than the short
    // key-skippable delays of transitions, so the last screen gets drawn.
    uint32_t script_end_us = 2000000;
    std::string fault;         // injected fault: "printer" or "disk:<name>" ("" none)
    std::string record;        // record file written when the run ends ("" none)
    std::string dos_path;      // DOS PATH: ':'-separated host folders
    std::string script_pos;    // file with the script's place, shared along a chain of programs
    bool shot_at_exit = false; // headless: final.png also on an ordinary exit
    bool draw_record = false;  // headless: each screenshot also writes the program's draw record
};

// Settings from the environment (VPC_HOST, VPC_SCRIPT, VPC_SHOTS, VPC_PRINTER,
// VPC_FREEMEM, VPC_TRACE, VPC_ADAPTER, VPC_PRINTER_STATUS, VPC_FAULT,
// VPC_RECORD, VPC_DOSPATH, VPC_SETTLE_US, VPC_FINAL_SHOT, VPC_ECHO, VPC_DRAWLOG).
Config config_from_env();

struct Machine {
    Config config;
    Clock clock;
    Vga vga;
    Bios bios;
    Keyboard kbd;
    Mouse mouse;
    Speaker speaker;
    DosState dos;
    Recorder rec;
    std::unique_ptr<Host> host;
    std::vector<void (*)()> exit_fns;
    std::string (*shot_annex)() = nullptr; // text written beside each screenshot
    bool started = false; // made by start(): a return from main also ends it in order
};

// The machine the free functions of pc.h act on. boot() makes a new one
// (a power-on: tests boot one per case); machine() boots a default one if
// none is there.
Machine& boot(const Config& config);
Machine& machine();

// Program start: settings from the environment, the host (window when asked
// and a window host is linked, else headless) and a machine in text mode 03h.
Machine& start(int argc, char** argv);
// The same with settings already made (a program's built-in defaults).
Machine& start(int argc, char** argv, Config config);

} // namespace pc
