// The table of settings: held against the Windows program's settings help,
// its defaults those of the game, and a player's text read strictly while
// stored text is read as the game always read it.
#include <gtest/gtest.h>

#include <ctype.h>
#include <string.h>

#include <set>
#include <string>
#include <utility>

#include "app/help_text.h"
#include "app/setting_table.h"
#include "app/settings_help.h"
#include "core/motion.h"
#include "game/reset.h"

namespace {

// Holds the table settingRows against the help texts, the game's defaults and the readers and
// writers of setting text. HelpNames collects section and name pairs from the Windows help, and a
// set of the same pairs is built from the table, so the two compare whatever their order. Defaults
// gives each test fresh values, and Text shows a row's value as the table writes it, which is how
// most results are compared. SettingFromText is the strict reader, returning nullptr or a reason
// for refusing; SettingFromStoredText takes whatever it is given.
typedef std::set<std::pair<int, std::string>> Names;  // section, name

// The names the settings help gives before each " = ", under the heading
// that opens each section's list, up to the empty line that ends it.
Names HelpNames(const std::string& help)
{
    // The headings have to match the help's wording exactly; rewording one there fails the test
    // here.
    const struct {
        const char* heading;
        SettingSection section;
    } lists[] = {
        {"Here are some of the items you can set:", SECTION_MAIN},
        {"Under the subkey Palette, you may set the following values:", SECTION_PALETTE},
        {"Under the subkey Keys, you may set the following values:", SECTION_KEYS},
    };
    Names names;
    for (const auto& list : lists) {
        size_t start = help.find(list.heading);
        EXPECT_NE(start, std::string::npos) << list.heading;
        // EXPECT_NE does not stop the function, and searching on from npos would give a
        // meaningless block.
        if (start == std::string::npos)
            continue;
        // Skips the rest of the heading's line and its two-character line end, so that the
        // heading's own words are not taken for names.
        start = help.find("\r\n", start) + 2;
        size_t end = help.find("\r\n\r\n", start);
        std::string block = help.substr(start, end - start);
        size_t lineStart = 0;
        while (lineStart < block.size()) {
            size_t lineEnd = block.find("\r\n", lineStart);
            // The empty line that ends the list is cut off with its line ends, so the block's last
            // line has none of its own.
            if (lineEnd == std::string::npos)
                lineEnd = block.size();
            std::string line = block.substr(lineStart, lineEnd - lineStart);
            // A line without the sign is kept whole, so every word in it counts as a name. That
            // lets a run of names spread over several lines.
            line = line.substr(0, line.find(" = "));
            std::string word;
            // The added space ends the last word; without it a name that closes the line would
            // never be inserted. Any character that is not a letter separates names, so
            // {WindowX,WindowY} gives two.
            for (char c : line + " ") {
                if (isalpha((unsigned char)c)) {
                    word.push_back(c);
                } else if (!word.empty()) {
                    names.insert({list.section, word});
                    word.clear();
                }
            }
            lineStart = lineEnd + 2;
        }
    }
    return names;
}

// Returns a new copy on each call, so a value changed for one row or case cannot leak into the
// next.
SettingValues Defaults()
{
    SettingValues v;
    SetSettingDefaults(&v);
    return v;
}

// Returns a std::string, so results compare by content and outlive the local buffer.
std::string Text(const SettingRow& row, const SettingValues& v)
{
    char text[SETTING_TEXT_SIZE];
    SettingToText(row, v, text, sizeof text);
    return text;
}

}  // namespace

TEST(SettingTable, TheWindowsHelpNamesEveryTextValueOfTheRegistryAndNoOther)
{
    // The help tells the player to make every value a string: the numbers
    // the game keeps as dwords (the high score, the first-run flag) are not
    // in it.
    Names inTable;
    for (const SettingRow& row : settingRows)
        if ((row.builds & IN_WINDOWS) && !row.dword)
            inTable.insert({row.section, row.name});
    Names inHelp = HelpNames(SETTINGS_HELP);
    // Fixes the count as well, so a name dropped from both the help and the table does not go
    // unnoticed.
    EXPECT_EQ(inHelp.size(), 31u);
    EXPECT_EQ(inHelp, inTable);
    for (const SettingRow& row : settingRows) {
        if ((row.builds & IN_WINDOWS) && row.dword) {
            // Searches the whole help and not just the three lists, so a dword's name may not turn
            // up in the running text either.
            EXPECT_EQ(strstr(SETTINGS_HELP, row.name), nullptr) << row.name;
        }
    }
}

