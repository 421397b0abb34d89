// The sixteen playfield colours: the logical palette and one pen each.
// Windows only.
#pragma once

#include <windows.h>

const int PALETTE_SIZE = 16;

extern HPALETTE gamePalette;
extern HPEN colorPens[PALETTE_SIZE];

HPALETTE BuildPalette();
bool CreatePens();
void DeletePaletteAndPens();
