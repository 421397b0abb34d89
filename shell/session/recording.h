// The replay of the player's game, recorded frame by frame from its start
// (the public side is in shell/session/session.h).
#pragma once

#include <stdint.h>

#include "shell/formats/replay.h"
#include "shell/loop/loop.h"

// A new recording: the heading holds exactly what the game started from.
void StartSessionRecording(const ReplayOptions& heading);

// Tick k's input as the player gave it: its commands, then its controls.
void RecordFrameInput(uint32_t k, const FrameInput& input);
