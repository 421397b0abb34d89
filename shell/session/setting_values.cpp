// The settings panel's values over the settings store.
#include "shell/session/setting_values.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "app/registry.h"
#include "app/settings.h"
#include "app/settings_text.h"
#include "render/colors.h"
#include "shell/formats/frame_controls.h"
#include "shell/formats/key_script.h"
#include "shell/session/keymap.h"
#include "shell/session/options.h"

enum ValueKind { DRAW_DELAY, FIELD_SIZE, PAUSE_ON_FOCUS_LOSS, MONO, COLOR, BINDING };

struct Value {
    ValueKind kind;
    int index;         // the colour's or the control's
    const char* path;  // the registry key
    const char* name;  // the value's own spelling
};

static bool Same(const char* a, const char* b)
{
    for (; *a && *b; a++, b++)
        if (tolower((unsigned char)*a) != tolower((unsigned char)*b))
            return false;
    return *a == *b;
}

static bool Find(const char* section, const char* name, Value* out)
{
    if (!section || !name)
        return false;
    if (Same(section, "Kravolt")) {
        if (Same(name, "DrawDelay"))
            return *out = Value{DRAW_DELAY, 0, MAIN_KEY, "DrawDelay"}, true;
        if (Same(name, "FieldSize"))
            return *out = Value{FIELD_SIZE, 0, MAIN_KEY, "FieldSize"}, true;
        if (Same(name, "PauseOnFocusLoss"))
            return *out = Value{PAUSE_ON_FOCUS_LOSS, 0, MAIN_KEY, "PauseOnFocusLoss"}, true;
    } else if (Same(section, "Palette")) {
        if (Same(name, "Mono"))
            return *out = Value{MONO, 0, PALETTE_KEY, "Mono"}, true;
        for (int i = 0; i < COLOR_COUNT; i++)
            if (Same(name, colorNames[i]))
                return *out = Value{COLOR, i, PALETTE_KEY, colorNames[i]}, true;
    } else if (Same(section, "Keys")) {
        for (int c = 0; c < CONTROL_COUNT; c++)
            if (Same(name, ScriptNameText((uint8_t)c)))
                return *out = Value{BINDING, c, KEYS_KEY, ScriptNameText((uint8_t)c)}, true;
    }
    return false;
}

static void Put(char* out, size_t size, const char* format, int a, int b = 0, int c = 0)
{
    if (out && size > 0)
        snprintf(out, size, format, a, b, c);
}

bool ReadSettingValue(const char* section, const char* name, char* out, size_t size)
{
    Value v;
    if (!Find(section, name, &v))
        return false;
    GameSettings game;
    PaletteSettings palette;
    ShellOptions options;
    LoadSettings(&game);
    LoadPaletteSettings(&palette);
    LoadShellOptions(&options);
    switch (v.kind) {
    case DRAW_DELAY:
        Put(out, size, "%d", game.frameDelay);
        break;
    case FIELD_SIZE:
        Put(out, size, "%d", FieldSizeToNumber(game.fieldSize));
        break;
    case PAUSE_ON_FOCUS_LOSS:
        Put(out, size, "%d", options.pauseOnFocusLoss ? 1 : 0);
        break;
    case MONO:
        Put(out, size, "%d", palette.mono ? 1 : 0);
        break;
    case COLOR: {
        Rgb c = palette.colors[v.index];
        Put(out, size, "%d,%d,%d", c.red, c.green, c.blue);
        break;
    }
    case BINDING:
        Put(out, size, "%d", BindingOf(game.keys, v.index));
        break;
    }
    return true;
}

static bool Store(const Value& v, const char* text)
{
    RegistryKey key = RegistryOpen(REGISTRY_LOCAL_MACHINE, v.path, REGISTRY_SET_VALUE);
    if (!key)
        return false;
    bool done = RegistrySet(key, v.name, REGISTRY_TEXT, text, (uint32_t)strlen(text) + 1);
    RegistryClose(key);
    return done;
}

static bool HasNumber(const char* text)
{
    while (*text == ' ' || *text == '\t')
        text++;
    if (*text == '+' || *text == '-')
        text++;
    return isdigit((unsigned char)*text) != 0;
}

bool WriteSettingValue(const char* section, const char* name, const char* text)
{
    Value v;
    if (!Find(section, name, &v) || !text)
        return false;
    char stored[32];
    const size_t length = strlen(text);
    switch (v.kind) {
    case DRAW_DELAY: {
        int32_t delay = DecimalFromText(text, length);
        if (!HasNumber(text) || delay < 0)
            return false;
        FormatDecimal(delay, stored, sizeof stored);
        break;
    }
    case FIELD_SIZE:
        if (!HasNumber(text))
            return false;
        FormatDecimal(FieldSizeToNumber(FieldSizeFromNumber(DecimalFromText(text, length))),
                      stored, sizeof stored);
        break;
    case PAUSE_ON_FOCUS_LOSS:
    case MONO:
        snprintf(stored, sizeof stored, "%s", text[0] == '1' ? "1" : "0");
        break;
    case COLOR: {
        if (!HasNumber(text))
            return false;
        Rgb c = ColorFromText(text, length);
        snprintf(stored, sizeof stored, "%d,%d,%d", c.red, c.green, c.blue);
        break;
    }
    case BINDING:
        if (!HasNumber(text))
            return false;
        FormatDecimal(DecimalFromText(text, length), stored, sizeof stored);
        break;
    }
    return Store(v, stored);
}

void ResetSettingValues()
{
    char text[32];
    Store(Value{DRAW_DELAY, 0, MAIN_KEY, "DrawDelay"}, "50");
    Store(Value{FIELD_SIZE, 0, MAIN_KEY, "FieldSize"}, "0");
    Store(Value{PAUSE_ON_FOCUS_LOSS, 0, MAIN_KEY, "PauseOnFocusLoss"}, "0");
    Store(Value{MONO, 0, PALETTE_KEY, "Mono"}, "0");
    for (int i = 0; i < COLOR_COUNT; i++) {
        Rgb c = defaultColors[i];
        snprintf(text, sizeof text, "%d,%d,%d", c.red, c.green, c.blue);
        Store(Value{COLOR, i, PALETTE_KEY, colorNames[i]}, text);
    }
    for (int c = 0; c < CONTROL_COUNT; c++) {
        FormatDecimal(BindingOf(defaultKeyBindings, c), text, sizeof text);
        Store(Value{BINDING, c, KEYS_KEY, ScriptNameText((uint8_t)c)}, text);
    }
}

// Virtual-key codes the page and the programs never hand to the game.
const int VK_WINDOWS_LEFT = 0x5B, VK_WINDOWS_RIGHT = 0x5C, VK_APPS_KEY = 0x5D;
// The size keys: "+" and "-" on the main keys and the keypad, and "n".
const int VK_PLUS = 0xBB, VK_MINUS = 0xBD, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_N = 'N';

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
        if (c != control && BindingOf(bindings, c) == key) {
            snprintf(reason, sizeof reason, "it is already the %s key",
                     ScriptNameText((uint8_t)c));
            return reason;
        }
    }
    return nullptr;
}
