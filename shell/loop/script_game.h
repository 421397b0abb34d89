// A game played from a key script alone, with no picture and no clock: the
// headless runner's run and the board's re-play of a submitted game.
// Portable: no window system, no files.
#pragma once

#include "shell/formats/key_script.h"
#include "shell/formats/replay.h"

// Starts the script's playback in player and the game from the options as
// a replay's heading holds them (a high score below 0 counts as 0), with no
// hooks. The drawing tally starts as a fresh process has it, so that a
// second game in one process starts as the first did. Then tick k runs
// from ScriptFrameInput(player, k).
void StartScriptedGame(const ReplayOptions& options, const KeyScript& script,
                       ScriptPlayer* player);
