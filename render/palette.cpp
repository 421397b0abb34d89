// The logical palette and the sixteen pens.
#include "render/palette.h"

#include "render/colors.h"

// Builds the logical palette from defaultColors and one pen per entry, and releases both.
// BuildPalette only returns its handle; DeletePaletteAndPens frees what gamePalette holds.
HPALETTE gamePalette;
HPEN colorPens[PALETTE_SIZE];

HPALETTE BuildPalette()
{
    // LOGPALETTE declares a single entry; this matches its layout with room for sixteen.
    struct {
        WORD version;
        WORD count;
        PALETTEENTRY entries[PALETTE_SIZE];
    } log;
    log.version = 0x300;
    log.count = PALETTE_SIZE;
    for (int i = 0; i < PALETTE_SIZE; i++) {
        log.entries[i].peRed = defaultColors[i].red;
        log.entries[i].peGreen = defaultColors[i].green;
        log.entries[i].peBlue = defaultColors[i].blue;
        log.entries[i].peFlags = 0;
    }
    return CreatePalette((LOGPALETTE*)&log);
}

bool CreatePens()
{
    for (int i = 0; i < PALETTE_SIZE; i++) {
        colorPens[i] = CreatePen(PS_SOLID, 1, PALETTEINDEX(i));
        // Pens already made stay in colorPens for DeletePaletteAndPens.
        if (!colorPens[i])
            return false;
    }
    return true;
}

void DeletePaletteAndPens()
{
    for (int i = 0; i < PALETTE_SIZE; i++) {
        if (colorPens[i])
            DeleteObject(colorPens[i]);
        // Nulled so that a second call deletes nothing twice.
        colorPens[i] = nullptr;
    }
    if (gamePalette)
        DeleteObject(gamePalette);
    gamePalette = nullptr;
}