TEST(SettingTable, RowsAreFoundOnceByTheirSectionAndName)
{
    for (const SettingRow& row : settingRows) {
        // Compares addresses, not contents: if two rows shared a section and a name, the search
        // could return only one of them and the other would fail here.
        EXPECT_EQ(FindSetting(SettingSectionName(row.section), row.name), &row) << row.name;
        std::string lower = row.name;
        for (char& c : lower)
            c = (char)tolower((unsigned char)c);
        // Names are found whatever their case.
        EXPECT_EQ(FindSetting(SettingSectionName(row.section), lower.c_str()), &row) << lower;
        EXPECT_NE(row.label, nullptr);
        EXPECT_NE(row.help, nullptr);
    }
    // A misspelt name, a right name under the wrong section and a misspelt section all find
    // nothing; the search does not fall back on another section.
    EXPECT_EQ(FindSetting("Kravolt", "FeildSize"), nullptr);
    EXPECT_EQ(FindSetting("Keys", "FieldSize"), nullptr);
    EXPECT_EQ(FindSetting("Kyes", "Fire"), nullptr);
    EXPECT_STREQ(SettingKeyPath(SECTION_KEYS), "SOFTWARE\\Games\\Kravolt\\Keys\\");
}

TEST(SettingTable, TheDefaultsAreTheGamesOwn)
{
    SettingValues v = Defaults();
    EXPECT_EQ(v.game.frameDelay, defaultGameSettings.frameDelay);
    EXPECT_EQ(v.game.fieldSize, FIELD_SIZE_NORMAL);
    // Compares the bindings as raw bytes, so a key added to the struct is covered without a change
    // here.
    EXPECT_EQ(memcmp(&v.game.keys, &defaultKeyBindings, sizeof v.game.keys), 0);
    for (int i = 0; i < COLOR_COUNT; i++) {
        EXPECT_EQ(v.palette.colors[i].red, defaultColors[i].red) << colorNames[i];
        EXPECT_EQ(v.palette.colors[i].green, defaultColors[i].green) << colorNames[i];
        EXPECT_EQ(v.palette.colors[i].blue, defaultColors[i].blue) << colorNames[i];
    }
    EXPECT_FALSE(v.palette.mono);
    EXPECT_EQ(v.window.x, PLACEMENT_DEFAULT);
    EXPECT_EQ(v.window.height, PLACEMENT_DEFAULT);
    EXPECT_EQ(v.window.highScore, 0);
    EXPECT_FALSE(v.window.licenseRead);
    EXPECT_FALSE(v.pauseOnFocusLoss);
    EXPECT_FALSE(v.fullscreen);
    EXPECT_STREQ(v.boardName, "");
    EXPECT_FALSE(v.boardAutoSubmit);
}

TEST(SettingTable, EveryValueWrittenAsTextReadsBackTheSame)
{
    SettingValues v = Defaults();
    // These values are set away from the usual ones so that a row whose text is not read back
    // shows up: its field would keep the default in the fresh copy below.
    v.game.fieldSize = 4096;
    v.game.keys.fire = 0;
    v.palette.colors[3] = Rgb{1, 2, 3};
    v.window.x = -1920;
    v.window.maximized = true;
    strcpy(v.boardName, "Web Ace");
    v.boardAutoSubmit = true;
    for (const SettingRow& row : settingRows) {
        SettingValues back = Defaults();
        std::string text = Text(row, v);
        EXPECT_EQ(SettingFromText(row, text.c_str(), &back), nullptr) << row.name << "=" << text;
        // This compares text with text and would miss a value that is written wrongly but
        // consistently. The two fixed strings after the loop guard against that.
        EXPECT_EQ(Text(row, back), text) << row.name;
    }
    // The smallest field, 4096, is written as 8, the top of the text's range from -8 to 8.
    EXPECT_EQ(Text(settingRows[SETTING_FIELD_SIZE], v), "8");
    EXPECT_EQ(Text(settingRows[SETTING_FIRST_COLOR + 3], v), "1,2,3");
}

