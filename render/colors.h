// The sixteen playfield colours: their names (also their settings names),
// default values and the monochrome rule. Portable.
#pragma once

#include <stdint.h>

const int COLOR_COUNT = 16;

struct Rgb {
    uint8_t red, green, blue;
};

// The Palette settings as the shell read them.
struct PaletteSettings {
    bool mono;                // Mono starts with "1"
    Rgb colors[COLOR_COUNT];  // the stored colours, the defaults where absent
};

extern const char* const colorNames[COLOR_COUNT];
extern const Rgb defaultColors[COLOR_COUNT];

// numColors is the display's NUMCOLORS answer: -1 means more than 8 bits
// per pixel; anything else below 8 cannot show the sixteen colours apart.
bool DisplayIsMonochrome(int numColors);

// Palette entry i from its setting (or default) and the monochrome flag:
// monochrome keeps black black and turns every other colour white.
Rgb PaletteEntryColor(Rgb setting, bool monochrome);
