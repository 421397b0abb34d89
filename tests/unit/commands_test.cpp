// The command keys and system-menu items: which does what.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/commands.h"
#include "core/motion.h"
#include "tests/unit/case_name.h"

TEST(KeyDownCommand, FunctionKeysRestartAtLevelIndexZeroToEleven)
{
    // These codes are F1 to F12, and the level is the distance from the first: 0x74 gives 4.
    for (uint32_t vk = 0x70; vk <= 0x7B; vk++) {
        // -99 lies outside 0 to 11, so a level that was never written cannot pass for a real one.
        int32_t level = -99;
        EXPECT_EQ(KeyDownCommand(vk, false, &level), KEYDOWN_RESTART) << vk;
        EXPECT_EQ(level, (int32_t)(vk - 0x70));
    }
}

TEST(KeyDownCommand, OtherKeysGoToDefaultProcessing)
{
    // 0x6F and 0x7C sit just outside the function-key range and catch a bound that is off by one.
    // The level must stay untouched, so a caller may use it only after KEYDOWN_RESTART.
    const uint32_t keys[] = {0x6F, 0x7C, 0x1B, 0x20, 0x09, 'S', 0x25, 0x87};
    for (uint32_t vk : keys) {
        int32_t level = -99;
        EXPECT_EQ(KeyDownCommand(vk, false, &level), KEYDOWN_DEFAULT) << vk;
        EXPECT_EQ(level, -99);
    }
}

TEST(KeyDownCommand, EveryKeyIsIgnoredWhileAMessageShows)
{
    // The first three keys would restart the game if the flag were false, so the message check has
    // to win over the key check and leave the level alone.
    const uint32_t keys[] = {0x70, 0x74, 0x7B, 0x1B, 'A'};
    for (uint32_t vk : keys) {
        int32_t level = -99;
        EXPECT_EQ(KeyDownCommand(vk, true, &level), KEYDOWN_IGNORE) << vk;
        EXPECT_EQ(level, -99);
    }
}

struct SizeCase {
    uint32_t character;
    int32_t before;
    int32_t after;
};

// The signs are spelled out because gtest accepts only letters, digits and underscores in a test
// name.
[[maybe_unused]] void PrintTo(const SizeCase& k, std::ostream* os)
{
    *os << (k.character == '+' ? "plus" : k.character == '-' ? "minus"
                                        : std::string(1, (char)k.character))
        << "_from" << k.before;
}

class SizeCharacter : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeCharacter, StepsTheFieldWithinItsLimits)
{
    int32_t size = GetParam().before;
    EXPECT_EQ(CharCommand(GetParam().character, &size), CHAR_RESIZE);
    EXPECT_EQ(size, GetParam().after);
}

// One step is 1024, and '+' makes the number smaller: 12288 becomes 11264. At 4096 and 20480 a
// further step leaves the size alone yet still returns CHAR_RESIZE. Either case of 'n' goes to
// 12288 from both ends.
INSTANTIATE_TEST_SUITE_P(Steps, SizeCharacter, ::testing::Values(
    SizeCase{'+', 12288, 11264}, SizeCase{'+', 5120, 4096}, SizeCase{'+', 4096, 4096},
    SizeCase{'-', 12288, 13312}, SizeCase{'-', 19456, 20480}, SizeCase{'-', 20480, 20480},
    SizeCase{'n', 4096, 12288}, SizeCase{'N', 20480, 12288}, SizeCase{'n', 12288, 12288}), CaseName());

TEST(CharCommand, EscIsTheBossKeyAndOtherCharactersAreNotCommands)
{
    int32_t size = 7168;
    EXPECT_EQ(CharCommand(27, &size), CHAR_BOSS);
    // The last value has '+' in its low byte, so code that cut the character down to 8 bits would
    // wrongly resize.
    const uint32_t others[] = {'=', '_', 'm', 'M', '0', ' ', 9, 13, 0x2B + 0x100};
    for (uint32_t c : others)
        EXPECT_EQ(CharCommand(c, &size), CHAR_DEFAULT) << c;
    // One check at the end covers Esc and all the other characters, because none of them may write
    // the size.
    EXPECT_EQ(size, 7168);
}

TEST(CharCommand, RepeatedStepsWalkTheWholeRange)
{
    int32_t size = FIELD_SIZE_NORMAL;
    for (int i = 0; i < 20; i++)
        CharCommand('+', &size);
    EXPECT_EQ(size, FIELD_SIZE_MIN);
    // The limits 4096 and 20480 lie 16 steps of 1024 apart, so the last of these steps must land
    // exactly on the maximum. The 20 steps before are more than needed and lean on the lower
    // limit.
    for (int i = 0; i < 16; i++)
        CharCommand('-', &size);
    EXPECT_EQ(size, FIELD_SIZE_MAX);
}

struct SysKeyCase {
    uint32_t key;
    // Bit 29 (0x20000000) is set while Alt is down; the two top bits are set in a key release.
    uint32_t lParam;
    bool keyDown;
    SysKeyAction action;
};

[[maybe_unused]] void PrintTo(const SysKeyCase& k, std::ostream* os)
{
    *os << "key" << k.key << "_lparam" << std::hex << k.lParam << std::dec << (k.keyDown ? "_down" : "_up");
}

class SysKey : public ::testing::TestWithParam<SysKeyCase> {};

TEST_P(SysKey, SwallowsTabSpaceAndEscWithoutAlt)
{
    const SysKeyCase& c = GetParam();
    EXPECT_EQ(SysKeyCommand(c.key, c.lParam, c.keyDown), c.action);
}

// Esc acts as the boss key only when pressed; its release is swallowed, so one tap acts once.
INSTANTIATE_TEST_SUITE_P(Keys, SysKey, ::testing::Values(
    SysKeyCase{9, 0x000F0001, true, SYSKEY_SWALLOW},
    SysKeyCase{9, 0xC00F0001, false, SYSKEY_SWALLOW},
    SysKeyCase{32, 0x00390001, true, SYSKEY_SWALLOW},
    SysKeyCase{27, 0x00010001, true, SYSKEY_BOSS},
    SysKeyCase{27, 0xC0010001, false, SYSKEY_SWALLOW},
    SysKeyCase{0x79, 0x00440001, true, SYSKEY_DEFAULT},   // F10 opens the menu bar
    SysKeyCase{'S', 0x001F0001, true, SYSKEY_DEFAULT},
    // With Alt down everything is the system's: Alt+Space, Alt+F4, Alt+Esc.
    SysKeyCase{32, 0x20390001, true, SYSKEY_DEFAULT},
    SysKeyCase{0x73, 0x203E0001, true, SYSKEY_DEFAULT},
    SysKeyCase{27, 0x20010001, true, SYSKEY_DEFAULT},
    SysKeyCase{9, 0xE00F0001, false, SYSKEY_DEFAULT}), CaseName());

TEST(SysCommandAction, OnlyTheExactIdsAreTheGamesCommands)
{
    EXPECT_EQ(SysCommandAction(200), MENU_NEW_GAME);
    EXPECT_EQ(SysCommandAction(201), MENU_ABOUT);
    // 200 | 0x10000 keeps 200 in its low word and 201 + 0x100 keeps 201 in its low byte, so
    // comparing a masked id would fail here.
    const uintptr_t others[] = {0, 199, 202, 200 | 0x10000, 201 + 0x100, 0xF060, 0xF100};
    for (uintptr_t c : others)
        EXPECT_EQ(SysCommandAction(c), MENU_DEFAULT) << c;
}
