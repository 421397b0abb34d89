// The INI settings store: the settings store's reads and writes through it,
// bad files, unknown values, the round trip and the atomic save.
#include <gtest/gtest.h>

#include "tests/unit/case_name.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/settings.h"
#include "core/motion.h"
#include "game/flow.h"
#include "game/ship.h"
#include "game/state.h"
#include "sdl/files.h"
#include "shell/formats/ini_store.h"
#include "shell/session/session.h"
#include "shell/session/settings_notice.h"

namespace {

IniLoad Load(const std::string& text)
{
    return LoadIniText(text.data(), text.size());
}

std::string Value(const char* section, const char* name)
{
    std::string v;
    return IniValueText(section, name, &v) ? v : "<absent>";
}

GameSettings loaded;
WindowSettings window;

void LoadAll()
{
    LoadSettings(&loaded);
    LoadWindowSettings(&window);
}

}  // namespace

TEST(ShellIni, SettingsReadFromTheirSections)
{
    ASSERT_EQ(Load("[Kravolt]\n"
                   "DrawDelay=10\n"
                   "FieldSize=-3\n"
                   "HiScore=dword:4242\n"
                   "[Keys]\n"
                   "Fire=70\n"
                   "[Palette]\n"
                   "Black=0,0,128\n"),
              INI_LOADED);
    LoadAll();
    EXPECT_EQ(loaded.frameDelay, 10);
    EXPECT_EQ(loaded.fieldSize, (12 + 3) * 1024);
    EXPECT_EQ(window.highScore, 4242);
    EXPECT_EQ(loaded.keys.fire, 70);
    EXPECT_EQ(loaded.keys.bomb, 83);  // not given: its default
    PaletteSettings p;
    LoadPaletteSettings(&p);
    EXPECT_EQ(p.colors[0].red, 0);
    EXPECT_EQ(p.colors[0].green, 0);
    EXPECT_EQ(p.colors[0].blue, 128);
}

TEST(ShellIni, NamesIgnoreCaseAndBlanksAroundThem)
{
    ASSERT_EQ(Load("[kravolt]\n  drawdelay =  25 \r\n[KEYS]\nSHIELD=65\n"), INI_LOADED);
    LoadAll();
    EXPECT_EQ(loaded.frameDelay, 25);
    EXPECT_EQ(loaded.keys.shield, 65);
}

TEST(ShellIni, ConversionsAndClampsAreTheRegistrysOwn)
{
    // A FieldSize beyond 8 is clamped; a text number as HiScore is read as
    // its bytes, as the registry reads a string value under a number name.
    ASSERT_EQ(Load("[Kravolt]\nFieldSize=9\nHiScore=12\nDrawDelay=\n[Keys]\nFire=70 and more\n"),
              INI_LOADED);
    LoadAll();
    EXPECT_EQ(loaded.fieldSize, 4096);
    EXPECT_EQ(window.highScore, 0x00003231);  // "12\0" as little-endian bytes
    EXPECT_EQ(loaded.frameDelay, 50);         // empty: the default
    EXPECT_EQ(loaded.keys.fire, 70);          // the number, the words after it let be
    // Text without digits, which the registry converts to 0 (no key at
    // all), is a slip of the player's in the file: the default, and told.
    ASSERT_EQ(Load("[Keys]\nFire=abc\n"), INI_SOME_BAD);
    LoadAll();
    EXPECT_EQ(loaded.keys.fire, defaultKeyBindings.fire);
    ASSERT_EQ(IniBadLines().size(), 1u);
    EXPECT_STREQ(IniBadLines()[0].why,
                 "not a key code: Fire is a key code from 0 to 255; it takes its default, 32");
}

// One line that is not understood, among good ones: that line alone is
// left out and noted, every other value holds.
struct BadLineCase {
    const char* why;
    std::string line;
};

static void PrintTo(const BadLineCase& c, std::ostream* os)
{
    *os << c.why;
}

