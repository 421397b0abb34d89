// The settings panel's values: read as the game reads them, written as the
// text that reads the same, with the store's conversions and clamps, reset
// to the defaults; and the keys a binding refuses.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "app/settings.h"
#include "render/colors.h"
#include "shell/formats/ini_store.h"
#include "shell/session/options.h"
#include "shell/session/session.h"
#include "shell/session/setting_values.h"

namespace {

// Replaces the store's text for the calls that follow. The length comes from strlen, so the text
// ends at its first null character.
void Load(const char* text)
{
    LoadIniText(text, strlen(text));
}

// Gives the value after the game's conversions, where Stored gives the raw text. The buffer starts
// with a marker word, so a call that reports success without writing anything shows up as
// "untouched" and not as random bytes.
std::string Read(const char* section, const char* name)
{
    char text[64] = "untouched";
    if (!ReadSettingValue(section, name, text, sizeof text))
        return "<unknown>";
    return text;
}

// Keeps a value that is stored but empty, which comes back as "", apart from one that is not in
// the store at all.
std::string Stored(const char* section, const char* name)
{
    std::string v;
    return IniValueText(section, name, &v) ? v : "<absent>";
}

}  // namespace

TEST(ShellSettingValues, ReadAsTheGameStartsFromThem)
{
    // With no text at all, each value read here is a default.
    Load("");
    EXPECT_EQ(Read("Kravolt", "DrawDelay"), "50");
    EXPECT_EQ(Read("Kravolt", "FieldSize"), "0");
    EXPECT_EQ(Read("Kravolt", "PauseOnFocusLoss"), "0");
    EXPECT_EQ(Read("Palette", "Mono"), "0");
    EXPECT_EQ(Read("Palette", "Red"), "255,0,0");
    EXPECT_EQ(Read("Keys", "Fire"), "32");
    EXPECT_EQ(Read("Keys", "Bomb"), "83");
    // Stored text through the game's own conversions: the clamp, the low
    // 8 bits, the first character of a flag, a negative delay's default.
    Load("[Kravolt]\nDrawDelay=-4\nFieldSize=11\nPauseOnFocusLoss=1yes\n"
         "[Palette]\nMono=0\nblue=300,-1\n[Keys]\nFire= 70 and more\n");
    EXPECT_EQ(Read("Kravolt", "DrawDelay"), "50");
    // 11 is past the upper end of -8 to 8 and is held to 8.
    EXPECT_EQ(Read("Kravolt", "FieldSize"), "8");
    EXPECT_EQ(Read("Kravolt", "PauseOnFocusLoss"), "1");
    // 300 keeps its low 8 bits, 300 - 256 = 44, and -1 becomes 255. The text gives no third
    // number, and that one reads as 255. The name was stored as "blue", so case does not matter.
    EXPECT_EQ(Read("Palette", "Blue"), "44,255,255");
    // The leading space is skipped and reading stops after the digits.
    EXPECT_EQ(Read("keys", "fire"), "70");
    EXPECT_EQ(Read("Keys", "Jump"), "<unknown>");
    // The high score is a real entry of the file but not one of the panel's values, so it is as
    // unknown here as a made-up name.
    EXPECT_EQ(Read("Kravolt", "HiScore"), "<unknown>");
}

