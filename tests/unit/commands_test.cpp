// The command keys and system-menu items: which does what.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/commands.h"
#include "core/motion.h"
#include "core/sys_record.h"
#include "game/flow.h"
#include "game/state.h"
#include "tests/unit/case_name.h"
#include "tests/unit/sim_fixture.h"

// The virtual-key codes 0x70 to 0x7B are F1 to F12, and the index handed back is the distance from
// F1, so F5 (0x74) gives 4. Level indexes count from zero here.
TEST(KeyDownCommand, FunctionKeysRestartAtLevelIndexZeroToEleven)
{
    for (uint32_t vk = 0x70; vk <= 0x7B; vk++) {
        // No key yields -99, so a level still at -99 afterwards shows that the call wrote nothing.
        int32_t level = -99;
        EXPECT_EQ(KeyDownCommand(vk, false, &level), KEYDOWN_RESTART) << vk;
        EXPECT_EQ(level, (int32_t)(vk - 0x70));
    }
}

TEST(KeyDownCommand, OtherKeysGoToDefaultProcessing)
{
    // 0x6F and 0x7C sit directly below F1 and above F12, so a range check that is off by one at
    // either end fails here.
    const uint32_t keys[] = {0x6F, 0x7C, 0x1B, 0x20, 0x09, 'S', 0x25, 0x87};
    for (uint32_t vk : keys) {
        int32_t level = -99;
        EXPECT_EQ(KeyDownCommand(vk, false, &level), KEYDOWN_DEFAULT) << vk;
        EXPECT_EQ(level, -99);
    }
}

TEST(KeyDownCommand, EveryKeyIsIgnoredWhileAMessageShows)
{
    // The first three would restart the game if no message were showing. With the flag set they
    // must be ignored and must leave the level unwritten, and so must keys that are no command at
    // all.
    const uint32_t keys[] = {0x70, 0x74, 0x7B, 0x1B, 'A'};
    for (uint32_t vk : keys) {
        int32_t level = -99;
        EXPECT_EQ(KeyDownCommand(vk, true, &level), KEYDOWN_IGNORE) << vk;
        EXPECT_EQ(level, -99);
    }
}

// One key press: the field size before it and the size expected after it.
struct SizeCase {
    uint32_t character;
    int32_t before;
    int32_t after;
};

// CaseName builds the test's name from this text, and googletest needs the names in a suite to be
// unique. The signs are spelled out because a bare '+' would become an underscore; '+' at 12288
// reads plus_from12288.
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
    // The answer is a resize even when the size is already at its limit and stays as it was.
    EXPECT_EQ(CharCommand(GetParam().character, &size), CHAR_RESIZE);
    EXPECT_EQ(size, GetParam().after);
}

// A step is 1024 units, and '+' makes the number smaller: 12288 - 1024 = 11264. At 4096 and 20480
// a further step outwards changes nothing, while 'n' in either case goes straight to 12288.
INSTANTIATE_TEST_SUITE_P(Steps, SizeCharacter, ::testing::Values(
    SizeCase{'+', 12288, 11264}, SizeCase{'+', 5120, 4096}, SizeCase{'+', 4096, 4096},
    SizeCase{'-', 12288, 13312}, SizeCase{'-', 19456, 20480}, SizeCase{'-', 20480, 20480},
    SizeCase{'n', 4096, 12288}, SizeCase{'N', 20480, 12288}, SizeCase{'n', 12288, 12288}), CaseName());

TEST(CharCommand, EscIsTheBossKeyAndOtherCharactersAreNotCommands)
{
    int32_t size = 7168;
    EXPECT_EQ(CharCommand(27, &size), CHAR_BOSS);
    // The last value is '+' with a higher bit set. It must not count as '+', so the whole 32-bit
    // character has to be compared, not its low byte.
    const uint32_t others[] = {'=', '_', 'm', 'M', '0', ' ', 9, 13, 0x2B + 0x100};
    for (uint32_t c : others)
        EXPECT_EQ(CharCommand(c, &size), CHAR_DEFAULT) << c;
    EXPECT_EQ(size, 7168);
}

// From 12288 eight steps reach 4096 and the other twelve must hold there. The way back is exactly
// sixteen steps, (20480 - 4096) / 1024, so a single short or lost step would miss the maximum.
TEST(CharCommand, RepeatedStepsWalkTheWholeRange)
{
    int32_t size = FIELD_SIZE_NORMAL;
    for (int i = 0; i < 20; i++)
        CharCommand('+', &size);
    EXPECT_EQ(size, FIELD_SIZE_MIN);
    for (int i = 0; i < 16; i++)
        CharCommand('-', &size);
    EXPECT_EQ(size, FIELD_SIZE_MAX);
}

