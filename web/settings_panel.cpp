// The settings panel's side in the module (web/settings_panel.js): the
// panel's rows from the table of settings, the stored settings text
// loaded, values read and set one at a time through the settings store
// (shell/session/setting_values.h), the text to store back.
#include <emscripten.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <initializer_list>
#include <string>

#include "app/settings.h"
#include "shell/formats/ini_store.h"
#include "shell/session/keymap.h"
#include "shell/session/options.h"
#include "shell/session/session.h"
#include "shell/session/setting_values.h"

static const char* const KIND_NAMES[] = {"number", "text", "colour", "binding", "flag"};

// A row as the page's scripts take it, a line: section, name, kind,
// label, the lowest and highest number (a text's length), the default,
// each after a tab.
static std::string RowLine(const SettingRow& row)
{
    SettingValues defaults;
    SetSettingDefaults(&defaults);
    char byDefault[SETTING_TEXT_SIZE], range[40];
    SettingToText(row, defaults, byDefault, sizeof byDefault);
    snprintf(range, sizeof range, "%d\t%d", (int)row.low, (int)row.high);
    return std::string(SettingSectionName(row.section)) + "\t" + row.name + "\t" +
           KIND_NAMES[row.kind] + "\t" + row.label + "\t" + range + "\t" + byDefault + "\n";
}

extern "C" {

// The rows the panel shows, in the table's order. The page's own rows are
// set where it shows them.
EMSCRIPTEN_KEEPALIVE const char* WebSettingRows()
{
    static std::string rows;
    if (rows.empty())
        for (const SettingRow& row : settingRows)
            if ((row.builds & IN_PAGE) && SettingIsEdited(row) && row.reader != READ_BY_PAGE)
                rows += RowLine(row);
    return rows.c_str();
}

// The Best games table's rows, as the panel's: the player's name, then the
// automatic submission.
EMSCRIPTEN_KEEPALIVE const char* WebBoardSettingRows()
{
    static std::string rows;
    if (rows.empty())
        for (SettingId id : {SETTING_BOARD_NAME, SETTING_BOARD_AUTO_SUBMIT})
            rows += RowLine(settingRows[id]);
    return rows.c_str();
}

// The storage's text as it is now, which the values are read from and set
// over. 0 when some of its lines are not understood: they are left out, as
// the game left them out when it started (the page kept a copy then).
EMSCRIPTEN_KEEPALIVE int WebSettingsBegin(const char* text, int length)
{
    return LoadIniText(length > 0 ? text : nullptr, length > 0 ? (size_t)length : 0) !=
                   INI_SOME_BAD
               ? 1
               : 0;
}

EMSCRIPTEN_KEEPALIVE const char* WebSettingValue(const char* section, const char* name)
{
    static char text[32];
    if (!ReadSettingValue(section, name, text, sizeof text))
        text[0] = '\0';
    return text;
}

// The panel's working copy is the document: each change is set there at
// once, and stored only when the panel is saved. Why the value is refused
// (nothing is set then), or an empty text.
EMSCRIPTEN_KEEPALIVE const char* WebSetSettingValue(const char* section, const char* name,
                                                    const char* text)
{
    const char* why = nullptr;
    if (WriteSettingValue(section, name, text, &why))
        return "";
    return why ? why : "the settings could not be changed";
}

EMSCRIPTEN_KEEPALIVE void WebResetSettings()
{
    ResetSettingValues();
}

// The panel was saved (the document holds what it stored): the key
// bindings and PauseOnFocusLoss count from now on; the game's other
// settings wait for its next start.
EMSCRIPTEN_KEEPALIVE void WebSettingsSaved()
{
    ShellTakeSettings();
}

EMSCRIPTEN_KEEPALIVE const char* WebSettingsText()
{
    return ShellSettingsText(nullptr);
}

// The key the page's event gives, by its KeyboardEvent.code, and its
// name for the player.
EMSCRIPTEN_KEEPALIVE int WebVirtualKey(const char* code)
{
    return VirtualKeyFromCode(code);
}

EMSCRIPTEN_KEEPALIVE const char* WebKeyLabel(int virtualKey)
{
    return KeyLabel(virtualKey);
}

// The text to store at exit (text) keeping the field size that the panel
// saved for the next start (panelSaved): the game's own would write over it.
EMSCRIPTEN_KEEPALIVE const char* WebKeepPanelValues(const char* panelSaved, int savedLength,
                                                    const char* text, int length)
{
    static std::string kept;
    const SettingRow& size = settingRows[SETTING_FIELD_SIZE];
    LoadIniText(panelSaved, savedLength > 0 ? (size_t)savedLength : 0);
    char value[SETTING_TEXT_SIZE];
    ReadSettingValue(SettingSectionName(size.section), size.name, value, sizeof value);
    LoadIniText(text, length > 0 ? (size_t)length : 0);
    WriteSettingValue(SettingSectionName(size.section), size.name, value);
    kept = IniText();
    return kept.c_str();
}

// Why key cannot be control's binding beside the panel's other bindings,
// or an empty text when it can.
EMSCRIPTEN_KEEPALIVE const char* WebKeyRefusal(int control, int key)
{
    GameSettings stored;
    LoadSettings(&stored);
    const char* reason = KeyBindingRefusal(control, key, stored.keys);
    return reason ? reason : "";
}

}  // extern "C"