TEST(SettingTable, APlayersTextMustHoldWhatTheGameReads)
{
    // One text for one setting. If it is accepted, shown is the value as written back, which may
    // differ from what was typed; if it is refused, why is compared with the start of the reason
    // only.
    struct Case {
        const char* section;
        const char* name;
        const char* text;
        const char* shown;  // nullptr: refused
        const char* why;    // the start of the refusal
    };
    // Refusing and adjusting differ by setting. DrawDelay 5000 is refused, but FieldSize 12 is
    // pulled back to 8. Text after a number is ignored, so 20 ms gives 20. A colour part keeps its
    // low byte, so 300 becomes 300 - 256 = 44, and parts left out become 255; a comma with nothing
    // after it is still refused. An empty BoardName is accepted, although the reason text speaks
    // of 1 to 24 characters.
    const Case cases[] = {
        {"Kravolt", "DrawDelay", "fast", nullptr,
         "not a number: DrawDelay is a number from 0 to 1000"},
        {"Kravolt", "DrawDelay", "", nullptr, "not a number"},
        {"Kravolt", "DrawDelay", "5000", nullptr, "out of range: DrawDelay is a number from 0"},
        {"Kravolt", "DrawDelay", "-5", nullptr, "out of range"},
        {"Kravolt", "DrawDelay", " 20 ms", "20", nullptr},
        {"Kravolt", "DrawDelay", "0", "0", nullptr},
        {"Kravolt", "FieldSize", "big", nullptr,
         "not a number: FieldSize is a number from -8 to 8"},
        {"Kravolt", "FieldSize", "+3", "3", nullptr},
        {"Kravolt", "FieldSize", "12", "8", nullptr},
        {"Kravolt", "FieldSize", "-2147483648", "-8", nullptr},
        {"Palette", "Grey", "#808080", nullptr, "not a colour: Grey is r,g,b"},
        {"Palette", "Grey", "0,green", nullptr, "not a colour"},
        {"Palette", "Grey", "10,20,", nullptr, "not a colour"},
        {"Palette", "Grey", "300,20", "44,20,255", nullptr},
        {"Palette", "Grey", "128", "128,255,255", nullptr},
        {"Palette", "Mono", "1", "1", nullptr},
        {"Palette", "Mono", "yes", "0", nullptr},
        {"Keys", "Fire", "Ctrl", nullptr,
         "not a key code: Fire is a key code from 0 to 255"},
        {"Keys", "Fire", "256", nullptr, "out of range"},
        {"Keys", "Fire", "0", "0", nullptr},
        {"Keys", "Fire", "17", "17", nullptr},
        // The page's player on its board: the board's rule for names.
        {"Kravolt", "BoardName", "Web Ace", "Web Ace", nullptr},
        {"Kravolt", "BoardName", "~!#;=[x]", "~!#;=[x]", nullptr},
        {"Kravolt", "BoardName", "", "", nullptr},
        {"Kravolt", "BoardName", "123456789012345678901234", "123456789012345678901234", nullptr},
        {"Kravolt", "BoardName", "1234567890123456789012345", nullptr,
         "too long: BoardName is 1 to 24 letters, digits, signs or spaces, with no space at "
         "either end"},
        {"Kravolt", "BoardName", " Ace", nullptr, "not a name: BoardName is 1 to 24"},
        {"Kravolt", "BoardName", "Ace ", nullptr, "not a name"},
        {"Kravolt", "BoardName", "Zo\xc3\xab", nullptr, "not a name"},
        {"Kravolt", "BoardName", "A\tB", nullptr, "not a name"},
        {"Kravolt", "BoardAutoSubmit", "1", "1", nullptr},
        {"Kravolt", "BoardAutoSubmit", "on", "0", nullptr},
        // The native program's board address: any text that fits.
        {"Kravolt", "Board", " http://h:1", " http://h:1", nullptr},
        {"Kravolt", "Board", "http://a-host-name-of-some-length:8080", nullptr,
         "too long: Board is at most 31 characters"},
    };
    for (const Case& k : cases) {
        const SettingRow* row = FindSetting(k.section, k.name);
        ASSERT_NE(row, nullptr) << k.name;
        SettingValues v = Defaults();
        // Kept to show below that a refused text leaves the setting as it was.
        std::string before = Text(*row, v);
        const char* why = SettingFromText(*row, k.text, &v);
        if (k.shown) {
            // The reason is streamed only when the check fails, and then it is not null.
            EXPECT_EQ(why, nullptr) << k.name << "=" << k.text << ": " << why;
            EXPECT_EQ(Text(*row, v), k.shown) << k.name << "=" << k.text;
        } else {
            // Has to stop the test, because a std::string must not be built from a null pointer on
            // the next line.
            ASSERT_NE(why, nullptr) << k.name << "=" << k.text;
            EXPECT_EQ(std::string(why).find(k.why), 0u) << why;
            EXPECT_EQ(Text(*row, v), before) << k.name << "=" << k.text;
        }
    }
}

