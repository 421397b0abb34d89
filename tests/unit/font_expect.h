// The stroke font as the game's design gives it, written out here so that
// the glyph tests never take their expectations from the font under test.
#pragma once
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <ostream>

#include "core/entity.h"

struct ExpectedFontPoint {
    int32_t angle;
    int32_t radius;
};

// The thirteen grid points a..m as polar pairs in font units.
inline const ExpectedFontPoint& ExpectedPoint(char letter)
{
    static const ExpectedFontPoint points[13] = {
        {83, 572},  {64, 512},  {45, 572},  {96, 362},  {32, 362},  {128, 256}, {0, 0},
        {0, 256},   {160, 362}, {224, 362}, {173, 572}, {192, 512}, {211, 572},
    };
    return points[letter - 'a'];
}

struct ExpectedStroke {
    char character;
    const char* points;
};

inline void PrintTo(const ExpectedStroke& k, std::ostream* os)
{
    *os << "'" << k.character << "' " << k.points;
}

// Every character with a glyph and its stroke.
const ExpectedStroke kExpectedStrokes[] = {
    {'0', "cakmck"},  {'1', "dbl"},      {'2', "abekm"},    {'3', "abegjlk"},
    {'4', "mcfh"},    {'5', "cbfgjlk"},  {'6', "bdiljgi"},  {'7', "acgl"},
    {'8', "bdjlieb"}, {'9', "ljebdge"},  {'.', "l"},        {'-', "fh"},
    {'A', "kdbemhf"}, {'B', "kabegjlk"}, {'C', "cbflm"},    {'D', "kabejlk"},
    {'E', "cafgfkm"}, {'F', "cafgfk"},   {'G', "bdiljhg"},  {'H', "kafhcm"},
    {'I', "bl"},      {'J', "cjli"},     {'K', "akcgm"},    {'L', "akm"},
    {'M', "kagcm"},   {'N', "kamc"},     {'O', "bdiljeb"},  {'P', "kabegf"},
    {'Q', "mlidbejl"}, {'R', "kabegfgm"}, {'S', "ebdjli"},  {'T', "lbac"},
    {'U', "ailjc"},   {'V', "alc"},      {'W', "akgmc"},    {'X', "amgkc"},
    {'Y', "aglgc"},   {'Z', "ackm"},
};

// The expected stroke of c, upper case for a lower-case letter; nullptr
// for a character without a glyph.
inline const char* ExpectedStrokeOf(char c)
{
    if (c >= 'a' && c <= 'z')
        c = (char)(c - 'a' + 'A');
    for (const ExpectedStroke& s : kExpectedStrokes)
        if (s.character == c)
            return s.points;
    return nullptr;
}

// radius × half / 256, rounded to nearest (halves away from zero); every
// radius and half in the tests is positive.
inline int32_t ExpectedScaledRadius(int32_t radius, int32_t half)
{
    return (int32_t)(((int64_t)radius * half * 2 + 256) / 512);
}

// The glyph's outline is c's stroke, its radii scaled for a letter half
// `half` wide.
inline void ExpectGlyphOf(const Entity* g, char c, int32_t half)
{
    const char* stroke = ExpectedStrokeOf(c);
    ASSERT_NE(stroke, nullptr) << "no glyph expected for " << c;
    int n = (int)strlen(stroke);
    ASSERT_EQ(g->pointCount, n) << "the stroke of " << c;
    for (int j = 0; j < n; j++) {
        const ExpectedFontPoint& p = ExpectedPoint(stroke[j]);
        EXPECT_EQ(g->shape[j].angle, p.angle) << c << ", point " << j << " (" << stroke[j] << ")";
        EXPECT_EQ(g->shape[j].radius, ExpectedScaledRadius(p.radius, half))
            << c << ", point " << j << " (" << stroke[j] << ")";
    }
}

// A row of text as the first glyphs of glyphList: one glyph per character
// that has one, the first character's at the head, cell i centred at
// firstX + i × step (a space keeps its cell but makes no glyph).
struct ExpectedRow {
    const char* text;
    int32_t firstX, step, y, vx, vy;
    uint8_t color;
    int32_t half;
};

inline void ExpectRowAtHead(const EntityList& glyphs, const ExpectedRow& row)
{
    const Entity* g = glyphs.head;
    for (int i = 0; row.text[i]; i++) {
        if (!ExpectedStrokeOf(row.text[i]))
            continue;
        SCOPED_TRACE(testing::Message() << "\"" << row.text << "\" character " << i);
        ASSERT_NE(g, nullptr) << "too few glyphs";
        EXPECT_EQ(g->x, row.firstX + i * row.step);
        EXPECT_EQ(g->y, row.y);
        EXPECT_EQ(g->vx, row.vx);
        EXPECT_EQ(g->vy, row.vy);
        EXPECT_EQ(g->color, row.color);
        EXPECT_EQ(g->counter, 40);
        ExpectGlyphOf(g, row.text[i], row.half);
        g = g->next;
    }
}
