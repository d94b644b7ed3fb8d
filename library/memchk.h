// Memory probes: conventional, expanded and extended memory.
#pragma once

#include <cstdint>

// Segment of the program segment prefix (the run-time's load segment).
extern uint16_t psp_segment;

long get_sysmem();
int emm_installed();
int emm_available();
int emm_free();
int extended_installed();
