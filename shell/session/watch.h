// A replay watched at game speed: its script played into the loop, its
// end, and the frames skipped through at once before a game late in it
// (the public side is in shell/session/session.h).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "shell/formats/replay.h"
#include "shell/loop/loop.h"

// The replay's script from text into play, at the game's speed; false
// (with a one-line reason, nothing changed) when the text is not a replay.
// playersHighScore is what the strip and the page's bar go on showing.
bool BeginWatching(const char* text, size_t length, int32_t playersHighScore,
                   ReplayOptions* heading, char* error, size_t errorSize);

// The player's own game from now on.
void StopWatching();

bool Watching();

// True once the watched replay ran all its frames.
bool WatchDone();
uint32_t WatchedFrames();  // the replay's own count

// 1, 2 or 4 times the game's speed, set by the keys 1, 2 and 4 (the digit
// row's or the keypad's) while a replay plays: true when key was one.
bool WatchSpeedKey(int virtualKey);
int32_t WatchSpeed();

// The frame clock's period at the watch's speed, from the game's own.
int64_t WatchedPeriod(int64_t period);

// True while the frames up to the skip's end run at once.
bool Skipping();

// The input of tick k from the replay's script.
FrameInput WatchedInput(uint32_t k);

// After each watched frame: whether the replay has run out.
void AfterWatchedFrame();

// A Size command of a watched game: the window's erase, then its new shape.
void WatchedClientResized(int32_t width, int32_t height);