TEST(ShellSettingValues, WrittenAsTheTextThatReadsTheSame)
{
    struct Case {
        const char* section;
        const char* name;
        const char* text;
        // What Stored should give afterwards, which may differ from the text written: "20 ms" is
        // stored as "20".
        const char* stored;  // nullptr: refused, nothing stored
    };
    // Writing is stricter than reading in places: a negative or empty DrawDelay is refused here,
    // though in the file either one quietly reads as 50. Other values are stored as they will be
    // read: FieldSize 12 becomes 8, "yes" becomes 0 because it does not start with 1, and DkCyan
    // 300,20 becomes 44,20,255. The refused board name of digits has 25 characters, one over the
    // limit.
    const Case cases[] = {
        {"Kravolt", "FieldSize", "3", "3"},
        {"Kravolt", "FieldSize", "12", "8"},
        {"Kravolt", "FieldSize", "-20", "-8"},
        {"Kravolt", "FieldSize", "big", nullptr},
        {"Kravolt", "DrawDelay", "20 ms", "20"},
        {"Kravolt", "DrawDelay", "0", "0"},
        {"Kravolt", "DrawDelay", "-5", nullptr},
        {"Kravolt", "DrawDelay", "", nullptr},
        {"Kravolt", "PauseOnFocusLoss", "1", "1"},
        {"Kravolt", "PauseOnFocusLoss", "yes", "0"},
        {"Palette", "Mono", "1", "1"},
        {"Palette", "DkCyan", "300,20", "44,20,255"},
        {"Palette", "White", "255,255,255", "255,255,255"},
        {"Palette", "Grey", "#808080", nullptr},
        {"Keys", "Fire", "70", "70"},
        {"Keys", "Shield", "x", nullptr},
        {"Keys", "Jump", "70", nullptr},
        {"Kravolt", "Maximized", "1", nullptr},
        {"Kravolt", "BoardName", "Web Ace", "Web Ace"},
        {"Kravolt", "BoardName", " Web Ace", nullptr},
        {"Kravolt", "BoardName", "1234567890123456789012345", nullptr},
        {"Kravolt", "BoardName", "", ""},
        // The file would read these back as numbers, bytes or a value cut short.
        {"Kravolt", "BoardName", "dword:1", nullptr},
        {"Kravolt", "BoardName", "hex:0a", nullptr},
        {"Kravolt", "BoardName", "dwo", nullptr},
        {"Kravolt", "BoardName", "he", nullptr},
        {"Kravolt", "BoardName", "Hex", "Hex"},
        {"Kravolt", "BoardName", "h", "h"},
        {"Kravolt", "BoardAutoSubmit", "1", "1"},
    };
    for (const Case& k : cases) {
        // A fresh store for each case; otherwise a value written by an earlier case would still be
        // there and a refusal could not be seen as "<absent>".
        Load("[Kravolt]\nHiScore=dword:42\n");
        EXPECT_EQ(WriteSettingValue(k.section, k.name, k.text), k.stored != nullptr)
            << k.name << "=" << k.text;
        EXPECT_EQ(Stored(k.section, k.name), k.stored ? k.stored : "<absent>")
            << k.name << "=" << k.text;
        // Compared as raw text, so a write that only changed the notation, say to 42, would fail
        // too.
        EXPECT_EQ(Stored("Kravolt", "HiScore"), "dword:42");
    }
}

TEST(ShellSettingValues, TheGameStartsFromWhatWasWritten)
{
    Load("");
    // 9 is held to 8 when written, and the game turns 8 into the field size 4096 checked below.
    ASSERT_TRUE(WriteSettingValue("Kravolt", "FieldSize", "9"));
    ASSERT_TRUE(WriteSettingValue("Kravolt", "DrawDelay", "30"));
    ASSERT_TRUE(WriteSettingValue("Keys", "CtrClockwise", "68"));
    ASSERT_TRUE(WriteSettingValue("Palette", "Green", "1,2,3"));
    ASSERT_TRUE(WriteSettingValue("Kravolt", "PauseOnFocusLoss", "1"));
    // The text as it is stored, loaded afresh.
    std::string text = IniText();
    // Loading the text again shows that the text itself carries the values, and not just the state
    // the writes left in memory.
    LoadIniText(text.data(), text.size());
    GameSettings game;
    PaletteSettings palette;
    ShellOptions options;
    LoadSettings(&game);
    LoadPaletteSettings(&palette);
    LoadShellOptions(&options);
    EXPECT_EQ(game.fieldSize, 4096);
    EXPECT_EQ(game.frameDelay, 30);
    EXPECT_EQ(game.keys.ctrClockwise, 68);
    EXPECT_EQ(palette.colors[7].red, 1);  // Green
    EXPECT_EQ(palette.colors[7].blue, 3);
    EXPECT_TRUE(options.pauseOnFocusLoss);
}

TEST(ShellSettingValues, ResetGivesEveryDefault)
{
    // Every value the panel resets and this test names starts away from its default, so a reset
    // that skipped one would be noticed.
    Load("[Kravolt]\nDrawDelay=5\nFieldSize=-3\nPauseOnFocusLoss=1\nHiScore=dword:7\n"
         "BoardName=Web Ace\nBoardAutoSubmit=1\n"
         "[Palette]\nMono=1\nRed=1,1,1\n[Keys]\nFire=70\nShield=81\n");
    ResetSettingValues();
    EXPECT_EQ(Read("Kravolt", "DrawDelay"), "50");
    EXPECT_EQ(Read("Kravolt", "FieldSize"), "0");
    EXPECT_EQ(Read("Kravolt", "PauseOnFocusLoss"), "0");
    EXPECT_EQ(Read("Palette", "Mono"), "0");
    // The names and the default colours are parallel tables, matched by index. Going through all
    // of them covers the colours the text never set as well.
    for (int i = 0; i < COLOR_COUNT; i++) {
        char want[32];
        snprintf(want, sizeof want, "%d,%d,%d", defaultColors[i].red, defaultColors[i].green,
                 defaultColors[i].blue);
        EXPECT_EQ(Read("Palette", colorNames[i]), want) << colorNames[i];
    }
    EXPECT_EQ(Read("Keys", "Fire"), "32");
    EXPECT_EQ(Read("Keys", "Shield"), "9");
    EXPECT_EQ(Stored("Kravolt", "HiScore"), "dword:7");  // not the panel's
    // The page sets these where it shows them, not in its panel.
    EXPECT_EQ(Read("Kravolt", "BoardName"), "Web Ace");
    EXPECT_EQ(Read("Kravolt", "BoardAutoSubmit"), "1");
}

