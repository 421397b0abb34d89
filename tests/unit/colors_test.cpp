// The monochrome decision and the palette entries it makes.
#include <gtest/gtest.h>

#include <ostream>

#include "render/colors.h"
#include "tests/unit/case_name.h"
#include "tests/unit/palette_expect.h"

namespace {

// Compares the three channels one by one. A failed check reports only true or false, so several
// loops stream a colour name to show which entry broke.
bool Same(Rgb a, Rgb b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

Rgb Expected(int i)
{
    // Reads the table with no range check, so i must stay below COLOR_COUNT, as it does in the
    // loops here.
    return Rgb{kExpectedColors[i].red, kExpectedColors[i].green, kExpectedColors[i].blue};
}

struct DisplayCase {
    int numColors;
    bool monochrome;
};

[[maybe_unused]] void PrintTo(const DisplayCase& k, std::ostream* os)
{
    *os << "colours" << k.numColors;
}

class DisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTest, FewColoursMeanMonochrome)
{
    EXPECT_EQ(DisplayIsMonochrome(GetParam().numColors), GetParam().monochrome)
        << GetParam().numColors;
}

// The cases pin the edge between 7 and 8. Zero counts as monochrome but -1 does not, so a plain
// "less than 8" test would fail the last case.
INSTANTIATE_TEST_SUITE_P(Counts, DisplayTest,
                         ::testing::Values(DisplayCase{2, true}, DisplayCase{4, true},
                                           DisplayCase{7, true}, DisplayCase{0, true},
                                           DisplayCase{8, false}, DisplayCase{16, false},
                                           DisplayCase{20, false}, DisplayCase{256, false},
                                           DisplayCase{-1, false}), CaseName());

TEST(PaletteEntry, MonochromeTurnsEveryColourButBlackWhite)
{
    for (int i = 0; i < COLOR_COUNT; i++) {
        Rgb c = PaletteEntryColor(Expected(i), true);
        if (i == 0)
            EXPECT_TRUE(Same(c, Rgb{0, 0, 0}));
        else
            EXPECT_TRUE(Same(c, Rgb{255, 255, 255})) << colorNames[i];
    }
    // A single step above black in one channel is already enough for white, so a brightness
    // threshold would fail these two lines.
    EXPECT_TRUE(Same(PaletteEntryColor(Rgb{0, 0, 1}, true), Rgb{255, 255, 255}));
    EXPECT_TRUE(Same(PaletteEntryColor(Rgb{1, 0, 0}, true), Rgb{255, 255, 255}));
}

TEST(PaletteEntry, AWhiteSetToBlackStaysBlackInMonochrome)
{
    // The result follows the colour passed in, since the call carries no index: black stays black
    // whichever entry it was set for.
    EXPECT_TRUE(Same(PaletteEntryColor(Rgb{0, 0, 0}, true), Rgb{0, 0, 0}));
}

TEST(PaletteEntry, InColourTheSettingIsKept)
{
    // In monochrome this dark value would become white; with the flag false it must come back
    // unchanged.
    Rgb darkBlue{0, 0, 64};
    EXPECT_TRUE(Same(PaletteEntryColor(darkBlue, false), darkBlue));
    for (int i = 0; i < COLOR_COUNT; i++)
        EXPECT_TRUE(Same(PaletteEntryColor(Expected(i), false), Expected(i)));
}

TEST(Colors, NamesAreTheSettingsNamesInIndexOrder)
{
    for (int i = 0; i < COLOR_COUNT; i++) {
        EXPECT_STREQ(colorNames[i], kExpectedColors[i].name);
        EXPECT_TRUE(Same(defaultColors[i], Expected(i))) << kExpectedColors[i].name;
    }
}

}  // namespace
