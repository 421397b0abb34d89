// The status strip above the field: the status line's 16x16 cells from the
// committed pictures, with the same sequence and cache rule as the caption
// band of the Windows program, in an RGBA strip of unscaled pixels.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "render/status_cells.h"

const int STRIP_MARGIN = 2;  // unscaled pixels around the row of cells
const int STRIP_HEIGHT = STATUS_CELL_SIZE + 2 * STRIP_MARGIN;
const int STRIP_MAX_WIDTH = 4096;

struct Rgba {
    uint8_t red, green, blue, alpha;
};

// The cells as decoded from their pictures: slot = code - CELL_BLANK.
extern Rgba cellPixels[CELL_CODE_COUNT][STATUS_CELL_SIZE][STATUS_CELL_SIZE];

struct StatusStrip {
    int32_t width;  // unscaled pixels shown; cells past it are cut off
    Rgba pixels[STRIP_HEIGHT][STRIP_MAX_WIDTH];
};

extern StatusStrip statusStrip;

// Decodes the embedded pictures; false when one of them is not a 16x16
// picture this reader knows (uncompressed, 4, 8 or 24 bits per pixel).
bool LoadCellPictures();

// One picture: an uncompressed BMP of 16x16 pixels, bounded by size.
bool DecodeCellBmp(const unsigned char* bytes, size_t size,
                   Rgba out[STATUS_CELL_SIZE][STATUS_CELL_SIZE]);

// The strip's background and the next refresh drawing every cell, as a
// frame paint does. width in unscaled pixels.
void PaintStripFrame(int32_t width);

// The strip on a view too narrow for the row of cells: the usual line of
// STRIP_LINE_CELLS cells wraps into rows (the last row takes what is left,
// while it fits), each row STRIP_MARGIN below the one above. Two rows, level,
// size and score above lives, shields and bombs, where the view has 260
// pixels; on a narrower one four, one for level and size, one for the
// score, one for lives and shields and one for smartbombs, which every view
// of 164 pixels and more shows whole. A narrower one cuts them, as the
// caption band's end does, and keeps a field to play in.
const int STRIP_LINE_CELLS = 32;
const int STRIP_MOST_ROWS = 4;
const int STRIP_ROW_WIDTH = 2 * STRIP_MARGIN + STRIP_LINE_CELLS * STATUS_CELL_SIZE;

struct StripLayout {
    int32_t rows;         // 1, 2 or STRIP_MOST_ROWS
    int32_t cellsPerRow;  // of the widest row but the last
};

// The layout for a view width in unscaled pixels: one row when the line
// fits, else two of half the line each, else four.
StripLayout StripLayoutFor(int32_t width);
int32_t StripLayoutHeight(const StripLayout& layout);  // unscaled pixels

// The place on the line where a row of layout begins, in cells; the line's
// length (STRIP_LINE_CELLS) for the row after the last.
int32_t StripRowStart(const StripLayout& layout, int32_t row);

// The strip's whole factor on a whole screen of width x height pixels: the
// cells as large against it as on the original's 640 x 480 screen, and never
// below the screen's density (its own whole factor).
int32_t FullscreenStripScale(int32_t width, int32_t height, int32_t density);

// The width PaintStripFrame needs for a view width: the view's for one
// row, the whole line's when it wraps.
int32_t StripPaintWidth(int32_t width);

// The pixel the strip shows at unscaled (x, y) of the view in layout.
Rgba StripPixelAt(const StripLayout& layout, int32_t x, int32_t y);

// At every frame tick, before the frame: copies the cells that changed.
// Returns how many cells were copied.
int RefreshStatusStrip();
