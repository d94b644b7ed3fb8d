// The virtual PC as the programs see it: ports, memory by segment and offset,
// software interrupts with register structures, the run-time library's clock,
// console and process calls. Everything above platform/ reaches the machine
// only through this header (and pc/dos.h for files).
#pragma once

#include <cstdarg>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// Register block for software interrupts. Word registers are fields; byte
// halves through the accessors. `buf` stands for the far buffer that a call
// passes in ES:DX / ES:BX (DAC and palette blocks); it is never a real address.
struct Regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0;
    uint16_t ds = 0, es = 0;
    bool cflag = false;
    bool zflag = false; // zero flag on return (INT 16h status: set when no key waits)
    std::span<uint8_t> buf{};

    uint8_t al() const { return static_cast<uint8_t>(ax & 0xFF); }
    uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
    uint8_t bl() const { return static_cast<uint8_t>(bx & 0xFF); }
    uint8_t bh() const { return static_cast<uint8_t>(bx >> 8); }
    uint8_t cl() const { return static_cast<uint8_t>(cx & 0xFF); }
    uint8_t ch() const { return static_cast<uint8_t>(cx >> 8); }
    uint8_t dl() const { return static_cast<uint8_t>(dx & 0xFF); }
    uint8_t dh() const { return static_cast<uint8_t>(dx >> 8); }
    void set_al(uint8_t v) { ax = static_cast<uint16_t>((ax & 0xFF00) | v); }
    void set_ah(uint8_t v) { ax = static_cast<uint16_t>((ax & 0x00FF) | (v << 8)); }
    void set_bl(uint8_t v) { bx = static_cast<uint16_t>((bx & 0xFF00) | v); }
    void set_bh(uint8_t v) { bx = static_cast<uint16_t>((bx & 0x00FF) | (v << 8)); }
    void set_cl(uint8_t v) { cx = static_cast<uint16_t>((cx & 0xFF00) | v); }
    void set_ch(uint8_t v) { cx = static_cast<uint16_t>((cx & 0x00FF) | (v << 8)); }
    void set_dl(uint8_t v) { dx = static_cast<uint16_t>((dx & 0xFF00) | v); }
    void set_dh(uint8_t v) { dx = static_cast<uint16_t>((dx & 0x00FF) | (v << 8)); }
};

// Port I/O. A word write sends the low byte to `port` and the high byte to
// `port + 1`, as the 16-bit OUT does on the index/data register pairs.
uint8_t inp(uint16_t port);
void outp(uint16_t port, uint8_t value);
uint16_t inpw(uint16_t port);
void outpw(uint16_t port, uint16_t value);

// Memory by segment:offset (linear = seg * 16 + off, 20-bit). Video memory is
// where the mode puts it: A000h-AFFFh through the VGA read/write pipeline in
// the graphics modes, B800h-BFFFh the text screen (B000h-B7FFh in mode 07h);
// 0040h is the BIOS data area. Other addresses read 0 and ignore writes.
uint8_t peekb(uint16_t seg, uint16_t off);
void pokeb(uint16_t seg, uint16_t off, uint8_t value);
uint16_t peekw(uint16_t seg, uint16_t off);
void pokew(uint16_t seg, uint16_t off, uint16_t value);

// Software interrupts: 10h video, 12h memory size, 16h keyboard, 1Ah time,
// 33h mouse. Registers in and out through the same block.
void int86(uint8_t intno, Regs& regs);

// CLI/STI. Nothing can interrupt the single program thread; kept so that the
// library's code reads as written.
void disable();
void enable();

// Run-time library clock: BIOS timer ticks since the program started
// (1193180/65536 Hz), counting across midnight.
int32_t clock();
// Machine time in microseconds since power-on (virtual when headless).
uint64_t micros();
// Let `us` microseconds of machine time pass (a wait the program makes).
void sleep_us(uint64_t us);

// Run-time console input: kbhit/getch read the BIOS keyboard without any
// library hook (getch returns the ASCII byte, then the scan code for 0/E0h).
int kbhit();
int getch();

// Console output as DOS shows it (on the emulated screen, in text mode or by
// BIOS teletype in graphics) and copied to the host's stdout or stderr.
void con_write(std::string_view text, bool to_stderr = false);
int con_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// printf into a string of the size it needs.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* fmt, va_list ap) __attribute__((format(printf, 1, 0)));
int con_eprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Free far heap in bytes (a setting of the machine).
uint32_t farcoreleft();

// Date and time of the host.
struct DateTime {
    int year, month, day, hour, minute, second, weekday; // weekday 0 = Sunday
};
DateTime now();

// End the program: speaker off, screenshot and records when headless, then
// the host process exits with `code`. In unit tests (see Config::exit_throws)
// it throws ProgramExit instead.
[[noreturn]] void exit(int code);
struct ProgramExit {
    int code;
};

// Functions run by pc::exit before the process ends (last registered first).
void at_exit(void (*fn)());

// The draw record: whether the run asks for it (VPC_DRAWLOG), and the text
// that each headless screenshot NAME.png then also writes to NAME.draw.
bool draw_record_wanted();
void set_shot_annex(std::string (*annex)());

// Programs by DOS name (case-insensitive in the current directory, then the
// DOS PATH when `search_path`). exec replaces the process and returns -1 only
// on failure; spawn waits and returns the child's exit code, or -1. Both fail
// when the command tail (the arguments up to the first empty one, a blank
// between each two) is longer than 127 characters.
int exec(std::string_view program, const std::vector<std::string>& args, bool search_path);
int spawn(std::string_view program, const std::vector<std::string>& args, bool search_path);

// Critical-error (INT 24h) and Ctrl-Break (INT 23h) hooks. The INT 24h handler
// gets AX (AH bit 7: not a disk error; AL: drive), DI (error code in the low
// byte) and returns 0 ignore, 1 retry, 2 abort, 3 fail, as DOS handlers do.
using CritHandler = int (*)(uint16_t ax, uint16_t di, uint16_t bp, uint16_t si);
using BreakHandler = int (*)(); // nonzero: go on; zero: abort the program
void set_int24(CritHandler h);
void set_int23(BreakHandler h);

} // namespace pc