class ShellIniBadLine : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(ShellIniBadLine, IsLeftOutAndTheOtherValuesHold)
{
    const BadLineCase& c = GetParam();
    ASSERT_EQ(Load("[Kravolt]\nDrawDelay=10\n" + c.line +
                   "\nHiScore=dword:4242\n[Keys]\nFire=70\n[Palette]\nBlack=0,0,128\n"),
              INI_SOME_BAD);
    ASSERT_EQ(IniBadLines().size(), 1u);
    EXPECT_EQ(IniBadLines()[0].number, 3u);
    EXPECT_STRNE(IniBadLines()[0].why, "");
    EXPECT_EQ(IniBadLines()[0].text, c.line.substr(0, INI_BAD_TEXT_KEPT));
    EXPECT_NE(std::string(IniLoadError()).find("line 3: "), std::string::npos) << IniLoadError();
    LoadAll();
    EXPECT_EQ(loaded.frameDelay, 10);
    EXPECT_EQ(window.highScore, 4242);
    EXPECT_FALSE(window.licenseRead);
    EXPECT_EQ(loaded.keys.fire, 70);
    PaletteSettings p;
    LoadPaletteSettings(&p);
    EXPECT_EQ(p.colors[0].blue, 128);
    // The save writes the good values back and never the bad line.
    WindowPlacement w = {WINDOW_MINIMIZED, 0, 0, 0, 0};
    highScore = 0;
    SaveSettings(highScore, fieldSize, &w);
    std::string saved = IniText();
    EXPECT_EQ(("\n" + saved).find("\n" + c.line + "\n"), std::string::npos) << saved;
    ASSERT_EQ(Load(saved), INI_LOADED) << saved;
    EXPECT_EQ(Value("Kravolt", "DrawDelay"), "10");
    EXPECT_EQ(Value("Kravolt", "HiScore"), "dword:4242");
    EXPECT_EQ(Value("Keys", "Fire"), "70");
    EXPECT_EQ(Value("Palette", "Black"), "0,0,128");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellIniBadLine,
    ::testing::Values(
        BadLineCase{"a name cut short", "LicenseR"},
        BadLineCase{"a line that is nothing", "DrawDelay 20"},
        BadLineCase{"junk", "}}{{ -- ?? --"},
        BadLineCase{"binary junk", std::string("\x7f" "ELF\x01\x01\0\0garbage=\xff\xfe", 18)},
        BadLineCase{"a number too large for a dword", "LicenseRead=dword:99999999999"},
        BadLineCase{"a dword just too large", "LicenseRead=dword:4294967296"},
        BadLineCase{"a dword with letters", "LicenseRead=dword:1x"},
        BadLineCase{"a dword with no number", "LicenseRead=dword:"},
        BadLineCase{"a dword cut short", "LicenseRead=dwo"},
        BadLineCase{"a hex value cut short", "LicenseRead=he"},
        BadLineCase{"a hex value with a bad digit", "LicenseRead=hex:01,0g"},
        BadLineCase{"a value with no name", "=1"},
        BadLineCase{"a lone escape byte", "LicenseRead=\x1b[1"},
        BadLineCase{"a line far too long", "DrawDelay=" + std::string(5000, '3')}),
    CaseName());

TEST(ShellIni, OneBadValueCostsOnlyItself)
{
    // The high score's line is bad; the field size, placement and the
    // first-run flag around it are read.
    ASSERT_EQ(Load("[Kravolt]\nLicenseRead=dword:1\nHiScore=dword:99999999999\nFieldSize=2\n"
                   "WindowX=30\nWindowY=40\nWindowW=640\nWindowH=500\n"),
              INI_SOME_BAD);
    LoadAll();
    EXPECT_EQ(window.highScore, 0);
    EXPECT_TRUE(window.licenseRead);
    EXPECT_EQ(loaded.fieldSize, FIELD_SIZE_NORMAL - 2 * 1024);
    EXPECT_EQ(window.x, 30);
    EXPECT_EQ(window.y, 40);
    EXPECT_EQ(window.width, 640);
    EXPECT_EQ(window.height, 500);
}

TEST(ShellIni, ABadLineNeverReplacesAGoodValueOfTheSameName)
{
    ASSERT_EQ(Load("[Kravolt]\nHiScore=dword:5\nHiScore=dword:123456789012\n"), INI_SOME_BAD);
    LoadAll();
    EXPECT_EQ(window.highScore, 5);
}

