// The sixteen playfield colours: the logical palette, one pen each, and the
// status-line cell bitmaps, all made once at start-up. Windows only.
#pragma once

#include <windows.h>

#include "render/colors.h"
#include "render/status_cells.h"

const int PALETTE_SIZE = COLOR_COUNT;

extern HPALETTE gamePalette;
extern HPEN colorPens[PALETTE_SIZE];
extern HBITMAP cellBitmaps[CELL_CODE_COUNT];  // slot = cell code - CELL_BLANK
extern bool monochrome;                        // every entry is black or white

// Decides monochrome (the display, then the Mono setting), takes the
// sixteen colours from the settings and makes the palette; null when it
// cannot be made.
HPALETTE BuildPalette(const PaletteSettings* settings);

// Pen i draws in palette entry i. False at the first pen that cannot be made.
bool CreatePens();

// Bitmaps 50 to 69 from the module resources, in id order. False at the
// first that is missing.
bool LoadCellBitmaps(HINSTANCE resources);

// Both safe on partly built state: they skip every handle that is not set.
void DeletePaletteAndPens();
void DeleteCellBitmaps();
