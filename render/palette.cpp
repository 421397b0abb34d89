// The logical palette and the sixteen pens.
#include "render/palette.h"

HPALETTE gamePalette;
HPEN colorPens[PALETTE_SIZE];

static const BYTE defaultColors[PALETTE_SIZE][3] = {
    {0, 0, 0},     {128, 128, 128}, {192, 192, 192}, {255, 255, 255},
    {128, 0, 0},   {255, 0, 0},     {0, 128, 0},     {0, 255, 0},
    {0, 0, 128},   {0, 0, 255},     {128, 128, 0},   {255, 255, 0},
    {0, 128, 128}, {0, 255, 255},   {128, 0, 128},   {255, 0, 255},
};

HPALETTE BuildPalette()
{
    struct {
        WORD version;
        WORD count;
        PALETTEENTRY entries[PALETTE_SIZE];
    } log;
    log.version = 0x300;
    log.count = PALETTE_SIZE;
    for (int i = 0; i < PALETTE_SIZE; i++) {
        log.entries[i].peRed = defaultColors[i][0];
        log.entries[i].peGreen = defaultColors[i][1];
        log.entries[i].peBlue = defaultColors[i][2];
        log.entries[i].peFlags = 0;
    }
    return CreatePalette((LOGPALETTE*)&log);
}

bool CreatePens()
{
    for (int i = 0; i < PALETTE_SIZE; i++) {
        colorPens[i] = CreatePen(PS_SOLID, 1, PALETTEINDEX(i));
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
        colorPens[i] = nullptr;
    }
    if (gamePalette)
        DeleteObject(gamePalette);
    gamePalette = nullptr;
}