// A heading that is not understood: its values cannot be placed, and none
// of them lands in the section above; the next good heading ends it.
TEST(ShellIni, ValuesUnderABadHeadingAreLeftOutUntilTheNext)
{
    const std::string longHeading = "[" + std::string(5000, 'P') + "]";
    for (const std::string& heading :
         {std::string("[Palette"), std::string("[ ]"), std::string("[]"),
          std::string("  [Pal\x01" "ette]"), longHeading}) {
        ASSERT_EQ(Load("[Kravolt]\nDrawDelay=10\n" + heading +
                       "\nBlack=0,0,128\n; a note\n[Keys]\nFire=70\n"),
                  INI_SOME_BAD)
            << heading.substr(0, 20);
        ASSERT_EQ(IniBadLines().size(), 2u) << heading.substr(0, 20);
        EXPECT_EQ(IniBadLines()[0].number, 3u);
        EXPECT_EQ(IniBadLines()[1].number, 4u);
        EXPECT_EQ(IniBadLines()[1].text, "Black=0,0,128");
        LoadAll();
        EXPECT_EQ(loaded.frameDelay, 10);
        EXPECT_EQ(loaded.keys.fire, 70);
        EXPECT_EQ(Value("Kravolt", "Black"), "<absent>");
        EXPECT_EQ(Value("Palette", "Black"), "<absent>");
    }
}

TEST(ShellIni, AValueBeforeTheFirstSectionIsLeftOut)
{
    ASSERT_EQ(Load("DrawDelay=10\n[Kravolt]\nHiScore=dword:77\n"), INI_SOME_BAD);
    ASSERT_EQ(IniBadLines().size(), 1u);
    EXPECT_EQ(IniBadLines()[0].number, 1u);
    LoadAll();
    EXPECT_EQ(loaded.frameDelay, 50);
    EXPECT_EQ(window.highScore, 77);
}

// Line ends of every system, and an editor's byte-order mark, are no bad lines.
TEST(ShellIni, LineEndsAndAByteOrderMarkReadAsLines)
{
    for (const char* text : {"[Kravolt]\r\nDrawDelay=10\r\nHiScore=dword:77\r\n",
                             "[Kravolt]\rDrawDelay=10\rHiScore=dword:77",
                             "\xEF\xBB\xBF[Kravolt]\nDrawDelay=10\n\nHiScore=dword:77\n",
                             "\xEF\xBB\xBF[Kravolt]\r\n\r\nDrawDelay=10\r\r\nHiScore=dword:77"}) {
        EXPECT_EQ(Load(text), INI_LOADED) << text << IniLoadError();
        LoadAll();
        EXPECT_EQ(loaded.frameDelay, 10) << text;
        EXPECT_EQ(window.highScore, 77) << text;
    }
}

TEST(ShellIni, LinesAreNumberedAsAnEditorCountsThem)
{
    ASSERT_EQ(Load("[Kravolt]\r\n\r\nbad one\r\nDrawDelay=10\rbad two\n\nbad three"), INI_SOME_BAD);
    ASSERT_EQ(IniBadLines().size(), 3u);
    EXPECT_EQ(IniBadLines()[0].number, 3u);
    EXPECT_EQ(IniBadLines()[1].number, 5u);
    EXPECT_EQ(IniBadLines()[2].number, 7u);
    EXPECT_EQ(IniBadLines()[2].text, "bad three");
}

