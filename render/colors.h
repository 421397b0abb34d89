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

inline constexpr const char* colorNames[COLOR_COUNT] = {
    "Black", "DkGrey",   "Grey",   "White",  "DkRed",  "Red",       "DkGreen", "Green",
    "DkBlue", "Blue",    "DkYellow", "Yellow", "DkCyan", "Cyan", "DkMagenta", "Magenta",
};
inline constexpr Rgb defaultColors[COLOR_COUNT] = {
    {0, 0, 0},     {128, 128, 128}, {192, 192, 192}, {255, 255, 255},
    {128, 0, 0},   {255, 0, 0},     {0, 128, 0},     {0, 255, 0},
    {0, 0, 128},   {0, 0, 255},     {128, 128, 0},   {255, 255, 0},
    {0, 128, 128}, {0, 255, 255},   {128, 0, 128},   {255, 0, 255},
};

// numColors is the display's NUMCOLORS answer: -1 means more than 8 bits
// per pixel; anything else below 8 cannot show the sixteen colours apart.
bool DisplayIsMonochrome(int numColors);

// Palette entry i from its setting (or default) and the monochrome flag:
// monochrome keeps black black and turns every other colour white.
Rgb PaletteEntryColor(Rgb setting, bool monochrome);
