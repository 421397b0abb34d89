// The field's software rasterizer: the drawing half of the platform seam
// (GetFieldDC, SysSelectPen, SysPolyline, SysSetPixel) into an indexed
// 8-bit framebuffer the size of the field's client area.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "core/entity.h"

// One byte per pixel, a palette index; row 0 at the top, rows of width bytes.
struct FieldBuffer {
    uint8_t* pixels;
    int32_t width;
    int32_t height;
    size_t capacity;  // bytes allocated; grows, never shrinks
};

extern FieldBuffer fieldBuffer;

// Called by the shell when the field's client area changes size: the
// buffer becomes width x height, every pixel index 0. Allocates only when
// it must grow. False when the memory cannot be had (the buffer is then
// 0 x 0 and every drawing is dropped).
bool ResizeFieldBuffer(int32_t width, int32_t height);

// Every pixel to index, as the window's background erase does.
void ClearFieldBuffer(uint8_t index);

// The rectangle of the buffer that stands for the game's client area, the
// world mapped into it: the whole buffer, as ResizeFieldBuffer sets it,
// or a watched replay's client fitted into the view (shell/picture/view_fit.h).
struct FieldFrame {
    int32_t left, top, width, height;
};

extern FieldFrame fieldFrame;

void SetFieldFrame(const FieldFrame& frame);

// The display GDI's isotropic mode measures its pixels' aspect on: its
// size in pixels (HORZRES, VERTRES) and in whole millimetres (HORZSIZE,
// VERTSIZE).
struct FieldScreen {
    int32_t widthPixels, heightPixels;
    int32_t widthMm, heightMm;
};

// 1024 x 768 at 96 dots an inch: the screen of the game's time, and what
// Wine reports where it has no X display.
const FieldScreen DEFAULT_FIELD_SCREEN = {1024, 768, 271, 203};

// For a frontend that knows its display; every value must be 1..
// FIELD_SCREEN_MAX, else the screen stays as it was (DEFAULT_FIELD_SCREEN
// at start).
const int32_t FIELD_SCREEN_MAX = 65535;
void SetFieldScreen(const FieldScreen& screen);
const FieldScreen& CurrentFieldScreen();

// A display dimension in millimetres as GDI reports it: pixels * 25.4 /
// dots an inch, rounded to whole millimetres.
int32_t ScreenMillimetres(int32_t pixels, int32_t dotsPerInch);

// One axis of the mapping: device = floor(v * s + origin + 0.5), where GDI
// holds s = viewport extent / window extent as a float and sums in double.
// Here s = multiplier / 2^shift exactly, so that
// device = (v * multiplier + offset) >> shift, with offset the origin and
// the half in the same units.
struct FieldAxis {
    int64_t multiplier;
    int64_t offset;
    int32_t shift;
};

// The mapping GDI's field DC ends up with: the extents as the isotropic
// mode leaves them (the viewport trimmed to the screen's aspect), the
// origin at (width / 2, height / 2), y up.
struct FieldMapping {
    int32_t windowExtX, windowExtY;
    int32_t viewportExtX, viewportExtY;
    int32_t originX, originY;
    FieldAxis x, y;
};

// The field DC's mapping for a client area of width x height on screen, set
// up as GetFieldDC sets up GDI's: MM_ISOTROPIC, window extent (fieldSize,
// fieldSize), viewport extent (width / 2, -(height / 2)), viewport origin
// (width / 2, height / 2). Exact for clients up to 65535 pixels a side and
// |fieldSize| below 2^24.
FieldMapping ScreenMapping(const FieldScreen& screen, int32_t width, int32_t height,
                           int32_t fieldSize);
// The same on the current screen.
FieldMapping MappingFor(int32_t width, int32_t height, int32_t fieldSize);

inline int32_t MapAxis(const FieldAxis& a, int32_t v)
{
    return (int32_t)(((int64_t)v * a.multiplier + a.offset) >> a.shift);
}

inline void MapPoint(const FieldMapping& m, int32_t x, int32_t y, int32_t* px, int32_t* py)
{
    *px = MapAxis(m.x, x);
    *py = MapAxis(m.y, y);
}

// Whether the drawing is also counted and hashed for the state lines (off
// unless a frontend asks for them: the hash costs more than the lines).
void SetDrawTallying(bool on);

// One pixel in client pixels; dropped outside the buffer.
void SetClientPixel(int32_t x, int32_t y, uint8_t index);

// A 1-pixel line from (x0, y0) towards (x1, y1) in client pixels, the end
// point left out and a step half way between two pixels taken to the upper
// or left one, as GDI draws; clipped to the buffer.
void DrawClientLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t index);
