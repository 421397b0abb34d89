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
#include "sdl/settings_file.h"
#include "shell/ini_store.h"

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
    ASSERT_EQ(Load("[Kravolt]\nFieldSize=9\nHiScore=12\nDrawDelay=\n[Keys]\nFire=abc\n"),
              INI_LOADED);
    LoadAll();
    EXPECT_EQ(loaded.fieldSize, 4096);
    EXPECT_EQ(window.highScore, 0x00003231);  // "12\0" as little-endian bytes
    EXPECT_EQ(loaded.frameDelay, 50);         // empty: the default
    EXPECT_EQ(loaded.keys.fire, 0);    // text without digits converts to 0
}

struct BadCase {
    const char* why;
    std::string text;
};

static void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.why;
}

class ShellIniBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(ShellIniBad, GivesEveryDefault)
{
    ASSERT_EQ(Load("[Kravolt]\nDrawDelay=10\nHiScore=dword:99\n"), INI_LOADED);
    LoadAll();
    ASSERT_EQ(loaded.frameDelay, 10);
    EXPECT_EQ(Load(GetParam().text), INI_BAD) << GetParam().why;
    EXPECT_STRNE(IniLoadError(), "");
    LoadAll();
    EXPECT_EQ(loaded.frameDelay, 50);
    EXPECT_EQ(window.highScore, 0);
    EXPECT_EQ(loaded.fieldSize, FIELD_SIZE_NORMAL);
    EXPECT_EQ(loaded.keys.shield, 9);
    EXPECT_EQ(Value("Kravolt", "DrawDelay"), "<absent>");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellIniBad,
    ::testing::Values(BadCase{"a binary file", std::string("\x7f" "ELF\x01\x01\0\0garbage", 16)},
                      BadCase{"a value before any section", "DrawDelay=10\n[Kravolt]\n"},
                      BadCase{"a line that is nothing", "[Kravolt]\nDrawDelay 10\n"},
                      BadCase{"an unclosed heading", "[Kravolt\nDrawDelay=10\n"},
                      BadCase{"an empty heading", "[ ]\n"},
                      BadCase{"a value with no name", "[Kravolt]\n=10\n"},
                      BadCase{"a number too large", "[Kravolt]\nHiScore=dword:4294967296\n"},
                      BadCase{"a number with letters", "[Kravolt]\nHiScore=dword:12x\n"},
                      BadCase{"a line far too long",
                              "[Kravolt]\nDrawDelay=" + std::string(5000, '1') + "\n"}),
    CaseName());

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
    SaveSettings(&w);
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
    SaveSettings(&w);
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
    SaveSettings(&w);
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
    EXPECT_EQ(ReadSettingsFile(path, &text), INI_FILE_MISSING);
    ASSERT_TRUE(WriteFileAtomic(path, "[Kravolt]\nHiScore=dword:1\n", 26));  // makes the folder
    ASSERT_EQ(ReadSettingsFile(path, &text), INI_FILE_READ);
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
    ASSERT_EQ(ReadSettingsFile(path, &text), INI_FILE_READ);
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
        ASSERT_EQ(ReadSettingsFile(path, &text), INI_FILE_READ);
        EXPECT_EQ(text, "[Kravolt]\nHiScore=dword:9\n");
    }
    // A path whose folder is a file cannot be written either, for anyone.
    EXPECT_FALSE(WriteFileAtomic(path + "/inside.ini", "x", 1));
    std::string text;
    ASSERT_EQ(ReadSettingsFile(path, &text), INI_FILE_READ);
}

TEST_F(ShellIniFile, DirectoryIsUnreadableAsASettingsFile)
{
    std::string text = "left over";
    EXPECT_EQ(ReadSettingsFile(dir, &text), INI_FILE_UNREADABLE);
    EXPECT_EQ(text, "");
}
