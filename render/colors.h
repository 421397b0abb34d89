// The sixteen playfield colours: their names (also their settings names)
// and default values. Portable.
#pragma once

#include <stdint.h>

const int COLOR_COUNT = 16;

struct Rgb {
    uint8_t red, green, blue;
};

extern const char* const colorNames[COLOR_COUNT];
extern const Rgb defaultColors[COLOR_COUNT];

// Monochrome keeps black black and turns every other colour white.
Rgb MonochromeOf(Rgb c);
