// The texts of the native help boxes.
#include "sdl/help_text.h"

#include <stdio.h>
#include <string.h>

#include "app/help_text.h"
#include "app/hiscore_text.h"
#include "app/settings_help.h"
#include "shell/formats/frame_controls.h"
#include "shell/session/gamepad.h"
#include "shell/session/session.h"

// Puts together the pages of the help from the fixed texts here, the texts shared with the app and
// the table of settings. Each page but the About box ends in PlainLines, which drops carriage
// returns and wraps, so the sources may mix line ends and hold long lines. The settings page also
// takes the file's path, and the page after it takes the default key codes out of settingRows.
static const char KEYS[] =
    "The following keys control your ship:\n"
    "\n"
    "    Left, Right Arrow .... spin left or right\n"
    "    Down, Up Arrow ..... forward or reverse thrust\n"
    "    Space Bar .............. fire!\n"
    "    Tab ........................ shields\n"
    "    S ............................ smartbomb\n"
    "\n"
    "The following keys control the game:\n"
    "\n"
    "    Esc ......................... pause (again to go on), or stop a replay\n"
    "    F1-F12 .................... restart game at level 1-12\n"
    "    -,+ ........................... shrink or expand all objects\n"
    "    n, N ........................ restore object size to normal\n"
    "    Ctrl+N ..................... new game\n"
    "    Ctrl+H ..................... this help\n"
    "    Ctrl+B ..................... the best games\n"
    "    Ctrl+, ...................... the settings screen\n"
    "    Alt+Enter ................ fullscreen, and back\n"
    "    Ctrl+Q, Alt+F4 ........ quit\n"
    "\n"
    "The keys of the ship can be changed on the settings screen (Ctrl+, or the "
    "help's Settings button) or in kravolt.ini (see its help).";

// A printf format: its single %s takes the file's path in NativeSettingsHelp, so a percent sign
// added to the text must be doubled.
static const char SETTINGS[] =
    "The settings and the high score are kept in the file\n"
    "\n"
    "    %s\n"
    "\n"
    "in three sections, [Kravolt], [Palette] and [Keys], one value a line: "
    "Name=value. The settings screen (Ctrl+,) changes them while the game runs: "
    "the keys count at once, the rest from the next New Game. Or close the "
    "game, edit the file in any text editor and start the game again (the game "
    "writes the file when it closes). A value left out takes its default, so "
    "to go back to the defaults, delete the lines you changed (deleting the "
    "whole file forgets the high score too).\n"
    "\n"
    "In [Kravolt]:\n";

static const char KEY_CODES[] =
    "Key codes: A-Z 65-90, 0-9 48-57, Space 32, Tab 9, Enter 13, Backspace 8, "
    "Shift 16, Ctrl 17, Alt 18 (either side; the left and the right one alone "
    "160 and 161, 162 and 163, 164 and 165), Left 37, Up 38, Right 39, Down 40, "
    "Insert 45, Delete 46, Home 36, End 35, Page Up 33, Page Down 34, the "
    "keypad's 0-9 96-105.\n"
    "\n"
    "Example: Fire = 17 fires with Ctrl.";

