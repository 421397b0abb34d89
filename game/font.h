// The stroke font: 13 grid points and each character's stroke through them.
#pragma once

#include "core/entity.h"

const int FONT_POINT_COUNT = 13;
const int GLYPH_COUNT = 38;  // digits, '.', '-' and the upper-case letters

// Points 'a' to 'm' as polar pairs in font units: a grid three points wide
// (x = -256, 0, 256) and five high (y = 512 down to -512).
extern const ShapePoint fontPoints[FONT_POINT_COUNT];

// One continuous stroke per character, as a string of point letters.
struct GlyphStroke {
    char character;
    const char* points;
};
extern const GlyphStroke glyphStrokes[GLYPH_COUNT];

// The stroke of any byte, lower case taking the upper-case one; nullptr
// when the character has no glyph (the space among them).
const char* FindStroke(char c);