// The page's own values are set in its storage during play, under a
// session that read the text before: the session's saves leave them as
// they find them there.
TEST(ShellSettingValues, TheSessionsSaveLeavesThePagesOwnValuesAsStored)
{
    // The name here is the one the session remembers. If a save wrote the session's own copy back,
    // "Old" would return in place of the page's value.
    const std::string atStart = "[Kravolt]\nLicenseRead=dword:1\nBoardName=Old\n";
    ShellLoadSettings(atStart.data(), atStart.size());
    // The empty name is the harder case: a cleared name must stay cleared and not be taken as a
    // reason to fall back to the old one.
    for (const char* name : {"New Name", ""}) {
        Load(atStart.c_str());
        ASSERT_TRUE(WriteSettingValue("Kravolt", "BoardName", name));
        ASSERT_TRUE(WriteSettingValue("Kravolt", "BoardAutoSubmit", "1"));
        std::string stored = IniText();
        WindowPlacement w = {WINDOW_MINIMIZED, 0, 0, 0, 0};
        // The save is handed the text as storage has it now, with the page's later writes in it;
        // that is where the new name has to come from.
        ShellSaveSettings(&w, stored.data(), stored.size());
        size_t length = 0;
        std::string saved = ShellSettingsText(&length);
        // The saved text replaces the store first, as the checks below would otherwise just see
        // the page's own writes again.
        Load(saved.c_str());
        EXPECT_EQ(Read("Kravolt", "BoardName"), name) << saved;
        EXPECT_EQ(Read("Kravolt", "BoardAutoSubmit"), "1") << saved;
        EXPECT_EQ(Stored("Kravolt", "LicenseRead"), "dword:1") << saved;
    }
    // The session's settings outlive this test, so they are put back to none for the tests that
    // run after it.
    ShellLoadSettings(nullptr, 0);
}

TEST(ShellSettingValues, KeysABindingRefuses)
{
    const KeyBindings& keys = defaultKeyBindings;
    // Positions of the actions in the bindings. The action matters because a key it already holds
    // is not a clash.
    const int FIRE = 5, BOMB = 6;
    struct Case {
        int key;
        const char* reason;  // a part of it; nullptr: taken
    };
    // Free keys and Fire's own come first, then keys other actions hold, keys with a fixed use,
    // keys kept for the browser, and codes that are no key. 0x11 is 17, which the settings text
    // accepts as Fire=17: the file's check looks at the range, this one at whether the key can be
    // used.
    const Case cases[] = {
        {'F', nullptr},       {0xA0, nullptr},   // Shift
        {0x20, nullptr},      // Space is Fire's own
        {83, "Bomb"},         {0x25, "Clockwise"}, {9, "Shield"},
        {0x1B, "Esc"},        {0x70, "F1"},        {0x7A, "F1"},  // F11
        {0xBB, "+"},          {0x6D, "+"},         {'N', "n"},
        {0x11, "browser"},    {0xA5, "browser"},   {0x5B, "browser"}, {0x5D, "browser"},
        {0, "cannot"},        {300, "cannot"},
    };
    for (const Case& k : cases) {
        const char* r = KeyBindingRefusal(FIRE, k.key, keys);
        if (!k.reason) {
            // The reason is printed only when this fails, and then it is not null.
            EXPECT_EQ(r, nullptr) << k.key << ": " << r;
        } else {
            // Has to stop the test on null, because strstr reads the reason next.
            ASSERT_NE(r, nullptr) << k.key;
            EXPECT_NE(strstr(r, k.reason), nullptr) << k.key << ": " << r;
        }
    }
    // The same two keys with the roles swapped: 83 is refused for Fire but is Bomb's own, and
    // Space is the other way round.
    EXPECT_EQ(KeyBindingRefusal(BOMB, 83, keys), nullptr);
    EXPECT_NE(KeyBindingRefusal(BOMB, 0x20, keys), nullptr);
}
