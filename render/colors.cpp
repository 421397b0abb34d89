// Colour names, defaults and the monochrome rule.
#include "render/colors.h"

// Holds the playfield colours' names and defaults, matched by index, and reduces a colour to black
// or white when the display shows too few.
const char* const colorNames[COLOR_COUNT] = {
    "Black", "DkGrey",   "Grey",   "White",  "DkRed",  "Red",       "DkGreen", "Green",
    "DkBlue", "Blue",    "DkYellow", "Yellow", "DkCyan", "Cyan", "DkMagenta", "Magenta",
};

const Rgb defaultColors[COLOR_COUNT] = {
    {0, 0, 0},     {128, 128, 128}, {192, 192, 192}, {255, 255, 255},
    {128, 0, 0},   {255, 0, 0},     {0, 128, 0},     {0, 255, 0},
    {0, 0, 128},   {0, 0, 255},     {128, 128, 0},   {255, 255, 0},
    {0, 128, 128}, {0, 255, 255},   {128, 0, 128},   {255, 0, 255},
};

// Monochrome keeps black black and turns every other colour white.
static Rgb MonochromeOf(Rgb c)
{
    // Only exact black stays black: {0, 0, 1} already turns white.
    if (c.red == 0 && c.green == 0 && c.blue == 0)
        return c;
    return Rgb{255, 255, 255};
}

bool DisplayIsMonochrome(int numColors)
{
    // -1 is also below 8, so it needs its own test; 2 gives true, 8 false.
    return numColors != -1 && numColors < 8;
}

Rgb PaletteEntryColor(Rgb setting, bool monochrome)
{
    return monochrome ? MonochromeOf(setting) : setting;
}
