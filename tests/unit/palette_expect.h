// The sixteen palette colours as the game's design gives them, written out
// here so that no test takes its expectation from the table under test.
#pragma once
#include <stdint.h>

struct ExpectedColor {
    const char* name;  // also the registry value's name
    uint8_t red, green, blue;
};

const ExpectedColor kExpectedColors[16] = {
    {"Black", 0, 0, 0},         {"DkGrey", 128, 128, 128}, {"Grey", 192, 192, 192},
    {"White", 255, 255, 255},   {"DkRed", 128, 0, 0},      {"Red", 255, 0, 0},
    {"DkGreen", 0, 128, 0},     {"Green", 0, 255, 0},      {"DkBlue", 0, 0, 128},
    {"Blue", 0, 0, 255},        {"DkYellow", 128, 128, 0}, {"Yellow", 255, 255, 0},
    {"DkCyan", 0, 128, 128},    {"Cyan", 0, 255, 255},     {"DkMagenta", 128, 0, 128},
    {"Magenta", 255, 0, 255},
};
