// The decimal conversion of the settings' text against the C library's
// rule: any leading white space (blank, tab, newline, vertical tab, form
// feed, carriage return), one optional sign, digits up to the first other
// character, 0 without digits.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>

#include "app/registry_memory.h"
#include "app/settings.h"
#include "app/settings_text.h"
#include "core/motion.h"
#include "game/ship.h"
#include "tests/unit/sim_fixture.h"

namespace {

struct DecimalCase {
    const char* label;
    const char* text;
    int32_t value;
};

void PrintTo(const DecimalCase& k, std::ostream* os)
{
    *os << k.label;
}

const DecimalCase kDecimals[] = {
    {"plain", "42", 42},
    {"blank", " 42", 42},
    {"tab", "\t42", 42},
    {"newline", "\n42", 42},
    {"vertical_tab", "\v42", 42},
    {"form_feed", "\f42", 42},
    {"carriage_return", "\r42", 42},
    {"every_space", " \t\n\v\f\r 42", 42},
    {"plus", "+42", 42},
    {"minus", "-42", -42},
    {"space_then_minus", "\r\n-42", -42},
    {"leading_zeros", "007", 7},
    {"minus_zero", "-0", 0},
    {"trailing_letters", "42abc", 42},
    {"trailing_space_and_digits", "42 7", 42},
    {"exponent_is_junk", "1e3", 1},
    {"hex_is_junk_after_the_zero", "0x1A", 0},
    {"decimal_point", "12.9", 12},
    {"space_after_sign", "- 42", 0},
    {"two_signs", "+-42", 0},
    {"two_minus", "--1", 0},
    {"letters_first", "abc", 0},
    {"empty", "", 0},
    {"only_spaces", " \t ", 0},
    {"control_character", "\x01" "42", 0},
    {"backspace", "\b42", 0},
    {"non_breaking_space", "\xa0" "42", 0},
    {"largest", "2147483647", 2147483647},
    {"smallest", "-2147483648", -2147483647 - 1},
};

class DecimalText : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalText, ConvertsAsTheCLibraryDoes)
{
    const DecimalCase& k = GetParam();
    EXPECT_EQ(DecimalFromText(k.text, strlen(k.text)), k.value);
    EXPECT_EQ(strtol(k.text, nullptr, 10), (long)k.value) << "the table follows strtol";
}

// The length bounds the text: nothing past it is read, a terminator or not.
TEST_P(DecimalText, ReadsNothingPastTheGivenLength)
{
    const DecimalCase& k = GetParam();
    std::string text = std::string(k.text) + "9";
    EXPECT_EQ(DecimalFromText(text.data(), strlen(k.text)), k.value);
}

INSTANTIATE_TEST_SUITE_P(Texts, DecimalText, ::testing::ValuesIn(kDecimals),
                         [](const ::testing::TestParamInfo<DecimalCase>& info) {
                             return std::string(info.param.label);
                         });

// The registry's readers use that conversion for every decimal value.
class DecimalSetting : public ::testing::TestWithParam<DecimalCase> {
protected:
    void SetUp() override
    {
        ResetSimulation();
        MemoryRegistryClear();
    }
    void TearDown() override { EXPECT_EQ(MemoryRegistryOpenKeys(), 0); }
};

TEST_P(DecimalSetting, DrawDelayAndABindingReadTheSameNumber)
{
    const DecimalCase& k = GetParam();
    MemoryRegistryPutText(REGISTRY_LOCAL_MACHINE, "SOFTWARE\\Games\\Kravolt\\", "DrawDelay",
                          k.text);
    MemoryRegistryPutText(REGISTRY_LOCAL_MACHINE, "SOFTWARE\\Games\\Kravolt\\Keys\\", "Fire",
                          k.text);
    GameSettings loaded;
    LoadSettings(&loaded);
    // An empty text is no value: the defaults, 50 and the Space bar. A
    // negative delay counts as none too (the timer would take it unsigned).
    const bool empty = k.text[0] == '\0';
    EXPECT_EQ(loaded.frameDelay, empty || k.value < 0 ? 50 : k.value);
    EXPECT_EQ(loaded.keys.fire, empty ? 32 : k.value);
}

INSTANTIATE_TEST_SUITE_P(Texts, DecimalSetting, ::testing::ValuesIn(kDecimals),
                         [](const ::testing::TestParamInfo<DecimalCase>& info) {
                             return std::string(info.param.label);
                         });

struct FieldSizeCase {
    const char* label;
    const char* text;
    int32_t fieldSize;
};


// (12 − v) × 1024 within 4096..20480, v converted as above.
TEST(FieldSizeSettingText, SpacesAndSignsBeforeTheNumber)
{
    const FieldSizeCase cases[] = {
        {"newline_two", "\n2", 10240},   {"vertical_tab_minus_two", "\v-2", 14336},
        {"form_feed_eight", "\f8", 4096}, {"return_minus_eight", "\r-8", 20480},
        {"plus_three", "+3", 9216},       {"nine_clamped", " 9", 4096},
        {"minus_nine_clamped", "\t-9", 20480}, {"junk_after", "1x", 11264},
    };
    for (const FieldSizeCase& k : cases) {
        SCOPED_TRACE(k.label);
        ResetSimulation();
        MemoryRegistryClear();
        MemoryRegistryPutText(REGISTRY_LOCAL_MACHINE, "SOFTWARE\\Games\\Kravolt\\", "FieldSize",
                              k.text);
        GameSettings loaded;
        LoadSettings(&loaded);
        EXPECT_EQ(loaded.fieldSize, k.fieldSize);
    }
}

}  // namespace
