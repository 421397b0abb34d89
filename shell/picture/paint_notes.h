// What the picture shows beside the game at paint time, drawn in the stroke
// font into the screen's pixels: the pause notice over the hidden field, a
// watched replay's notes over its field and the high score in the strip.
// None reaches the simulation.
#pragma once

#include <stdint.h>

#include "shell/picture/stroke_text.h"

// "PAUSED" in the middle of the field, and under it how to go on when the
// player paused (a lost focus goes on by itself when it comes back).
void DrawPauseNotice(const Picture32& screen, const ClipRect& field, bool byPlayer,
                     uint32_t pixel);

// Along the top of a watched replay's field: "WATCHING", the frame shown of
// the replay's frames and the speed when it is not the game's, and under it
// the keys that change the speed and stop watching.
void DrawWatchingNote(const Picture32& screen, const ClipRect& field, uint64_t frame,
                      uint64_t frames, int32_t speed, uint32_t pixel);

// "REPLAY ENDED" in the middle of the field the replay's last frame left,
// and under it how to play.
void DrawReplayEndedNotice(const Picture32& screen, const ClipRect& field, uint32_t pixel);

// The About box's high-score line, right-aligned in the strip (top rows of
// height pixels at scale), when it fits between the status cells, which end
// at cellsEnd, and the strip's right end; nothing for a high score of 0.
void DrawHighScoreNote(const Picture32& screen, int32_t stripHeight, int32_t scale,
                       int32_t cellsEnd, int32_t highScore, uint32_t pixel);
