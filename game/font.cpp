// The stroke font's grid points and character strokes.
#include "game/font.h"

// Holds the stroke font as two constant tables and looks characters up in them. A character leads
// through glyphStrokes to a string of letters, and each letter stands for the fontPoints entry at
// its distance from 'a' ('d' is entry 3), so the order of that table must not change.
const ShapePoint fontPoints[FONT_POINT_COUNT] = {
    {83, 572},   // a (-256, 512)
    {64, 512},   // b (0, 512)
    {45, 572},   // c (256, 512)
    {96, 362},   // d (-256, 256)
    {32, 362},   // e (256, 256)
    {128, 256},  // f (-256, 0)
    {0, 0},      // g (0, 0)
    {0, 256},    // h (256, 0)
    {160, 362},  // i (-256, -256)
    {224, 362},  // j (256, -256)
    {173, 572},  // k (-256, -512)
    {192, 512},  // l (0, -512)
    {211, 572},  // m (256, -512)
};

const GlyphStroke glyphStrokes[GLYPH_COUNT] = {
    {'0', "cakmck"}, {'1', "dbl"},     {'2', "abekm"},    {'3', "abegjlk"},
    {'4', "mcfh"},   {'5', "cbfgjlk"}, {'6', "bdiljgi"},  {'7', "acgl"},
    {'8', "bdjlieb"}, {'9', "ljebdge"}, {'.', "l"},       {'-', "fh"},
    {'A', "kdbemhf"}, {'B', "kabegjlk"}, {'C', "cbflm"},  {'D', "kabejlk"},
    {'E', "cafgfkm"}, {'F', "cafgfk"},  {'G', "bdiljhg"}, {'H', "kafhcm"},
    {'I', "bl"},      {'J', "cjli"},    {'K', "akcgm"},   {'L', "akm"},
    {'M', "kagcm"},   {'N', "kamc"},    {'O', "bdiljeb"}, {'P', "kabegf"},
    {'Q', "mlidbejl"}, {'R', "kabegfgm"}, {'S', "ebdjli"}, {'T', "lbac"},
    {'U', "ailjc"},   {'V', "alc"},     {'W', "akgmc"},   {'X', "amgkc"},
    {'Y', "aglgc"},   {'Z', "ackm"},
};

// Folds only a to z, then scans the table in order: 'l' becomes 'L' and yields "akm". The result
// is a string literal, never to be freed.
const char* FindStroke(char c)
{
    if (c >= 'a' && c <= 'z')
        c = (char)(c - 'a' + 'A');
    for (const GlyphStroke& g : glyphStrokes)
        if (g.character == c)
            return g.points;
    return nullptr;
}
