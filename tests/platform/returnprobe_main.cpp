// Probe for the end of a run by a return from main: starts the machine,
// sounds the speaker at 1000 Hz, waits 200 ms and returns 3 with the speaker
// still on.
#include "pc/machine.h"
#include "pc/pc.h"

int main(int argc, char** argv) {
    pc::start(argc, argv);
    pc::outp(0x43, 0xB6);
    pc::outp(0x42, 0xA9); // 1193180 / 1193 = 1000 Hz
    pc::outp(0x42, 0x04);
    pc::outp(0x61, static_cast<uint8_t>(pc::inp(0x61) | 3));
    pc::sleep_us(200000);
    return 3;
}