TEST(SettingTable, StoredTextIsReadAsTheGameAlwaysReadIt)
{
    struct Case {
        SettingId id;
        const char* text;
        const char* shown;
    };
    // Nothing is refused here, and several texts end differently than in the strict reader.
    // DrawDelay 5000 is kept and -5 turns into 50, while a text without a number reads as 0. The
    // colour #808080 gives 0 for its first part and 255 for the two missing ones. A board name
    // that breaks the rule becomes empty, but a board address that is too long is cut to its first
    // 31 characters.
    const Case cases[] = {
        {SETTING_DRAW_DELAY, "fast", "0"},       {SETTING_DRAW_DELAY, "-5", "50"},
        {SETTING_DRAW_DELAY, "5000", "5000"},    {SETTING_FIELD_SIZE, "x", "0"},
        {SETTING_FIELD_SIZE, "-20", "-8"},       {SETTING_FIRST_KEY, "Ctrl", "0"},
        {SETTING_FIRST_COLOR, "#808080", "0,255,255"}, {SETTING_MAXIMIZED, "11", "1"},
        {SETTING_WINDOW_X, "left", "0"},
        // A name the board would refuse is no name.
        {SETTING_BOARD_NAME, "Ace", "Ace"},        {SETTING_BOARD_NAME, " Ace", ""},
        {SETTING_BOARD_NAME, "A\x7f", ""},
        {SETTING_BOARD_NAME, "a name of twenty-five char", ""},
        {SETTING_BOARD, "http://a-host-name-of-some-length:8080", "http://a-host-name-of-some-leng"},
        {SETTING_BOARD_AUTO_SUBMIT, "1", "1"},   {SETTING_BOARD_AUTO_SUBMIT, "", "0"},
    };
    for (const Case& k : cases) {
        SettingValues v = Defaults();
        // The length is passed along with the text, so the reader is told where it ends.
        SettingFromStoredText(settingRows[k.id], k.text, strlen(k.text), &v);
        EXPECT_EQ(Text(settingRows[k.id], v), k.shown) << settingRows[k.id].name << "=" << k.text;
    }
    SettingValues v = Defaults();
    // A negative stored score reads as 0.
    SettingFromStoredNumber(settingRows[SETTING_HI_SCORE], -3, &v);
    EXPECT_EQ(v.window.highScore, 0);
    // Only 1 counts as read; any other number tried here, such as 2, leaves the flag false.
    SettingFromStoredNumber(settingRows[SETTING_LICENSE_READ], 2, &v);
    EXPECT_FALSE(v.window.licenseRead);
    SettingFromStoredNumber(settingRows[SETTING_LICENSE_READ], 1, &v);
    EXPECT_TRUE(v.window.licenseRead);
}

TEST(SettingTable, ThePortableHelpListsEachRowOfItsBuild)
{
    std::string page = SettingsHelpLines(SECTION_MAIN, IN_PAGE, false);
    EXPECT_NE(page.find("     DrawDelay = <ms> ;"), std::string::npos) << page;
    EXPECT_NE(page.find("     PauseOnFocusLoss = <0/1>"), std::string::npos) << page;
    EXPECT_NE(page.find("     BoardName = <name> ;"), std::string::npos) << page;
    EXPECT_NE(page.find("     BoardAutoSubmit = <0/1> ;"), std::string::npos) << page;
    // Board is searched for with its equals sign, because the bare word would be found inside
    // BoardName, which this page does list.
    for (const char* absent : {"WindowX", "Fullscreen", "HiScore", "Maximized", "Board ="})
        EXPECT_EQ(page.find(absent), std::string::npos) << absent;
    // The two numbers left out of the page's list are named here instead, joined into a phrase.
    EXPECT_EQ(KeptSettingNames(IN_PAGE), "HiScore and LicenseRead");
    std::string native = SettingsHelpLines(SECTION_MAIN, IN_NATIVE, true);
    EXPECT_NE(native.find("     Board = <http"), std::string::npos) << native;
    // The two board settings for the player belong to the page's build alone, just as the board's
    // address belongs to the native one.
    EXPECT_EQ(native.find("BoardName"), std::string::npos) << native;
    EXPECT_EQ(native.find("BoardAutoSubmit"), std::string::npos) << native;
    // The four window settings share one line, with their names in braces and a single value form.
    EXPECT_NE(native.find("     {WindowX,WindowY,WindowW,WindowH} = <n>"), std::string::npos);
    EXPECT_NE(native.find("     HiScore = dword:<n>"), std::string::npos);
    // Every colour once, in a run broken after its commas.
    std::string colours = SettingsHelpLines(SECTION_PALETTE, IN_NATIVE, true);
    // Each name is searched for together with the character that follows it, a comma or, for the
    // last colour, the closing brace. This fixes which colour ends the run.
    for (int i = 0; i < COLOR_COUNT; i++)
        EXPECT_NE(colours.find(std::string(colorNames[i]) + (i + 1 < COLOR_COUNT ? "," : "}")),
                  std::string::npos)
            << colorNames[i];
    // A run too long for one line breaks after a comma and goes on indented.
    EXPECT_NE(colours.find(",\r\n      "), std::string::npos) << colours;
    EXPECT_NE(colours.substr(colours.size() - 2), "\r\n");  // lines are joined, not ended
}
