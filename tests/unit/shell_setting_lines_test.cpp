// Values a player mistypes in the settings text: a value the game cannot
// use takes its default and is told; a name the game does not know is
// told and kept; every other value holds, read as the game reads it.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "app/settings.h"
#include "core/motion.h"
#include "shell/formats/ini_store.h"
#include "shell/session/options.h"
#include "shell/session/settings_notice.h"

namespace {

// One snapshot of what every reader of the settings store makes of the same text. It has no
// initial values of its own, so each member has to be filled by its loader before a test looks at
// it.
struct Loaded {
    GameSettings game;
    PaletteSettings palette;
    WindowSettings window;
    ShellOptions options;
    SettingValues page;  // the page's own rows
};

// Takes no text: it reads whatever the last Load left in the store, so Load has to run first. The
// page's defaults go in before its rows are read over them; in the other order the defaults would
// wipe out the loaded values.
Loaded Read()
{
    Loaded l;
    LoadSettings(&l.game);
    LoadPaletteSettings(&l.palette);
    LoadWindowSettings(&l.window);
    LoadShellOptions(&l.options);
    SetSettingDefaults(&l.page);
    LoadSettingRows(READ_BY_PAGE, &l.page);
    return l;
}

IniLoad Load(const std::string& text)
{
    return LoadIniText(text.data(), text.size());
}

// GOOD leaves both line lists empty. TOLD puts one entry in IniToldLines, yet the load still
// counts as INI_LOADED and the line stays in the text. REFUSED puts one entry in IniBadLines,
// gives INI_SOME_BAD and drops the line from the text.
enum Outcome { GOOD, TOLD, REFUSED };

// A TOLD or REFUSED row must give a reason, because the loop builds a std::string from it; a GOOD
// row leaves it null. The check is a plain function pointer, so its lambda cannot capture
// anything, and null means there is no value to look at.
struct LineCase {
    const char* section;
    const char* line;
    Outcome outcome;
    const char* why;  // the start of the reason, for TOLD and REFUSED
    // What the game reads afterwards.
    bool (*holds)(const Loaded&);
};

}  // namespace

TEST(ShellSettingLines, EachLineIsHeldToItsRow)
{
    // The rows differ in how they treat a number out of range: DrawDelay=5000 is refused and falls
    // back to 50, while FieldSize=12 is accepted and held to the end of its range, which is
    // FIELD_SIZE_MIN. Trailing text after a number is fine (20 ms reads as 20), and an empty
    // DrawDelay gives the default without a complaint.
    const LineCase cases[] = {
        {"Kravolt", "DrawDelay=fast", REFUSED,
         "not a number: DrawDelay is a number from 0 to 1000; it takes its default, 50",
         [](const Loaded& l) { return l.game.frameDelay == 50; }},
        {"Kravolt", "DrawDelay=5000", REFUSED, "out of range: DrawDelay",
         [](const Loaded& l) { return l.game.frameDelay == 50; }},
        {"Kravolt", "DrawDelay=-4", REFUSED, "out of range",
         [](const Loaded& l) { return l.game.frameDelay == 50; }},
        {"Kravolt", "DrawDelay=20 ms", GOOD, nullptr,
         [](const Loaded& l) { return l.game.frameDelay == 20; }},
        {"Kravolt", "DrawDelay=", GOOD, nullptr,
         [](const Loaded& l) { return l.game.frameDelay == 50; }},
        {"Kravolt", "FieldSize=big", REFUSED, "not a number: FieldSize is a number from -8 to 8",
         [](const Loaded& l) { return l.game.fieldSize == FIELD_SIZE_NORMAL; }},
        {"Kravolt", "FieldSize=12", GOOD, nullptr,
         [](const Loaded& l) { return l.game.fieldSize == FIELD_SIZE_MIN; }},
        {"Kravolt", "FeildSize=3", TOLD, "not a setting of Kravolt; kept in the file",
         [](const Loaded& l) { return l.game.fieldSize == FIELD_SIZE_NORMAL; }},
        {"Kravolt", "WindowX=left", REFUSED, "not a number: WindowX",
         [](const Loaded& l) { return l.window.x == PLACEMENT_DEFAULT; }},
        {"Kravolt", "PauseOnFocusLoss=1", GOOD, nullptr,
         [](const Loaded& l) { return l.options.pauseOnFocusLoss; }},
        {"Palette", "Red=#ff0000", REFUSED,
         "not a colour: Red is r,g,b, numbers from 0 to 255; it takes its default, 255,0,0",
         [](const Loaded& l) {
             // Red sits at index 5 of the palette. Its default is 255,0,0, so red and green
             // together tell it from a white or a black entry.
             return l.palette.colors[5].red == 255 && l.palette.colors[5].green == 0;
         }},
        {"Palette", "Red=10,20,30", GOOD, nullptr,
         [](const Loaded& l) { return l.palette.colors[5].green == 20; }},
        {"Palette", "Mauve=1,2,3", TOLD, "not a setting of Kravolt", nullptr},
        {"Palette", "Mono=1", GOOD, nullptr, [](const Loaded& l) { return l.palette.mono; }},
        {"Keys", "Fire=Ctrl", REFUSED,
         "not a key code: Fire is a key code from 0 to 255; it takes its default, 32",
         [](const Loaded& l) { return l.game.keys.fire == 32; }},
        {"Keys", "Fire=17", GOOD, nullptr, [](const Loaded& l) { return l.game.keys.fire == 17; }},
        {"Keys", "Jump=32", TOLD, "not a setting of Kravolt", nullptr},
        {"Kravolt", "BoardName=Web Ace", GOOD, nullptr,
         [](const Loaded& l) { return strcmp(l.page.boardName, "Web Ace") == 0; }},
        {"Kravolt", "BoardName=Zo\xc3\xab", REFUSED, "not a name: BoardName is 1 to 24",
         [](const Loaded& l) { return l.page.boardName[0] == '\0'; }},
        {"Kravolt", "BoardName=a name of twenty-five chars", REFUSED, "too long: BoardName",
         [](const Loaded& l) { return l.page.boardName[0] == '\0'; }},
        {"Kravolt", "BoardAutoSubmit=1", GOOD, nullptr,
         [](const Loaded& l) { return l.page.boardAutoSubmit; }},
        {"Kyes", "Fire=17", TOLD, "not a section of Kravolt; kept in the file",
         [](const Loaded& l) { return l.game.keys.fire == 32; }},
    };
    for (const LineCase& c : cases) {
        const std::string text =
            std::string("[Kravolt]\nHiScore=dword:7\n[") + c.section + "]\n" + c.line + "\n";
        SCOPED_TRACE(c.line);
        IniLoad load = Load(text);
        // A GOOD case also picks the told list here, but does not use it: its branch checks both
        // lists directly.
        const std::vector<IniBadLine>& lines =
            c.outcome == REFUSED ? IniBadLines() : IniToldLines();
        // A told line is not a bad one, so only a refusal changes the result of the load.
        EXPECT_EQ(load, c.outcome == REFUSED ? INI_SOME_BAD : INI_LOADED);
        if (c.outcome == GOOD) {
            // This also shows that a load clears the lists, since refused and told cases have run
            // before some of the good ones.
            EXPECT_TRUE(IniBadLines().empty());
            EXPECT_TRUE(IniToldLines().empty());
        } else {
            // Fatal on purpose, as the first entry is indexed next. A failure here ends the whole
            // test, and the later cases do not run.
            ASSERT_EQ(lines.size(), 1u);
            // The heading of an unknown section is told (line 3), not its values.
            bool heading = std::string(c.why).find("not a section") == 0;
            EXPECT_EQ(lines[0].number, heading ? 3u : 4u);
            // Found at position 0 means the reason starts with the expected text, so a case may
            // give just the opening words.
            EXPECT_EQ(std::string(lines[0].why).find(c.why), 0u) << lines[0].why;
        }
        // A refused value is left out of what is saved; a told one is kept.
        EXPECT_EQ(IniText().find(c.line) != std::string::npos, c.outcome != REFUSED) << IniText();
        Loaded l = Read();
        // One refused or unknown line must not cost the settings around it: dword:7 still reads as
        // 7 in every case.
        EXPECT_EQ(l.window.highScore, 7);
        if (c.holds) {
            EXPECT_TRUE(c.holds(l));
        }
    }
}

