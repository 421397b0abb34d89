// The whole simulation back to its start-up state.
#pragma once

#include <stdint.h>

// Every global of the simulation at the value a fresh program has, the
// generator seeded, the tables filled, the pool and the ship built: what
// the program does at start-up, and what every driver that starts over
// (the runner, the tests, the benchmarks) does. The shell's facts stay its
// own: the title, the settings it then loads over the defaults, the
// extents it then sets from its window.
void ResetToStartup(uint32_t seed);
