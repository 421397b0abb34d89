// Colour names, defaults and the monochrome rule.
#include "render/colors.h"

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
