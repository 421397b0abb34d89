// The logical palette, the sixteen pens and the status-cell bitmaps.
#include "win32/palette.h"


// Makes the shared drawing handles at start-up and releases them at exit. BuildPalette settles
// monochrome before it converts the colours; pens and bitmaps follow, and a failure leaves the
// earlier handles in place for the two delete functions. These globals start out null, which is
// how a slot never filled is told apart.
HPALETTE gamePalette;
HPEN colorPens[PALETTE_SIZE];
HBITMAP cellBitmaps[CELL_CODE_COUNT];
bool monochrome;

// The answer of an information context for the display; -1 (no limit)
// when none can be made.
static int DisplayColorCount()
{
    HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    if (!ic)
        return -1;
    // Also -1 on displays deeper than 8 bits a pixel, the same answer as the fallback above.
    int count = GetDeviceCaps(ic, NUMCOLORS);
    DeleteDC(ic);
    return count;
}

HPALETTE BuildPalette(const PaletteSettings* settings)
{
    monochrome = DisplayIsMonochrome(DisplayColorCount());
    // The setting can only force monochrome, never take it back.
    if (settings->mono)
        monochrome = true;

    // Laid out like LOGPALETTE, which declares room for one entry only; the cast below relies on
    // the matching layout.
    struct {
        WORD version;
        WORD count;
        PALETTEENTRY entries[PALETTE_SIZE];
    } log;
    log.version = 0x300;
    log.count = PALETTE_SIZE;
    for (int i = 0; i < PALETTE_SIZE; i++) {
        Rgb c = PaletteEntryColor(settings->colors[i], monochrome);
        log.entries[i].peRed = c.red;
        log.entries[i].peGreen = c.green;
        log.entries[i].peBlue = c.blue;
        log.entries[i].peFlags = 0;
    }
    return CreatePalette((LOGPALETTE*)&log);
}

bool CreatePens()
{
    for (int i = 0; i < PALETTE_SIZE; i++) {
        // Holds an index, not a colour, so the palette selected into the DC decides what is drawn.
        colorPens[i] = CreatePen(PS_SOLID, 1, PALETTEINDEX(i));
        if (!colorPens[i])
            return false;
    }
    return true;
}

bool LoadCellBitmaps(HINSTANCE resources)
{
    for (int i = 0; i < CELL_CODE_COUNT; i++) {
        cellBitmaps[i] = LoadBitmapA(resources, MAKEINTRESOURCEA(CELL_BLANK + i));
        if (!cellBitmaps[i])
            return false;
    }
    return true;
}

void DeletePaletteAndPens()
{
    for (int i = 0; i < PALETTE_SIZE; i++) {
        if (colorPens[i])
            DeleteObject(colorPens[i]);
        // Cleared so that a second call skips it.
        colorPens[i] = nullptr;
    }
    if (gamePalette)
        DeleteObject(gamePalette);
    gamePalette = nullptr;
}

void DeleteCellBitmaps()
{
    for (int i = 0; i < CELL_CODE_COUNT; i++) {
        if (cellBitmaps[i])
            DeleteObject(cellBitmaps[i]);
        cellBitmaps[i] = nullptr;
    }
}
