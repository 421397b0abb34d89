// The one game loop: a game started from its options, and one frame run
// from its input. Every way the game runs goes through here (the native
// program, the page and the headless runner kravolt-sim), so that a game
// played in any of them replays bit for bit in the others. What the
// Windows program's window procedure does on creation and at every
// frame-timer tick, with the message timers counted in frames.
// Portable: no window system, no files, no clock.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "game/reset.h"
#include "shell/formats/frame_controls.h"
#include "shell/formats/key_script.h"

struct GameStart {
    uint32_t seed;           // rngState, in place of the tick count
    int32_t width, height;   // the field's client area in pixels
    GameSettings settings;
    int32_t highScore;       // as read; the first round lifts one below 0 to 0
};

// Everything a frame takes in.
struct FrameInput {
    const ScriptItem* commands;  // delivered before the tick, in this order
    size_t commandCount;
    FrameControls controls;      // held during the tick
};

// What a frontend with a picture adds to the window's part of the game;
// a hook left null does nothing (the runner sets none).
struct LoopHooks {
    void (*refreshStatus)();                       // the status strip, before each frame
    void (*clientResized)(int32_t width, int32_t height);  // a Size command took effect
    void (*sizeKeyCleared)();  // "+", "-", "n": the client area painted true black
};

// Start-up in the program's order: the reset (generator, tables, settings,
// pool), the high score, then the window's creation (the extents and the
// first round). The message timers and the drawing tally start afresh.
void StartGame(const GameStart& start, const LoopHooks& hooks);

// Tick k = FramesRun() + 1: the frame's commands through the window's
// decisions, the message timers due, the extra-life rule and the status
// refresh, then the frame with the controls given; the drawing is tallied
// for the next state line. Allocates nothing.
void RunFrame(const FrameInput& input);

// The input of tick frame from a script: its commands and controls.
FrameInput ScriptFrameInput(ScriptPlayer* player, uint64_t frame);

uint64_t FramesRun();

// The field's client area as the game knows it (the last Size command's).
void FieldClientSize(int32_t* width, int32_t* height);

// The state line after the last frame run (frame 0: start-up), its draws
// counting what was drawn since the line taken before it, or since the
// start. line holds STATE_LINE_SIZE bytes; returns the length.
size_t TakeStateLine(char* line);
