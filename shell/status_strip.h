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

// At every frame tick, before the frame: copies the cells that changed.
// Returns how many cells were copied.
int RefreshStatusStrip();
