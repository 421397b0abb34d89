// The shell's frame timer: its id and its period. Portable: the settings
// store sets the period, and every shell (the runner's virtual clock too)
// ticks the game by it.
#pragma once

#include <stdint.h>

// Apart from the simulation's message timers (core/sys.h).
const int TIMER_FRAME = 1;

extern int32_t frameDelay;  // the frame timer's period in milliseconds, DrawDelay