// A text of many thousand values loads whole, past 1 MiB too; a line past
// the bound on a line is the only one not understood.
TEST(ShellIni, AFullSizedTextLoadsEveryValue)
{
    std::string text = "[Kravolt]\nHiScore=dword:31\n[Many]\n";
    int n = 0;
    while (text.size() < (1u << 20) - 32) {
        text += "V" + std::to_string(n) + "=" + std::to_string(n + 1) + "\n";
        n++;
    }
    ASSERT_EQ(Load(text), INI_LOADED);
    EXPECT_EQ(Value("Many", "V0"), "1");
    EXPECT_EQ(Value("Many", ("v" + std::to_string(n - 1)).c_str()), std::to_string(n));
    LoadAll();
    EXPECT_EQ(window.highScore, 31);
    std::string longer = text + std::string(64, '#') + "\n" + "[Kravolt]\nDrawDelay=10\n";
    ASSERT_EQ(Load(longer), INI_LOADED);
    LoadAll();
    EXPECT_EQ(window.highScore, 31);
    EXPECT_EQ(loaded.frameDelay, 10);
    // One line of 10 MB among them: that line alone is left out.
    std::string huge = "[Kravolt]\nHiScore=dword:31\nWindowX=" + std::string(10u << 20, '7') +
                       "\nDrawDelay=10\n";
    ASSERT_EQ(Load(huge), INI_SOME_BAD);
    ASSERT_EQ(IniBadLines().size(), 1u);
    EXPECT_EQ(IniBadLines()[0].number, 3u);
    LoadAll();
    EXPECT_EQ(window.highScore, 31);
    EXPECT_EQ(loaded.frameDelay, 10);
    for (size_t cut : {INI_MAX_LINE, INI_MAX_LINE + 1}) {
        std::string edge = "[Kravolt]\n;" + std::string(cut - 1, 'x') + "\nDrawDelay=10\n";
        EXPECT_EQ(Load(edge), cut <= INI_MAX_LINE ? INI_LOADED : INI_SOME_BAD) << cut;
    }
}

