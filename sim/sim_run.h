// The headless runner's run: the game loop driven by a key script.
#pragma once

#include <stdio.h>

#include "shell/formats/key_script.h"
#include "sim/sim_options.h"

// Starts the game as the program's start-up and the window's creation do,
// runs options.frames ticks and prints the state lines to out. Each run
// starts from the reset, so a second run in one process prints what a
// fresh process would. Returns the exit code: 0, or 1 when --check
// finds an invariant broken (the frame's line is printed, then the reason
// on standard error). Everything is allocated before start-up; the loop
// allocates nothing.
//
// afterFrame, for the tests only (the program passes none): called after
// start-up with frame 0 and after every tick with its frame, before the
// frame's invariants are checked, so that a test can break one.
typedef void (*AfterFrameHook)(uint64_t frame);
int RunSimulation(const SimOptions& options, const KeyScript& script, FILE* out,
                  AfterFrameHook afterFrame = nullptr);