// A key message and the action wanted for it. In lParam, 0x20440001 is repeat count 1, scan code
// 0x44 and the Alt bit; 0x40440001 has bit 30 alone, a key that was already down, as auto-repeat
// sends it.
struct SysKeyCase {
    const char* name;
    uint32_t key;
    uint32_t lParam;
    bool keyDown;
    bool minimized;
    SysKeyAction action;
};

[[maybe_unused]] void PrintTo(const SysKeyCase& k, std::ostream* os)
{
    *os << k.name;
}

class SysKey : public ::testing::TestWithParam<SysKeyCase> {};

TEST_P(SysKey, SwallowsTabSpaceAndEscWithoutAltAndTakesF10AsAFunctionKey)
{
    const SysKeyCase& c = GetParam();
    EXPECT_EQ(SysKeyCommand(c.key, c.lParam, c.keyDown, c.minimized), c.action);
}

// lParam: repeat count 1, the key's scan code, bit 29 for Alt, bits 30 and
// 31 on a release.
INSTANTIATE_TEST_SUITE_P(Keys, SysKey, ::testing::Values(
    SysKeyCase{"TabDownMinimized", 9, 0x000F0001, true, true, SYSKEY_SWALLOW},
    SysKeyCase{"TabUpMinimized", 9, 0xC00F0001, false, true, SYSKEY_SWALLOW},
    SysKeyCase{"SpaceDownMinimized", 32, 0x00390001, true, true, SYSKEY_SWALLOW},
    SysKeyCase{"EscDownMinimized", 27, 0x00010001, true, true, SYSKEY_BOSS},
    SysKeyCase{"EscUpMinimized", 27, 0xC0010001, false, true, SYSKEY_SWALLOW},
    SysKeyCase{"SDownMinimized", 'S', 0x001F0001, true, true, SYSKEY_DEFAULT},
    // F10 comes as a system key on a shown window too.
    SysKeyCase{"F10Down", 0x79, 0x00440001, true, false, SYSKEY_FUNCTION},
    SysKeyCase{"F10Repeat", 0x79, 0x40440001, true, false, SYSKEY_FUNCTION},
    SysKeyCase{"F10Up", 0x79, 0xC0440001, false, false, SYSKEY_SWALLOW},
    // Minimised, the function keys are the system's, F10 like the others.
    SysKeyCase{"F10DownMinimized", 0x79, 0x00440001, true, true, SYSKEY_DEFAULT},
    SysKeyCase{"F10UpMinimized", 0x79, 0xC0440001, false, true, SYSKEY_DEFAULT},
    SysKeyCase{"F9DownMinimized", 0x78, 0x00430001, true, true, SYSKEY_DEFAULT},
    SysKeyCase{"F11DownMinimized", 0x7A, 0x00570001, true, true, SYSKEY_DEFAULT},
    // With Alt down everything is the system's: Alt+Space, Alt+F4, Alt+Esc,
    // Alt+F10.
    SysKeyCase{"AltSpace", 32, 0x20390001, true, false, SYSKEY_DEFAULT},
    SysKeyCase{"AltF4", 0x73, 0x203E0001, true, false, SYSKEY_DEFAULT},
    SysKeyCase{"AltEsc", 27, 0x20010001, true, false, SYSKEY_DEFAULT},
    SysKeyCase{"AltTabUp", 9, 0xE00F0001, false, false, SYSKEY_DEFAULT},
    SysKeyCase{"AltF10Down", 0x79, 0x20440001, true, false, SYSKEY_DEFAULT},
    SysKeyCase{"AltF10Up", 0x79, 0xE0440001, false, false, SYSKEY_DEFAULT}), CaseName());

// Follows F10 through both decisions: SysKeyCommand only classes it as a function key, then
// KeyDownCommand picks the level, 0x79 - 0x70 = 9, or ignores the key while a message shows.
TEST(SysKeyCommand, F10IsTheLevelTenCommandAndWaitsForAPendingMessageLikeF1ToF12)
{
    ASSERT_EQ(SysKeyCommand(0x79, 0x00440001, true, false), SYSKEY_FUNCTION);
    int32_t level = -99;
    EXPECT_EQ(KeyDownCommand(0x79, false, &level), KEYDOWN_RESTART);
    EXPECT_EQ(level, 9);
    level = -99;
    EXPECT_EQ(KeyDownCommand(0x79, true, &level), KEYDOWN_IGNORE);
    EXPECT_EQ(level, -99);
}

