// The view the frontend draws into: its size, the status strip's rows at
// its width, and the field below them (the public side is in
// shell/session/session.h).
#pragma once

#include <stdint.h>

#include "shell/picture/status_strip.h"

struct SessionView {
    int32_t width, height;  // device pixels
    int32_t scale;          // the strip's whole factor
    StripLayout strip;
};

const SessionView& ViewInUse();

// A new size: the strip painted afresh at it, the field buffer resized
// (the window's background erase, then new extents).
void SetView(int32_t width, int32_t height, int32_t scale);

// The strip's frame painted afresh at the view's width.
void RepaintStrip();

// The field's client area from the view: what the strip leaves.
void FieldFromView(int32_t* width, int32_t* height);

// A watched game keeps the field it was played on, drawn into the view's:
// the buffer is the view's size, whatever the replay's heading and its
// Size commands say, and the game's client area is fitted into it.
void FitWatchedField();