TEST(ShellIni, NoticeNamesEveryBadLineTheStoreAndTheKeptCopy)
{
    ASSERT_EQ(Load("[Kravolt]\nHiScore=dword:99999999999\nDrawDelay=10\nFi\xff\x01"), INI_SOME_BAD);
    std::string notice = SettingsNotice("the settings file /s/kravolt.ini", "/s/kravolt.ini.bad");
    EXPECT_NE(notice.find("2 lines of the settings file /s/kravolt.ini"), std::string::npos) << notice;
    EXPECT_NE(notice.find("line 2: HiScore=dword:99999999999\n"), std::string::npos) << notice;
    EXPECT_NE(notice.find("line 4: Fi??\n"), std::string::npos) << notice;
    EXPECT_NE(notice.find("kept as /s/kravolt.ini.bad"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("line 3"), std::string::npos) << notice;
    for (char c : notice)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << (int)(unsigned char)c;
    // Without a copy, the notice says the store is left alone.
    EXPECT_NE(SettingsNotice("x", nullptr).find("not saved over it"), std::string::npos);
    // Many bad lines: the first few, then how many more.
    std::string many = "[Kravolt]\n";
    for (int i = 0; i < 20; i++)
        many += "junk\n";
    ASSERT_EQ(Load(many), INI_SOME_BAD);
    notice = SettingsNotice("x", "y");
    EXPECT_NE(notice.find("20 lines"), std::string::npos) << notice;
    EXPECT_NE(notice.find("line 9: junk"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("line 10: junk"), std::string::npos) << notice;
    EXPECT_NE(notice.find("and 12 more"), std::string::npos) << notice;
    // A good load has nothing to say.
    ASSERT_EQ(Load("[Kravolt]\nDrawDelay=10\n"), INI_LOADED);
    EXPECT_EQ(SettingsNotice("x", "y"), "");
}

// The save at exit goes over the store as it is then: still bad, its good
// values and the higher high score are what is saved, the bad line not.
TEST(ShellIni, SaveOverAStoreWithABadLineKeepsItsGoodValues)
{
    const std::string bad = "[Kravolt]\nLicenseRead=dword:1\nHiScore=dword:900\nDrawDelay=25\n"
                            "WindowW=dword:99999999999\n[Keys]\nFire=70\n";
    ShellLoadSettings(bad.data(), bad.size());
    EXPECT_FALSE(ShellSettingsGood());
    EXPECT_EQ(ShellWindowSettings()->highScore, 900);
    highScore = 1200;
    WindowPlacement w = {WINDOW_MINIMIZED, 0, 0, 0, 0};
    ShellSaveSettings(&w, bad.data(), bad.size());
    size_t length = 0;
    std::string saved = ShellSettingsText(&length);
    ASSERT_EQ(Load(saved), INI_LOADED) << saved;
    EXPECT_EQ(Value("Kravolt", "HiScore"), "dword:1200");
    EXPECT_EQ(Value("Kravolt", "DrawDelay"), "25");
    EXPECT_EQ(Value("Kravolt", "WindowW"), "<absent>");
    EXPECT_EQ(Value("Keys", "Fire"), "70");
    ShellLoadSettings(nullptr, 0);
}

TEST(ShellIni, EmptyTextGivesDefaultsAndIsNotBad)
{
    EXPECT_EQ(LoadIniText(nullptr, 0), INI_EMPTY);
    EXPECT_EQ(Load(""), INI_EMPTY);
    LoadAll();
    EXPECT_EQ(loaded.frameDelay, 50);
}

TEST(ShellIni, UnknownValuesSectionsAndCommentsSurviveASave)
{
    const std::string text =
        "; kept at the top\n"
        "[Kravolt]\n"
        "Colour=blue\n"
        "# a note\n"
        "HiScore=dword:100\n"
        "[Other]\n"
        "Thing=1\n";
    ASSERT_EQ(Load(text), INI_LOADED);
    LoadAll();
    highScore = 250;
    fieldSize = 4096;
    WindowPlacement w = {WINDOW_NORMAL, 10, 20, 810, 640};
    SaveSettings(highScore, fieldSize, &w);
    EXPECT_EQ(IniText(),
              "; kept at the top\n"
              "[Kravolt]\n"
              "Colour=blue\n"
              "# a note\n"
              "HiScore=dword:250\n"
              "LicenseRead=dword:1\n"
              "FieldSize=8\n"
              "Maximized=0\n"
              "WindowX=10\n"
              "WindowY=20\n"
              "WindowW=800\n"
              "WindowH=620\n"
              "[Other]\n"
              "Thing=1\n");
}

TEST(ShellIni, RoundTripGivesTheSameSettings)
{
    ASSERT_EQ(Load(""), INI_EMPTY);
    LoadAll();
    highScore = 77777;
    fieldSize = 20480;
    WindowPlacement w = {WINDOW_MAXIMIZED, 0, 0, 0, 0};
    SaveSettings(highScore, fieldSize, &w);
    std::string saved = IniText();
    ASSERT_EQ(Load(saved), INI_LOADED);
    LoadSettings(&loaded);
    WindowSettings ws;
    LoadWindowSettings(&ws);
    EXPECT_EQ(ws.highScore, 77777);
    EXPECT_EQ(loaded.fieldSize, 20480);
    EXPECT_TRUE(ws.maximized);
    EXPECT_TRUE(ws.licenseRead);
    EXPECT_EQ(ws.width, PLACEMENT_DEFAULT);  // a maximised exit stores no placement
    EXPECT_EQ(IniText(), saved);
}

TEST(ShellIni, HighScoreOfZeroLeavesTheStoredOne)
{
    ASSERT_EQ(Load("[Kravolt]\nHiScore=dword:5000\n"), INI_LOADED);
    LoadAll();
    highScore = 0;  // as after a game that scored nothing with a lost read
    WindowPlacement w = {WINDOW_MINIMIZED, 0, 0, 0, 0};
    SaveSettings(highScore, fieldSize, &w);
    EXPECT_EQ(Value("Kravolt", "HiScore"), "dword:5000");
    EXPECT_EQ(Value("Kravolt", "Maximized"), "<absent>");
}

TEST(ShellIni, TextValueLongerThanTheBufferCountsAsAbsent)
{
    ASSERT_EQ(Load("[Kravolt]\nDrawDelay=" + std::string(40, '7') + "\n"), INI_LOADED);
    LoadAll();
    EXPECT_EQ(loaded.frameDelay, 50);
}

TEST(ShellIni, SectionsOfTheRegistryPaths)
{
    EXPECT_EQ(IniSectionFor("SOFTWARE\\Games\\Kravolt\\"), "Kravolt");
    EXPECT_EQ(IniSectionFor("SOFTWARE\\Games\\Kravolt\\Palette\\"), "Palette");
    EXPECT_EQ(IniSectionFor("software\\games\\kravolt\\Keys"), "Keys");
    EXPECT_EQ(IniSectionFor("SOFTWARE\\Other"), "SOFTWARE\\Other");
}

class ShellIniFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "kravolt-ini-XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }
    std::string dir;
};

TEST_F(ShellIniFile, PathFollowsTheXdgConfigHome)
{
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    EXPECT_EQ(SettingsFilePath(), dir + "/kravolt/kravolt.ini");
    setenv("XDG_CONFIG_HOME", "relative/place", 1);
    setenv("HOME", dir.c_str(), 1);
    EXPECT_EQ(SettingsFilePath(), dir + "/.config/kravolt/kravolt.ini");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsFilePath(), dir + "/.config/kravolt/kravolt.ini");
}