TEST(ShellSettingLines, TheNoticeNamesTheLinesLeftOutAndTheNamesKept)
{
    ASSERT_EQ(Load("[Kravolt]\nFeildSize=3\nDrawDelay=fast\n[Keys]\nFire=70\n"), INI_SOME_BAD);
    // The second argument is the name the notice gives for the kept copy of the file; the calls
    // below pass null where no line was refused.
    std::string notice = SettingsNotice("the settings file k.ini", "k.ini.bad");
    EXPECT_NE(notice.find("could not understand a line of the settings file k.ini"),
              std::string::npos) << notice;
    EXPECT_NE(notice.find("line 3: DrawDelay=fast\n    (not a number: DrawDelay is a number from "
                          "0 to 1000; it takes its default, 50)"),
              std::string::npos) << notice;
    EXPECT_NE(notice.find("kept as k.ini.bad"), std::string::npos) << notice;
    EXPECT_NE(notice.find("also does not know a name there:\n\n  line 2: FeildSize=3\n    (not a "
                          "setting of Kravolt; kept in the file)"),
              std::string::npos) << notice;
    // Only names the game does not know: told, and nothing is left out.
    ASSERT_EQ(Load("[Kravolt]\nFeildSize=3\n[Keys]\nJump=70\n"), INI_LOADED);
    notice = SettingsNotice("the settings file k.ini", nullptr);
    EXPECT_EQ(notice.find("Kravolt does not know 2 names in the settings file k.ini:\n\n"), 0u)
        << notice;
    EXPECT_NE(notice.find("line 4: Jump=70"), std::string::npos) << notice;
    EXPECT_NE(notice.find("They are kept in the file as they are"), std::string::npos) << notice;
    // With nothing refused, no value fell back and no copy was set aside, so the wording about
    // either must not appear.
    EXPECT_EQ(notice.find("not saved over"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("default"), std::string::npos) << notice;
    ASSERT_EQ(Load("[Kravolt]\nFieldSize=3\n"), INI_LOADED);
    // An empty notice means there is nothing to tell, so the file's name does not show up either.
    EXPECT_EQ(SettingsNotice("x", nullptr), "");
}