std::string PlainLines(const char* text)
{
    std::string s, line;
    for (;; text++) {
        if (*text == '\r')
            continue;
        // The closing null ends a line as "\n" does, so a last line without a line end is wrapped
        // too; it gets no line end of its own.
        if (*text == '\n' || *text == '\0') {
            // Breaks at the last blank that keeps the line within HELP_LINE_WIDTH,
            // keeping a line's leading blanks (the help's indents); a word
            // longer than that (a file's path) breaks after a slash, or
            // where it must, since a box shows no more of a line than its
            // width.
            while (line.size() > HELP_LINE_WIDTH) {
                size_t lead = line.find_first_not_of(' ');
                // The search includes index 76, since the blank there is dropped and leaves a
                // piece of exactly 76 characters. A line of 80 with its last such blank at 70
                // becomes pieces of 70 and 9.
                size_t cut = line.rfind(' ', HELP_LINE_WIDTH);
                // A blank inside the indent does not count, or the piece would be nothing but
                // blanks. For a line all of blanks lead is npos, so this fails and the line is cut
                // at the full width.
                if (cut != std::string::npos && cut > lead) {
                    s += line.substr(0, cut) + "\n";
                    line = line.substr(cut + 1);
                    continue;
                }
                // The slash stays at the end of its piece, so the search stops one short: a slash
                // at 75 gives a cut at 76, still within the width. No character is dropped here,
                // and cut is at least 1, so the loop comes to an end.
                cut = line.rfind('/', HELP_LINE_WIDTH - 1);
                cut = cut != std::string::npos && cut > lead ? cut + 1 : HELP_LINE_WIDTH;
                s += line.substr(0, cut) + "\n";
                line = line.substr(cut);
            }
            s += line;
            line.clear();
            if (*text == '\0')
                return s;
            s += "\n";
            continue;
        }
        line.push_back(*text);
    }
}

std::string NativeAbout()
{
    char score[HIGH_SCORE_TEXT_SIZE];
    std::string about = "Kravolt\nThe classic game\n\nVersion 1.95\n";
    // When FormatHighScore returns false, the page ends with the version line.
    if (FormatHighScore(score, ShellShownHighScore()))
        about += std::string("\n") + score + "\n";
    return about;
}

// The controller's mapping, then the Windows help's notes on play.
std::string NativePlayHelp()
{
    std::string text = std::string(PAD_HELP) +
                       "\r\n    Guide ............................... the settings screen";
    // Everything from "Note:" to the end of KEYS_HELP is taken; what comes before it is left out.
    // Without that word the page is the controller's mapping alone.
    const char* notes = strstr(KEYS_HELP, "Note:");
    if (notes)
        text += std::string("\r\n\r\n") + notes;
    return PlainLines(text.c_str());
}

std::string NativeSettingsHelp(const std::string& path)
{
    std::string where = path.empty() ? "(none: neither XDG_CONFIG_HOME nor HOME is set)" : path;
    // Room enough: sizeof counts the closing null, and the two characters of %s are replaced by
    // the path. It works because SETTINGS is an array; for a pointer sizeof would give the
    // pointer's size.
    std::string text(sizeof SETTINGS + where.size(), '\0');
    // snprintf returns the length without the null, so the resize cuts off the null and the spare
    // bytes.
    text.resize((size_t)snprintf(&text[0], text.size(), SETTINGS, where.c_str()));
    text += SettingsHelpLines(SECTION_MAIN, IN_NATIVE, true);
    return PlainLines(text.c_str());
}

std::string NativeKeysHelp()
{
    return PlainLines(KEYS);
}

// The keys' defaults from the table, "9, 37, ... and 83".
static std::string DefaultKeyCodes()
{
    std::string codes;
    for (int c = 0; c < CONTROL_COUNT; c++) {
        const char* gap = c == 0 ? "" : c + 1 == CONTROL_COUNT ? " and " : ", ";
        // Reads CONTROL_COUNT rows in a run from SETTING_FIRST_KEY, so the key rows must stay
        // together in the table. Codes 9, 37 and 83 would take the gaps "", ", " and " and ".
        codes += gap + std::to_string(settingRows[SETTING_FIRST_KEY + c].byDefault);
    }
    return codes;
}

std::string NativeSettingsHelpMore()
{
    std::string text = "In [Palette], the colours of the field:\n" +
                       SettingsHelpLines(SECTION_PALETTE, IN_NATIVE, true) +
                       "\n\nIn [Keys], the ship's controls, by default " + DefaultKeyCodes() +
                       ":\n" + SettingsHelpLines(SECTION_KEYS, IN_NATIVE, true) + "\n\n" +
                       KEY_CODES;
    return PlainLines(text.c_str());
}
