// Physical keys to virtual-key codes: the DOM codes and the HID usages
// agree, and the bindings' defaults are where a player expects them.
#include <gtest/gtest.h>

#include "tests/unit/case_name.h"

#include <set>
#include <string>

#include "shell/session/keymap.h"

// Checks the key tables in both directions. One table of cases feeds a parameterized test that
// looks up the same key by its code string and by its usage number, expecting one virtual-key code
// from both. The plain tests then cover input that must give 0, the way back from a virtual key to
// its code string, and the labels shown to a player. The cases hold no shared state, so they can
// run in any order.
struct KeyCase {
    const char* code;
    uint32_t usage;
    int virtualKey;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase;
// without it a failing case prints as raw bytes.
static void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.code;
}

class ShellKeyMap : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ShellKeyMap, CodeAndUsageGiveTheVirtualKey)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(VirtualKeyFromCode(c.code), c.virtualKey) << c.code;
    EXPECT_EQ(VirtualKeyFromUsage(c.usage), c.virtualKey) << c.code;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellKeyMap,
    ::testing::Values(
        // The seven default bindings.
        KeyCase{"Tab", 43, 9}, KeyCase{"ArrowLeft", 80, 37}, KeyCase{"ArrowRight", 79, 39},
        KeyCase{"ArrowDown", 81, 40}, KeyCase{"ArrowUp", 82, 38}, KeyCase{"Space", 44, 32},
        KeyCase{"KeyS", 22, 83},
        // Runs: letters, digits, function keys, the keypad.
        KeyCase{"KeyA", 4, 'A'}, KeyCase{"KeyZ", 29, 'Z'}, KeyCase{"Digit1", 30, '1'},
        KeyCase{"Digit9", 38, '9'}, KeyCase{"Digit0", 39, '0'}, KeyCase{"F1", 58, 0x70},
        KeyCase{"F5", 62, 0x74}, KeyCase{"F12", 69, 0x7B}, KeyCase{"F13", 104, 0x7C},
        KeyCase{"F24", 115, 0x87}, KeyCase{"Numpad0", 98, 0x60}, KeyCase{"Numpad1", 89, 0x61},
        KeyCase{"Numpad9", 97, 0x69},
        // Named keys.
        KeyCase{"Escape", 41, 27}, KeyCase{"Enter", 40, 13}, KeyCase{"Minus", 45, 0xBD},
        KeyCase{"Equal", 46, 0xBB}, KeyCase{"NumpadAdd", 87, 0x6B},
        KeyCase{"NumpadSubtract", 86, 0x6D}, KeyCase{"ShiftLeft", 225, 0xA0},
        KeyCase{"ControlRight", 228, 0xA3}, KeyCase{"AltLeft", 226, 0xA4},
        KeyCase{"Insert", 73, 0x2D}, KeyCase{"Delete", 76, 0x2E}, KeyCase{"Home", 74, 0x24}),
    CaseName());

TEST(ShellKeyMapEdges, UnknownKeysHaveNoCode)
{
    // Near misses of valid codes: wrong case, a number out of range (F0, F25), a leading zero
    // (F01), or a digit too many.
    const char* unknown[] = {"", "Key", "KeyAA", "Keya", "F0", "F25", "F01", "F123", "Digit",
                             "Digit10", "Numpad10", "arrowleft", "Unidentified", "F"};
    for (const char* c : unknown)
        EXPECT_EQ(VirtualKeyFromCode(c), 0) << "'" << c << "'";
    EXPECT_EQ(VirtualKeyFromCode(nullptr), 0);
    // Includes 116, one past F24 at 115, and values far too large to index a table with.
    const uint32_t usages[] = {0, 1, 2, 3, 50, 116, 223, 232, 255, 0x10000, 0xFFFFFFFFu};
    for (uint32_t u : usages)
        EXPECT_EQ(VirtualKeyFromUsage(u), 0) << u;
}

TEST(ShellKeyMapEdges, EveryVirtualKeyWithACodeGoesBackToIt)
{
    // Counted so that the loop cannot pass by skipping everything: at least 110 keys must have a
    // code.
    int named = 0;
    // The round trip starts from the virtual key because two codes, such as Enter and NumpadEnter,
    // may share one.
    for (int vk = 0; vk < 256; vk++) {
        const char* code = CodeOfVirtualKey(vk);
        if (!code)
            continue;
        named++;
        EXPECT_EQ(VirtualKeyFromCode(code), vk) << code;
    }
    // The letters, digits, keypad digits, 24 function keys and the table.
    EXPECT_GE(named, 26 + 10 + 10 + 24 + 40);
    EXPECT_STREQ(CodeOfVirtualKey(0x20), "Space");
    EXPECT_STREQ(CodeOfVirtualKey('S'), "KeyS");
    EXPECT_STREQ(CodeOfVirtualKey(0x0D), "Enter");  // not NumpadEnter
    EXPECT_EQ(CodeOfVirtualKey(0), nullptr);
    EXPECT_EQ(CodeOfVirtualKey(0xFF), nullptr);
}

TEST(ShellKeyMapEdges, KeysAreNamedAsAPlayerReadsThem)
{
    struct Case {
        int virtualKey;
        const char* label;
    };
    const Case cases[] = {
        {0xBB, "+"},          {0xBD, "-"},          {0x6B, "Keypad +"},   {0x6D, "Keypad -"},
        {'S', "S"},           {'7', "7"},           {0x65, "Keypad 5"},   {0x60, "Keypad 0"},
        {0x25, "Left arrow"}, {0x28, "Down arrow"}, {0x20, "Space"},      {0x09, "Tab"},
        {0x1B, "Esc"},        {0x0D, "Enter"},      {0x74, "F5"},         {0x87, "F24"},
        {0xA2, "Left Ctrl"},  {0xA1, "Right Shift"}, {0x11, "Ctrl"},      {0x5B, "Left Windows"},
        {0x21, "Page Up"},    {0xDC, "\\"},         {0, "key 0"},         {0xFF, "key 255"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(KeyLabel(c.virtualKey), c.label) << c.virtualKey;
    // Every key the page or the program can give has a name of its own.
    std::set<std::string> seen;
    for (int vk = 1; vk < 256; vk++) {
        if (!CodeOfVirtualKey(vk))
            continue;
        std::string label = KeyLabel(vk);
        // rfind from position 0 matches only at the start, so this rejects the numbered fallback,
        // as in "key 255", while "Keypad 5" passes by its capital.
        EXPECT_NE(label.rfind("key ", 0), 0u) << vk;
        EXPECT_TRUE(seen.insert(label).second) << label;
    }
}