TEST(SysCommandAction, OnlyTheExactIdsAreTheGamesCommands)
{
    EXPECT_EQ(SysCommandAction(200), MENU_NEW_GAME);
    EXPECT_EQ(SysCommandAction(201), MENU_ABOUT);
    // 200 | 0x10000 equals 200 in its low 16 bits and 201 + 0x100 equals 201 in its low byte, so
    // an id cut short before the comparison would be caught. 0xF060 is the system's own Close
    // command.
    const uintptr_t others[] = {0, 199, 202, 200 | 0x10000, 201 + 0x100, 0xF060, 0xF100};
    for (uintptr_t c : others)
        EXPECT_EQ(SysCommandAction(c), MENU_DEFAULT) << c;
}

// The window's steps as a command runs them, in order, with what the game
// looked like at each.
static std::string steps;
// A 2:1 client area, which makes the half width of the field twice its half height in the
// expectations below.
static int32_t windowWidth = 1000, windowHeight = 500;

static void NoteClientSize(int32_t* width, int32_t* height)
{
    steps += "size ";
    *width = windowWidth;
    *height = windowHeight;
}

// Reads the game's globals at the moment of the call, so the text shows which changes had already
// been made, for example "clear(22528x11264) ".
static void NoteClear()
{
    // Cleared after the new extents, before the game's restart.
    steps += "clear(" + std::to_string(halfWidth) + "x" + std::to_string(halfHeight) +
             (transitionPending ? ",pending) " : ") ");
}

static void NoteBoss()
{
    steps += "boss ";
}

static void NoteAbout()
{
    steps += "about ";
}

static const CommandWindow noting = {NoteClientSize, NoteClear, NoteBoss, NoteAbout};
// A window that offers nothing but its size; the optional steps are null and must be skipped, not
// called.
static const CommandWindow bare = {NoteClientSize, nullptr, nullptr, nullptr};

class RunCommand : public SimTest {
protected:
    // The step log is static and outlives a test, so it is emptied each time. The title message
    // has to expire before a test starts, since function keys are ignored while one is pending.
    void SetUp() override
    {
        SimTest::SetUp();
        steps.clear();
        BeginRound();
        MessageTimerExpired(TIMER_LONG_MESSAGE);  // the title gone: level 1 in play
        ASSERT_EQ(transitionPending, 0);
    }
};

struct RunCharCase {
    uint32_t character;
    int32_t sizeBefore;
    int32_t sizeAfter;
};

[[maybe_unused]] void PrintTo(const RunCharCase& k, std::ostream* os)
{
    *os << (k.character == '+' ? "plus" : k.character == '-' ? "minus"
                                        : std::string(1, (char)k.character))
        << "_from" << k.sizeBefore;
}

// Takes the parameter interface alone because RunCommand already brings in googletest's Test base;
// TestWithParam would add a second one.
class RunSizeKey : public RunCommand, public ::testing::WithParamInterface<RunCharCase> {};

