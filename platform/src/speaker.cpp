// Stub: replaced by the speaker implementation.
#include "pc/machine.h"
namespace pc {
uint8_t speaker_in(Machine& m, uint16_t) {
    return m.speaker.port61;
}
void speaker_out(Machine&, uint16_t, uint8_t) {}
void speaker_flush(Machine&) {}
void speaker_off(Machine&) {}
} // namespace pc
