// Every glyph of the stroke font against the font's own table, point by
// point, and the characters that have none.
#include <gtest/gtest.h>

#include <ctype.h>

#include <string>

#include "game/text.h"
#include "tests/unit/font_expect.h"
#include "tests/unit/sim_fixture.h"

namespace {

std::string CharacterName(char c)
{
    if (isdigit((unsigned char)c))
        return std::string("digit_") + c;
    if (isalpha((unsigned char)c))
        return std::string(1, c);
    return c == '.' ? "full_stop" : c == '-' ? "minus" : "other";
}

class GlyphTable : public ::testing::TestWithParam<ExpectedStroke> {
protected:
    void SetUp() override { ResetSimulation(); }
};

// A letter 512 wide has a half of 256, so every radius is the font unit's.
TEST_P(GlyphTable, StrokeRunsThroughTheTablesPoints)
{
    const char text[2] = {GetParam().character, '\0'};
    ShowText(text, 9, 0, 0, 0, 0, 512);
    ASSERT_NE(glyphList.head, nullptr);
    EXPECT_EQ(glyphList.head->next, nullptr) << "one glyph";
    ExpectGlyphOf(glyphList.head, GetParam().character, 256);
    // The same points, written straight from the table for the first one.
    const ExpectedFontPoint& first = ExpectedPoint(GetParam().points[0]);
    EXPECT_EQ(glyphList.head->shape[0].angle, first.angle);
    EXPECT_EQ(glyphList.head->shape[0].radius, first.radius);
}

TEST_P(GlyphTable, LowerCaseUsesTheUpperCaseStroke)
{
    char c = GetParam().character;
    if (!isupper((unsigned char)c))
        return;  // digits and marks have no lower case
    const char text[2] = {(char)tolower((unsigned char)c), '\0'};
    ShowText(text, 9, 0, 0, 0, 0, 512);
    ASSERT_NE(glyphList.head, nullptr);
    ExpectGlyphOf(glyphList.head, c, 256);
}

INSTANTIATE_TEST_SUITE_P(Font, GlyphTable, ::testing::ValuesIn(kExpectedStrokes),
                         [](const ::testing::TestParamInfo<ExpectedStroke>& info) {
                             return CharacterName(info.param.character);
                         });

using FontText = SimTest;

TEST_F(FontText, CharactersOutsideTheFontMakeNoGlyphButKeepTheirCell)
{
    // size 100: half 50, cells 150 apart, centred on 0: -300, -150, 0, 150, 300.
    ShowText("A!% Z", 9, 0, 0, 0, 0, 100);
    ExpectRowAtHead(glyphList, ExpectedRow{"A!% Z", -300, 150, 0, 0, 0, 9, 50});
    ASSERT_NE(glyphList.head, nullptr);
    ASSERT_NE(glyphList.head->next, nullptr);
    EXPECT_EQ(glyphList.head->next->next, nullptr) << "only A and Z";
    for (char c : {' ', '!', '%', '+', '/', ':', '@', '[', '`', '{', '\x7f', '\x80', '\xff'}) {
        ResetSimulation();
        const char text[2] = {c, '\0'};
        ShowText(text, 9, 0, 0, 0, 0, 100);
        EXPECT_EQ(glyphList.head, nullptr) << (int)(unsigned char)c;
    }
}

TEST_F(FontText, LevelSizedLettersRoundTheirRadii)
{
    // The LEVEL size at the normal field, 456: half 228. The point a lies
    // at 572 x 228 / 256 = 509.4, b at 456, d at 322.4, g at 0.
    ShowText("A", 9, 0, 0, 0, 0, 456);
    const Entity* a = glyphList.head;
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->pointCount, 7);  // k d b e m h f
    EXPECT_EQ(a->shape[0].radius, 509);
    EXPECT_EQ(a->shape[1].radius, 322);
    EXPECT_EQ(a->shape[2].radius, 456);
    EXPECT_EQ(a->shape[5].radius, 228);  // h: 256 x 228 / 256
    ResetSimulation();
    // Half 50: a at 111.7 -> 112, d at 70.7 -> 71, h at 50, f 50.
    ShowText("E", 9, 0, 0, 0, 0, 100);
    const Entity* e = glyphList.head;
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->pointCount, 7);  // c a f g f k m
    const int32_t radii[7] = {112, 112, 50, 0, 50, 112, 112};
    const int32_t angles[7] = {45, 83, 128, 0, 128, 173, 211};
    for (int j = 0; j < 7; j++) {
        EXPECT_EQ(e->shape[j].radius, radii[j]) << j;
        EXPECT_EQ(e->shape[j].angle, angles[j]) << j;
    }
}

TEST_F(FontText, FullStopIsOnePixelAtTheBottomCentre)
{
    ShowText("a.b", 9, 0, 0, 0, 0, 100);
    ExpectRowAtHead(glyphList, ExpectedRow{"a.b", -150, 150, 0, 0, 0, 9, 50});
    const Entity* stop = glyphList.head->next;
    ASSERT_NE(stop, nullptr);
    ASSERT_EQ(stop->pointCount, 1);
    EXPECT_EQ(stop->shape[0].angle, 192);
    EXPECT_EQ(stop->shape[0].radius, 100);  // 512 x 50 / 256
}

}  // namespace
