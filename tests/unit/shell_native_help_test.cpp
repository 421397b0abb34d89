// The native help texts: they speak of the settings file and not of the
// registry, name every key the native program adds and the game
// controller, and each fits one box on a 1280 x 720 screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/help_text.h"
#include "game/state.h"
#include "sdl/help_text.h"
#include "shell/session/gamepad.h"

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

// A box of SDL's on X11 is 23 pixels a line and about 130 of margins,
// button and window frame: 24 lines fill 720 pixels.
const size_t MOST_LINES = 24;

const std::string PATH = "/home/player/.config/kravolt/kravolt.ini";

}  // namespace

TEST(NativeHelp, EveryBoxFitsTheScreen)
{
    highScore = 1234567;
    const std::string boxes[] = {NativeAbout(), NativeKeysHelp(), NativePlayHelp(),
                                 NativeSettingsHelp(PATH), NativeSettingsHelp(""),
                                 NativeSettingsHelpMore()};
    highScore = 0;
    for (const std::string& text : boxes) {
        std::vector<std::string> lines = Lines(text);
        EXPECT_LE(lines.size(), MOST_LINES) << text;
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), HELP_LINE_WIDTH) << line;
            EXPECT_EQ(line.find('\r'), std::string::npos) << line;
        }
    }
}

TEST(NativeHelp, TheKeysIncludeTheNativeOnesAndTheControllerItsMapping)
{
    std::string keys = NativeKeysHelp();
    for (const char* key : {"Left, Right Arrow", "Space Bar", "Tab", "Esc", "F1-F12", "-,+",
                            "n, N", "Ctrl+N", "Ctrl+H", "Ctrl+B", "Alt+Enter", "Ctrl+Q",
                            "Alt+F4"})
        EXPECT_NE(keys.find(key), std::string::npos) << key;
    // The controller's lines as the shell gives them, then the notes on play.
    std::string play = NativePlayHelp();
    std::string pad = PlainLines(PAD_HELP);
    EXPECT_EQ(play.substr(0, pad.size()), pad);
    EXPECT_NE(play.find("Note: You have 3 lives"), std::string::npos);
    EXPECT_NE(play.find("New features in version 1.95"), std::string::npos);
}

TEST(NativeHelp, TheSettingsAreTheFileNotTheRegistry)
{
    std::string all = NativeSettingsHelp(PATH) + NativeSettingsHelpMore();
    EXPECT_EQ(all.find("HKEY"), std::string::npos);
    EXPECT_EQ(all.find("string value"), std::string::npos);
    EXPECT_NE(NativeSettingsHelp(PATH).find("\n    " + PATH + "\n"), std::string::npos);
    EXPECT_NE(NativeSettingsHelp("").find("XDG_CONFIG_HOME"), std::string::npos);
    for (const char* word : {"[Kravolt]", "[Palette]", "[Keys]", "close the game", "edit",
                             "FieldSize", "DrawDelay", "PauseOnFocusLoss", "Fullscreen",
                             "Maximized", "WindowX", "HiScore = dword:", "Mono", "DkMagenta",
                             "<r,g,b>", "Shield", "CtrClockwise", "RevThrust", "Bomb",
                             "<key code>", "defaults"})
        EXPECT_NE(all.find(word), std::string::npos) << word;
}

TEST(NativeHelp, LongLinesBreakAtBlanksAndKeepTheirIndent)
{
    std::string line = "    " + std::string(40, 'a') + " " + std::string(40, 'b');
    EXPECT_EQ(PlainLines(line.c_str()),
              "    " + std::string(40, 'a') + "\n" + std::string(40, 'b'));
    EXPECT_EQ(PlainLines("one\r\ntwo"), "one\ntwo");
    // Nowhere to break it: where it must.
    std::string unbroken(90, 'x');
    EXPECT_EQ(PlainLines(unbroken.c_str()), std::string(76, 'x') + "\n" + std::string(14, 'x'));
    // A path longer than a line, after the last of its slashes that fits.
    std::string dir = "/" + std::string(50, 'd') + "/" + std::string(20, 'e') + "/";
    std::string path = dir + "kravolt/kravolt.ini";
    EXPECT_EQ(PlainLines(("file " + path + " (it is a folder): defaults").c_str()),
              "file\n" + dir + "\nkravolt/kravolt.ini (it is a folder): defaults");
    std::string settings = NativeSettingsHelp(path);
    std::string shown = "\n    /" + std::string(50, 'd') + "/\n" + std::string(20, 'e') +
                        "/kravolt/kravolt.ini\n";
    EXPECT_NE(settings.find(shown), std::string::npos) << settings;
}
