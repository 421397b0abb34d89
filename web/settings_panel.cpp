// The settings panel's side in the module (web/settings_panel.js): the
// stored settings text loaded, values read and set one at a time through
// the settings store (shell/session/setting_values.h), the text to store back.
#include <emscripten.h>
#include <stdint.h>
#include <string.h>

#include "app/settings.h"
#include "shell/formats/ini_store.h"
#include "shell/session/keymap.h"
#include "shell/session/options.h"
#include "shell/session/session.h"
#include "shell/session/setting_values.h"

extern "C" {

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
// once (0 when the value is refused; nothing is set then), and stored only
// when the panel is saved.
EMSCRIPTEN_KEEPALIVE int WebSetSettingValue(const char* section, const char* name,
                                            const char* text)
{
    return WriteSettingValue(section, name, text) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void WebResetSettings()
{
    ResetSettingValues();
}

// The panel was saved: PauseOnFocusLoss is the page's own and counts from
// now on; the game's settings wait for its next start.
EMSCRIPTEN_KEEPALIVE void WebSettingsSaved()
{
    ShellOptions stored;
    LoadShellOptions(&stored);
    ShellOptionsInUse()->pauseOnFocusLoss = stored.pauseOnFocusLoss;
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
