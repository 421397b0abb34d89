// The whole simulation back to its start-up state.
#pragma once

#include <stdint.h>

// Every global of the simulation at the value a fresh program has, the
// generator seeded, the tables filled, the pool and the ship built: what
// the program does at start-up, and what every driver that starts over
// (the runner, the tests, the benchmarks) does. The settings are at their
// defaults and the extents unset: the shell loads its settings and sets the
// extents from its window afterwards. The title, the shell's, is left alone.
void ResetToStartup(uint32_t seed);
