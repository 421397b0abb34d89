// The stroke font's text drawn into a picture, from the font's own tables.
#include "shell/picture/stroke_text.h"

#include <string.h>

#include "core/trig.h"
#include "game/font.h"

int32_t StrokeTextWidth(const char* text, int32_t size)
{
    int32_t n = (int32_t)strlen(text);
    if (n == 0 || size <= 0)
        return 0;
    return (n - 1) * (size + size / 2) + size;
}

static void Plot(const Picture32& p, const ClipRect& c, int32_t x, int32_t y, int32_t weight,
                 uint32_t pixel)
{
    int32_t left = x - weight / 2, top = y - weight / 2;
    for (int32_t py = top; py < top + weight; py++) {
        if (py < c.top || py >= c.bottom || py < 0 || py >= p.height)
            continue;
        uint32_t* row = (uint32_t*)(p.pixels + (size_t)py * (size_t)p.pitch);
        for (int32_t px = left; px < left + weight; px++)
            if (px >= c.left && px < c.right && px >= 0 && px < p.width)
                row[px] = pixel;
    }
}

// Both ends drawn: a stroke's corners close.
static void Line(const Picture32& p, const ClipRect& c, int32_t x0, int32_t y0, int32_t x1,
                 int32_t y1, int32_t weight, uint32_t pixel)
{
    int32_t dx = x1 > x0 ? x1 - x0 : x0 - x1, sx = x0 < x1 ? 1 : -1;
    int32_t dy = y1 > y0 ? y0 - y1 : y1 - y0, sy = y0 < y1 ? 1 : -1;
    int32_t error = dx + dy;
    for (;;) {
        Plot(p, c, x0, y0, weight, pixel);
        if (x0 == x1 && y0 == y1)
            return;
        int32_t e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

// A font point in pixels from the letter's centre: the font's polar pair
// through the game's own tables, then scaled so that its grid's 512 units
// across are size pixels; y grows downward on the screen.
static void PointAt(char letter, int32_t size, int32_t* x, int32_t* y)
{
    const ShapePoint& p = fontPoints[letter - 'a'];
    int32_t a = p.angle & 255;
    int32_t fx = TrigScale(p.radius, cosTable[a]);
    int32_t fy = TrigScale(p.radius, sinTable[a]);
    // Rounded to the nearest pixel, halves away from the centre.
    int64_t sx = (int64_t)fx * size, sy = (int64_t)fy * size;
    *x = (int32_t)((sx + (sx < 0 ? -256 : 256)) / 512);
    *y = -(int32_t)((sy + (sy < 0 ? -256 : 256)) / 512);
}

void DrawStrokeText(const Picture32& picture, const ClipRect& clip, const char* text,
                    int32_t centreX, int32_t centreY, int32_t size, int32_t weight, uint32_t pixel)
{
    if (size <= 0 || !picture.pixels)
        return;
    // The tables are the game's; a picture may come before the first game.
    if (cosTable[0] == 0)
        InitTrigTables();
    if (weight < 1)
        weight = 1;
    int32_t step = size + size / 2;
    int32_t x = centreX - StrokeTextWidth(text, size) / 2 + size / 2;
    for (const char* t = text; *t; t++, x += step) {
        const char* stroke = FindStroke(*t);
        if (!stroke)
            continue;
        int32_t px, py;
        PointAt(stroke[0], size, &px, &py);
        if (!stroke[1])
            Plot(picture, clip, x + px, centreY + py, weight, pixel);
        for (const char* s = stroke + 1; *s; s++) {
            int32_t nx, ny;
            PointAt(*s, size, &nx, &ny);
            Line(picture, clip, x + px, centreY + py, x + nx, centreY + ny, weight, pixel);
            px = nx;
            py = ny;
        }
    }
}
