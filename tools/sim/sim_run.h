// Start-up, the virtual clock and the run loop of the headless runner.
#pragma once

#include "tools/sim/key_script.h"
#include "tools/sim/sim_options.h"

// Starts the game as the window's creation does, runs options.frames ticks
// and prints the state lines. Returns the exit code: 0, or 1 when --check
// finds an invariant broken (the frame's line is printed, then the reason
// on standard error). Everything is allocated before start-up; the loop
// allocates nothing.
int RunSimulation(const SimOptions& options, const KeyScript& script);
