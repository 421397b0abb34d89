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
// or a watched replay's client fitted into the view (shell/view_fit.h).
struct FieldFrame {
    int32_t left, top, width, height;
};

extern FieldFrame fieldFrame;

void SetFieldFrame(const FieldFrame& frame);

// The isotropic world-to-client mapping GDI sets up for the field: both
// axes scaled by m / fieldSize, where m = min(width / 2, height / 2) (at
// least 1), origin at (width / 2, height / 2), y up; points rounded to
// the nearest pixel, halves upward.
struct FieldMapping {
    int32_t originX, originY;
    int64_t scale;    // m
    int64_t extent;   // fieldSize
};

FieldMapping MappingFor(int32_t width, int32_t height, int32_t fieldSize);
void MapPoint(const FieldMapping& m, int32_t x, int32_t y, int32_t* px, int32_t* py);

// Whether the drawing is also counted and hashed for the state lines (off
// unless a frontend asks for them: the hash costs more than the lines).
void SetDrawTallying(bool on);

// One pixel in client pixels; dropped outside the buffer.
void SetClientPixel(int32_t x, int32_t y, uint8_t index);

// A 1-pixel line from (x0, y0) towards (x1, y1) in client pixels, the end
// point left out as GDI's LineTo does; clipped to the buffer.
void DrawClientLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t index);
