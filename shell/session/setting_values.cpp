// The settings panel's values over the settings store.
#include "shell/session/setting_values.h"

#include <stdio.h>
#include <string.h>

#include <initializer_list>

#include "app/registry.h"
#include "app/settings.h"
#include "shell/formats/frame_controls.h"
#include "shell/formats/ini_value.h"
#include "shell/formats/key_script.h"
#include "shell/session/keymap.h"

bool SettingIsEdited(const SettingRow& row)
{
    return (row.builds & (IN_NATIVE | IN_PAGE)) && !row.keptByGame;
}

// An unknown name and a row the panel may not edit both come back as nullptr, so reading and
// writing refuse them alike.
static const SettingRow* Find(const char* section, const char* name)
{
    const SettingRow* row = FindSetting(section, name);
    return row && SettingIsEdited(*row) ? row : nullptr;
}

// Every value as the game would start from the store.
static void LoadAll(SettingValues* values)
{
    SetSettingDefaults(values);
    for (SettingReader r :
         {READ_BY_PALETTE, READ_BY_SETTINGS, READ_BY_WINDOW, READ_BY_SHELL, READ_BY_PAGE})
        LoadSettingRows(r, values);
}

// Loads the whole table to answer for one row, so the text reflects the readers' conversions
// rather than the raw stored value. A null out or a size of 0 writes nothing, yet a known name
// still returns true.
bool ReadSettingValue(const char* section, const char* name, char* out, size_t size)
{
    const SettingRow* row = Find(section, name);
    if (!row)
        return false;
    SettingValues v;
    LoadAll(&v);
    if (out && size > 0)
        SettingToText(*row, v, out, size);
    return true;
}

static bool Store(const SettingRow& row, const char* text)
{
    RegistryKey key =
        RegistryOpen(REGISTRY_LOCAL_MACHINE, SettingKeyPath(row.section), REGISTRY_SET_VALUE);
    if (!key)
        return false;
    // The length counts the terminating zero: "50" is stored as 3 bytes.
    bool done = RegistrySet(key, row.name, REGISTRY_TEXT, text, (uint32_t)strlen(text) + 1);
    RegistryClose(key);
    return done;
}

// The text goes through SettingFromText into a value and back through SettingToText, and only that
// second text is stored, never the caller's own spelling.
bool WriteSettingValue(const char* section, const char* name, const char* text, const char** why)
{
    // Stands as the reason when Find gives no row; otherwise SettingFromText's result replaces it.
    // A null refused therefore also proves that row is not null, which the dereferences further
    // down rely on.
    const char* refused = "not a setting a settings screen changes";
    const SettingRow* row = Find(section, name);
    SettingValues v;
    SetSettingDefaults(&v);
    if (row)
        refused = SettingFromText(*row, text, &v);
    if (why)
        *why = refused;
    if (refused)
        return false;
    char stored[SETTING_TEXT_SIZE];
    SettingToText(*row, v, stored, sizeof stored);
    // The settings file reads a text that begins like a typed value as
    // that value (or as one cut short): such a text would be lost.
    RegistryType type;
    std::string data;
    // Rows marked dword skip this test. The type is looked at only when the parse returned false,
    // which is how a typed value cut short is caught.
    if (!row->dword && (ParseIniValue(stored, &type, &data) || type != REGISTRY_TEXT)) {
        if (why)
            *why = "a text that begins like dword: or hex: cannot be kept";
        return false;
    }
    return Store(*row, stored);
}

// Defaults are written out as text, row by row, rather than removed from the store. A row that
// fails to store does not stop the rest.
void ResetSettingValues()
{
    SettingValues v;
    SetSettingDefaults(&v);
    char text[SETTING_TEXT_SIZE];
    for (const SettingRow& row : settingRows) {
        if (!SettingIsEdited(row) || row.reader == READ_BY_PAGE)
            continue;
        SettingToText(row, v, text, sizeof text);
        Store(row, text);
    }
}

// Virtual-key codes the page and the programs never hand to the game.
const int VK_WINDOWS_LEFT = 0x5B, VK_WINDOWS_RIGHT = 0x5C, VK_APPS_KEY = 0x5D;
// The size keys: "+" and "-" on the main keys and the keypad, and "n".
const int VK_PLUS = 0xBB, VK_MINUS = 0xBD, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_N = 'N';

// The fixed keys are tested before the other bindings, so their reasons win. The last reason sits
// in a static buffer that the next such refusal overwrites.
const char* KeyBindingRefusal(int control, int key, const KeyBindings& bindings)
{
    static char reason[64];
    if (key <= 0 || key > 255)
        return "the game cannot read that key";
    if (key == VK_ESCAPE_KEY)
        return "Esc pauses the game";
    if (key >= VK_F1_KEY && key <= VK_F12_KEY)
        return "F1 to F12 restart at a level";
    if (key == VK_PLUS || key == VK_MINUS || key == VK_ADD || key == VK_SUBTRACT || key == VK_N)
        return "+, - and n change the field's size";
    if (key == VK_CONTROL_ANY || key == VK_MENU_ANY || key == VK_WINDOWS_LEFT ||
        key == VK_WINDOWS_RIGHT || key == VK_APPS_KEY ||
        (key >= VK_LCONTROL_KEY && key <= VK_RMENU_KEY))
        return "Ctrl, Alt, the Windows and menu keys are the browser's";
    for (int c = 0; c < CONTROL_COUNT; c++) {
        // The control's own binding is skipped: with key 32 on control 2, asking for 32 again
        // passes for control 2 but is refused for control 3.
        if (c != control && BindingOf(bindings, c) == key) {
            snprintf(reason, sizeof reason, "it is already the %s key",
                     ScriptNameText((uint8_t)c));
            return reason;
        }
    }
    return nullptr;
}
