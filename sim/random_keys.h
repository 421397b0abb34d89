// Key scripts made up from a seed, for soak tests and random replays.
#pragma once

#include <stdint.h>

#include "shell/formats/key_script.h"

// Appends a script for frames 1..frames. The runner's own generator: the
// game's rngState is neither read nor advanced.
void GenerateRandomKeys(uint32_t seed, uint32_t frames, KeyScript* script);