TEST_F(ShellIniFile, AtomicSaveReplacesTheFileWhole)
{
    std::string path = dir + "/kravolt/kravolt.ini";
    std::string text;
    EXPECT_EQ(ReadSettingsFile(path, INI_MAX_LINE, &text), FILE_MISSING);
    // A missing folder is a failure; the folder's owner makes it.
    EXPECT_FALSE(WriteFileAtomic(path, "[Kravolt]\nHiScore=dword:1\n", 26));
    EXPECT_NE(access((dir + "/kravolt").c_str(), F_OK), 0);
    ASSERT_TRUE(MakeParentDirectories(path));
    ASSERT_TRUE(WriteFileAtomic(path, "[Kravolt]\nHiScore=dword:1\n", 26));
    ASSERT_EQ(ReadSettingsFile(path, INI_MAX_LINE, &text), FILE_READ);
    EXPECT_EQ(text, "[Kravolt]\nHiScore=dword:1\n");
    // An open descriptor of the old file still reads the old text: the new
    // one was renamed over it, not written into it.
    FILE* old = fopen(path.c_str(), "rb");
    ASSERT_NE(old, nullptr);
    ASSERT_TRUE(WriteFileAtomic(path, "[Kravolt]\nHiScore=dword:22\n", 27));
    char buffer[64] = {};
    size_t n = fread(buffer, 1, sizeof buffer - 1, old);
    fclose(old);
    EXPECT_EQ(std::string(buffer, n), "[Kravolt]\nHiScore=dword:1\n");
    ASSERT_EQ(ReadSettingsFile(path, INI_MAX_LINE, &text), FILE_READ);
    EXPECT_EQ(text, "[Kravolt]\nHiScore=dword:22\n");
    // Nothing left beside it.
    std::string listing = dir + "/kravolt";
    std::string command = "test $(ls -A '" + listing + "' | wc -l) -eq 1";
    EXPECT_EQ(system(command.c_str()), 0);
}

TEST_F(ShellIniFile, FailedSaveLeavesTheOldFile)
{
    std::string path = dir + "/kravolt.ini";
    ASSERT_TRUE(WriteFileAtomic(path, "[Kravolt]\nHiScore=dword:9\n", 26));
    // The folder cannot take the new file: the old one stays as it was.
    ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
    bool wrote = WriteFileAtomic(path, "[Kravolt]\n", 10);
    chmod(dir.c_str(), 0700);
    if (geteuid() != 0) {
        EXPECT_FALSE(wrote);
        std::string text;
        ASSERT_EQ(ReadSettingsFile(path, INI_MAX_LINE, &text), FILE_READ);
        EXPECT_EQ(text, "[Kravolt]\nHiScore=dword:9\n");
    }
    // A path whose folder is a file cannot be written either, for anyone.
    EXPECT_FALSE(WriteFileAtomic(path + "/inside.ini", "x", 1));
    std::string text;
    ASSERT_EQ(ReadSettingsFile(path, INI_MAX_LINE, &text), FILE_READ);
}

TEST_F(ShellIniFile, DirectoryIsUnreadableAsASettingsFile)
{
    std::string text = "left over";
    EXPECT_EQ(ReadSettingsFile(dir, INI_MAX_LINE, &text), FILE_UNREADABLE);
    EXPECT_EQ(text, "");
}
