// Text in the game's stroke font drawn straight into a 32-bit picture at
// paint time, outside the simulation: no glyph entity, no drawing tally,
// nothing a replay sees. The pause notice and the high score use it.
#pragma once

#include <stdint.h>

// A picture of 32-bit pixels, rows of pitch bytes; the pixel value is
// written as given (whatever byte order the picture has).
struct Picture32 {
    uint8_t* pixels;
    int32_t width, height;
    int32_t pitch;
};

// Laid out as the game lays out its rows of glyphs: a letter is size
// pixels wide and twice as high, a cell is one and a half letters wide, and
// a character without a glyph (the space) still takes its cell.
int32_t StrokeTextWidth(const char* text, int32_t size);

// The row centred at (centreX, centreY) in pixels, strokes weight pixels
// thick; whatever falls outside clip (left, top, right, bottom; right and
// bottom just outside) or the picture is left out.
struct ClipRect {
    int32_t left, top, right, bottom;
};
void DrawStrokeText(const Picture32& picture, const ClipRect& clip, const char* text,
                    int32_t centreX, int32_t centreY, int32_t size, int32_t weight,
                    uint32_t pixel);
