// PC speaker: PIT channel 2 gated by port 61h. Every change of the sounding
// frequency closes the running event into the recorder and tells the host.
#include "pc/host.h"
#include "pc/machine.h"

namespace pc {

namespace {

uint32_t sounding_hz(const Speaker& s) {
    return (s.port61 & 3) == 3 ? pit_hz(s.divisor) : 0;
}

uint32_t elapsed_ms(const Machine& m) {
    const uint64_t now = clock_now_us(m);
    const uint64_t us = now > m.speaker.since_us ? now - m.speaker.since_us : 0;
    return static_cast<uint32_t>((us + 500) / 1000);
}

// Record the running event up to now; a silence before the first tone is not kept.
void close_event(Machine& m) {
    Speaker& s = m.speaker;
    if (s.current_hz != 0 || !m.rec.sound.empty())
        m.rec.sound.push_back(SoundEvent{s.current_hz, elapsed_ms(m)});
    s.since_us = clock_now_us(m);
}

void update(Machine& m) {
    const uint32_t hz = sounding_hz(m.speaker);
    if (hz == m.speaker.current_hz) return;
    close_event(m);
    m.speaker.current_hz = hz;
    if (m.host) m.host->tone(m, hz);
}

void write_counter(Machine& m, uint8_t value) {
    Speaker& s = m.speaker;
    switch ((s.pit_mode >> 4) & 3) {
    case 1: // low byte only
        s.divisor = value;
        break;
    case 2: // high byte only
        s.divisor = static_cast<uint16_t>(value << 8);
        break;
    default: // low byte, then high byte
        if (s.latch_low) {
            s.pending_low = value;
            s.latch_low = false;
            return;
        }
        s.divisor = static_cast<uint16_t>(s.pending_low | (value << 8));
        s.latch_low = true;
        break;
    }
    update(m);
}

} // namespace

uint32_t pit_hz(uint16_t divisor) {
    return kPitHz / (divisor ? divisor : 65536u);
}

uint8_t speaker_in(Machine& m, uint16_t port) {
    Speaker& s = m.speaker;
    if (port == 0x61) {
        ++s.port61_reads;
        return static_cast<uint8_t>((s.port61 & 0x0F) | ((s.port61_reads & 1) << 4));
    }
    if (port == 0x42) return static_cast<uint8_t>(s.divisor & 0xFF);
    return 0xFF;
}

void speaker_out(Machine& m, uint16_t port, uint8_t value) {
    Speaker& s = m.speaker;
    if (port == 0x43) {
        // Only channel 2 commands concern the speaker; a latch command changes nothing.
        if ((value & 0xC0) != 0x80 || (value & 0x30) == 0) return;
        s.pit_mode = value;
        s.latch_low = true;
        return;
    }
    if (port == 0x42) return write_counter(m, value);
    if (port == 0x61) {
        s.port61 = value;
        update(m);
    }
}

void speaker_flush(Machine& m) {
    if (m.speaker.current_hz != 0) close_event(m);
}

void speaker_off(Machine& m) {
    m.speaker.port61 = static_cast<uint8_t>(m.speaker.port61 & ~3);
    update(m);
    speaker_flush(m);
}

} // namespace pc
