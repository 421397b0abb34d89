// The palette's sixteen default colours, their registry names and the
// monochrome rule, entry by entry.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "app/registry_memory.h"
#include "app/settings.h"
#include "render/colors.h"
#include "tests/unit/palette_expect.h"
#include "tests/unit/sim_fixture.h"

namespace {

// Checks how the sixteen palette entries are loaded from the registry and how monochrome display
// turns them black or white. PaletteEntry runs its tests once for each entry of kExpectedColors,
// against an in-memory registry that starts empty; a test puts its values under this path first
// and then lets LoadPaletteSettings read them. MonochromeRule leaves the registry out and hands
// chosen colours straight to PaletteEntryColor.
const char PALETTE[] = "SOFTWARE\\Games\\Kravolt\\Palette\\";

// The index is the entry's place in kExpectedColors, in the loaded colors and in colorNames, so
// the three must keep the same order.
struct PaletteCase {
    int index;
    ExpectedColor color;
};

void PrintTo(const PaletteCase& k, std::ostream* os)
{
    *os << k.color.name;
}

std::vector<PaletteCase> AllEntries()
{
    std::vector<PaletteCase> v;
    for (int i = 0; i < 16; i++)
        v.push_back(PaletteCase{i, kExpectedColors[i]});
    return v;
}

class PaletteEntry : public ::testing::TestWithParam<PaletteCase> {
protected:
    // The registry is emptied too, so that a value put by one test, such as Mono, cannot change
    // what the next one loads.
    void SetUp() override
    {
        ResetSimulation();
        MemoryRegistryClear();
    }
    // Every registry key opened during the test must be closed again by its end.
    void TearDown() override { EXPECT_EQ(MemoryRegistryOpenKeys(), 0); }
};

TEST_P(PaletteEntry, WithoutASettingTheEntryHasItsDefault)
{
    const PaletteCase& k = GetParam();
    PaletteSettings p;
    LoadPaletteSettings(&p);
    EXPECT_FALSE(p.mono);
    EXPECT_EQ(p.colors[k.index].red, k.color.red);
    EXPECT_EQ(p.colors[k.index].green, k.color.green);
    EXPECT_EQ(p.colors[k.index].blue, k.color.blue);
    Rgb shown = PaletteEntryColor(p.colors[k.index], false);
    EXPECT_EQ(shown.red, k.color.red);
    EXPECT_EQ(shown.green, k.color.green);
    EXPECT_EQ(shown.blue, k.color.blue);
}

TEST_P(PaletteEntry, MonochromeKeepsBlackAndMakesEveryOtherDefaultWhite)
{
    const PaletteCase& k = GetParam();
    MemoryRegistryPutText(REGISTRY_LOCAL_MACHINE, PALETTE, "Mono", "1");
    PaletteSettings p;
    LoadPaletteSettings(&p);
    EXPECT_TRUE(p.mono);
    Rgb shown = PaletteEntryColor(p.colors[k.index], p.mono);
    // This holds only while entry 0 is the one default with three zero components; a second black
    // default would stay black and miss the 255 expected here.
    uint8_t expected = k.index == 0 ? 0 : 255;
    EXPECT_EQ(shown.red, expected);
    EXPECT_EQ(shown.green, expected);
    EXPECT_EQ(shown.blue, expected);
}

TEST_P(PaletteEntry, ItsNameIsTheRegistryValueThatSetsIt)
{
    const PaletteCase& k = GetParam();
    // Three different numbers, so that swapped components show up.
    MemoryRegistryPutText(REGISTRY_LOCAL_MACHINE, PALETTE, k.color.name, "1,2,3");
    PaletteSettings p;
    LoadPaletteSettings(&p);
    EXPECT_STREQ(colorNames[k.index], k.color.name);
    // All sixteen entries are looked at, not just the one set: a name tied to the wrong entry
    // would change a neighbour, and that neighbour must still have its default.
    for (int i = 0; i < 16; i++) {
        SCOPED_TRACE(kExpectedColors[i].name);
        bool set = i == k.index;
        EXPECT_EQ(p.colors[i].red, set ? 1 : kExpectedColors[i].red);
        EXPECT_EQ(p.colors[i].green, set ? 2 : kExpectedColors[i].green);
        EXPECT_EQ(p.colors[i].blue, set ? 3 : kExpectedColors[i].blue);
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, PaletteEntry, ::testing::ValuesIn(AllEntries()),
                         [](const ::testing::TestParamInfo<PaletteCase>& info) {
                             // The colour's name becomes part of the test's name, so it must be
                             // unique and hold only letters, digits and underscores.
                             return std::string(info.param.color.name);
                         });

struct MonoCase {
    const char* label;
    Rgb setting;
    Rgb shown;
};

void PrintTo(const MonoCase& k, std::ostream* os)
{
    *os << k.label;
}

class MonochromeRule : public ::testing::TestWithParam<MonoCase> {};

// Only a colour of three zero components stays black.
TEST_P(MonochromeRule, AnyComponentAboveZeroMakesWhite)
{
    const MonoCase& k = GetParam();
    Rgb shown = PaletteEntryColor(k.setting, true);
    EXPECT_EQ(shown.red, k.shown.red);
    EXPECT_EQ(shown.green, k.shown.green);
    EXPECT_EQ(shown.blue, k.shown.blue);
    // With the flag off the same setting comes back unchanged: {0, 0, 64} stays {0, 0, 64} instead
    // of turning white.
    Rgb kept = PaletteEntryColor(k.setting, false);
    EXPECT_EQ(kept.red, k.setting.red);
    EXPECT_EQ(kept.green, k.setting.green);
    EXPECT_EQ(kept.blue, k.setting.blue);
}

INSTANTIATE_TEST_SUITE_P(Settings, MonochromeRule, ::testing::Values(
    MonoCase{"black", {0, 0, 0}, {0, 0, 0}},
    MonoCase{"red_1", {1, 0, 0}, {255, 255, 255}},
    MonoCase{"green_1", {0, 1, 0}, {255, 255, 255}},
    MonoCase{"blue_1", {0, 0, 1}, {255, 255, 255}},
    MonoCase{"dark_blue", {0, 0, 64}, {255, 255, 255}},
    MonoCase{"dark_grey", {127, 127, 127}, {255, 255, 255}},
    MonoCase{"white", {255, 255, 255}, {255, 255, 255}}),
    [](const ::testing::TestParamInfo<MonoCase>& info) { return std::string(info.param.label); });

}  // namespace
