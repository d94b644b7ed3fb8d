// Speaker sounds: notes by piano-key number, numbered effects, noise, sweeps
// and tunes. Every timed step waits through delay().
#pragma once

#include <cstdint>

extern int allowed;                  // 0 silences make_sound
extern const int16_t note_table[89]; // piano key 1..88 in Hz; entry 0 is 0

// Speaker on at hz (PIT channel 2), and off.
void sound(unsigned hz);
void nosound();

void make_sound(int which, int howlong);
void once(int freq, int dur);
int sound_stat();
void set_sound(int how);
// Tune: speed, repeat byte, then (note, duration) pairs ended by (0, 0).
void tune_play(const unsigned char* tune);
void noise(unsigned count);
void buzzer();
void voopa();
void tweet();