TEST_P(RunSizeKey, SetsTheSizeTakesTheExtentsClearsThenRestartsTheField)
{
    const RunCharCase& c = GetParam();
    // Set directly, so the extents still belong to the earlier size until the command takes them
    // anew.
    fieldSize = c.sizeBefore;
    const uint32_t shortStarts = recordTimers[TIMER_SHORT_MESSAGE].starts;
    EXPECT_TRUE(RunChar(c.character, noting));
    EXPECT_EQ(fieldSize, c.sizeAfter);
    // For '+' at 12288 this is "size clear(22528x11264) ". The absence of ",pending" proves that
    // the clear ran before the restart raised its message.
    EXPECT_EQ(steps, "size clear(" + std::to_string(2 * c.sizeAfter) + "x" +
                         std::to_string(c.sizeAfter) + ") ");
    EXPECT_EQ(transitionPending, 1);
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(recordTimers[TIMER_SHORT_MESSAGE].starts, shortStarts + 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, RunSizeKey, ::testing::Values(
    RunCharCase{'+', 12288, 11264}, RunCharCase{'+', 4096, 4096}, RunCharCase{'-', 20480, 20480},
    RunCharCase{'-', 12288, 13312}, RunCharCase{'n', 4096, 12288}, RunCharCase{'N', 12288, 12288}),
    CaseName());

TEST_F(RunCommand, SizeKeysAreHonouredWhileAMessageShowsAndFunctionKeysAreNot)
{
    // F3 puts a message up first; the keys that follow are judged while it is pending.
    RunKeyDown(KEY_F1 + 2, noting);
    ASSERT_EQ(transitionPending, 1);
    const uint32_t shortStarts = recordTimers[TIMER_SHORT_MESSAGE].starts;
    EXPECT_TRUE(RunKeyDown(KEY_F1 + 6, noting));  // taken, and nothing done
    EXPECT_EQ(recordTimers[TIMER_SHORT_MESSAGE].starts, shortStarts);
    EXPECT_TRUE(RunKeyDown('A', noting));  // every key-down while it shows
    EXPECT_EQ(steps, "");
    EXPECT_TRUE(RunChar('-', noting));
    // 13312 is one step up from 12288, and 26624 is twice that. Here the clear does see a pending
    // transition, left by F3 and not by the resize.
    EXPECT_EQ(steps, "size clear(26624x13312,pending) ");
    EXPECT_EQ(fieldSize, 13312);
}

TEST_F(RunCommand, FunctionKeysRestartAtTheirLevelWithoutTheWindowsSteps)
{
    for (uint32_t n = 0; n < 12; n++) {
        // Starts afresh for each key: the message raised by the previous one would otherwise cause
        // the next to be ignored.
        SetUp();
        score = 777;
        EXPECT_TRUE(RunKeyDown(KEY_F1 + n, noting)) << n;
        EXPECT_EQ(score, 0) << n;
        EXPECT_EQ(transitionPending, 1) << n;
        // The score is cleared at once, but the level is checked only after the message has run
        // out; index n then shows as level n + 1.
        MessageTimerExpired(TIMER_SHORT_MESSAGE);
        EXPECT_EQ(level, (int32_t)n + 1) << n;
        EXPECT_EQ(steps, "") << n;
    }
}

TEST_F(RunCommand, EscIsTheWindowsBossKeyAndLeavesTheGameAlone)
{
    const int32_t size = fieldSize;
    const int32_t enemies = enemyCount;
    EXPECT_TRUE(RunChar(KEY_ESCAPE, noting));
    EXPECT_EQ(steps, "boss ");
    EXPECT_TRUE(RunChar(KEY_ESCAPE, bare));  // a window without one takes it all the same
    EXPECT_EQ(steps, "boss ");
    EXPECT_EQ(fieldSize, size);
    EXPECT_EQ(enemyCount, enemies);
    EXPECT_EQ(transitionPending, 0);
}

TEST_F(RunCommand, SystemMenuCommandsStartANewGameOrShowTheAboutBox)
{
    score = 4321;
    EXPECT_TRUE(RunSysCommand(CMD_ABOUT, noting));
    EXPECT_EQ(steps, "about ");
    EXPECT_EQ(score, 4321);
    EXPECT_EQ(transitionPending, 0);
    EXPECT_TRUE(RunSysCommand(CMD_NEW_GAME, noting));
    // Unchanged, because a new game from the menu uses none of the window's steps.
    EXPECT_EQ(steps, "about ");
    EXPECT_EQ(transitionPending, 1);  // GAME OVER, then the new game
    EXPECT_EQ(enemyCount, 0);
    // The old score moves to the high score and the ship gets its three lives by the time the long
    // message has expired.
    MessageTimerExpired(TIMER_LONG_MESSAGE);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(highScore, 4321);
    EXPECT_EQ(ship->counter, 3);
}

TEST_F(RunCommand, AnythingElseIsLeftToTheDefaultProcessing)
{
    const int32_t size = fieldSize;
    const int32_t enemies = enemyCount;
    // Esc is no command as a key-down; it acts as the boss key only when it arrives as a character
    // through RunChar.
    const uint32_t keys[] = {'A', 0x25, 0x6F, 0x7C, KEY_ESCAPE, KEY_SPACE};
    for (uint32_t vk : keys)
        EXPECT_FALSE(RunKeyDown(vk, noting)) << vk;
    const uint32_t characters[] = {'=', '_', 'm', ' ', 13, '+' + 0x100};
    for (uint32_t c : characters)
        EXPECT_FALSE(RunChar(c, noting)) << c;
    const uintptr_t commands[] = {0, 199, 202, 0xF060};
    for (uintptr_t c : commands)
        EXPECT_FALSE(RunSysCommand(c, noting)) << c;
    EXPECT_EQ(steps, "");
    EXPECT_EQ(fieldSize, size);
    EXPECT_EQ(enemyCount, enemies);
    EXPECT_EQ(transitionPending, 0);
}
