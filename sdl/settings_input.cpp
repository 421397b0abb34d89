// The settings screen's answers to the keys, the mouse and a controller.
#include "sdl/settings_actions.h"
#include "sdl/settings_screen.h"

// Turns SDL events into calls on the settings screen while it shows, keeping no state of its own.
// SettingsScreenEvent sorts events by type and hands key presses to Key and controller buttons to
// Pad. Both look at the screen's mode first, because a row waiting for a key or for typed text
// gives the same button another meaning. Key passes on to Typing during text entry, while the
// characters themselves arrive as separate text events.
static void Typing(const SDL_KeyboardEvent& key)
{
    switch (key.keysym.scancode) {
    case SDL_SCANCODE_ESCAPE:
        SettingsEndEdit();
        break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        SettingsTakeTyped();
        break;
    case SDL_SCANCODE_BACKSPACE:
        SettingsErase();
        break;
    default:
        break;
    }
}

static void Key(const SDL_KeyboardEvent& key)
{
    // Repeats are not bound: the Enter that started the wait may still be held, and its repeat
    // would bind Enter at once. Esc ends the wait, so it cannot be bound here.
    if (SettingsScreenMode() == SETTINGS_BINDING) {
        if (key.keysym.scancode == SDL_SCANCODE_ESCAPE)
            SettingsEndEdit();
        else if (!key.repeat)
            SettingsBind(key.keysym.scancode);
        return;
    }
    if (SettingsScreenMode() == SETTINGS_TYPING) {
        Typing(key);
        return;
    }
    bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    switch (key.keysym.scancode) {
    case SDL_SCANCODE_ESCAPE:
        // A held Esc that has just ended an edit must not close the screen too.
        if (!key.repeat)
            SettingsClose();
        break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE:
        // Held down, the key would otherwise turn a flag on and off with each repeat.
        if (!key.repeat)
            SettingsEnter();
        break;
    case SDL_SCANCODE_TAB:
        SettingsTab(shift ? -1 : 1);
        break;
    case SDL_SCANCODE_UP:
        // With a button focused, choosing the same row again only takes the focus back to the
        // rows.
        SettingsChoose(SettingsFocus() >= 0 ? SettingsChosen() : SettingsChosen() - 1);
        break;
    case SDL_SCANCODE_DOWN:
        SettingsChoose(SettingsFocus() >= 0 ? SettingsChosen() : SettingsChosen() + 1);
        break;
    case SDL_SCANCODE_PAGEUP:
        SettingsChoose(SettingsChosen() - 10);
        break;
    case SDL_SCANCODE_PAGEDOWN:
        SettingsChoose(SettingsChosen() + 10);
        break;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
        if (SettingsFocus() >= 0)
            SettingsMoveFocus(key.keysym.scancode == SDL_SCANCODE_LEFT ? -1 : 1);
        else
            SettingsStep(key.keysym.scancode == SDL_SCANCODE_LEFT ? -1 : 1);
        break;
    default:
        break;
    }
}

static void Pad(const SDL_ControllerButtonEvent& button)
{
    // A controller button gives neither a key code nor text, so only B acts here, and it leaves
    // the edit.
    if (SettingsScreenMode() != SETTINGS_CHOOSING) {
        if (button.button == SDL_CONTROLLER_BUTTON_B)
            SettingsEndEdit();
        return;
    }
    switch (button.button) {
    case SDL_CONTROLLER_BUTTON_A:
        SettingsEnter();
        break;
    case SDL_CONTROLLER_BUTTON_B:
        SettingsClose();
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        SettingsChoose(SettingsChosen() - 1);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        if (SettingsFocus() < 0 && SettingsChosen() + 1 >= SettingsRowCount())
            SettingsTab(1);  // past the last row, the buttons
        else
            SettingsChoose(SettingsChosen() + 1);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: {
        bool left = button.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        if (SettingsFocus() >= 0)
            SettingsMoveFocus(left ? -1 : 1);
        else
            SettingsStep(left ? -1 : 1);
        break;
    }
    default:
        break;
    }
}

bool SettingsScreenEvent(const SDL_Event& e, int scale)
{
    if (!SettingsScreenShown())
        return false;
    switch (e.type) {
    case SDL_KEYDOWN:
        Key(e.key);
        return true;
    case SDL_TEXTINPUT:
        if (SettingsScreenMode() == SETTINGS_TYPING)
            SettingsTyped(e.text.text);
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
            SettingsClick(e.button.x * scale, e.button.y * scale);
        return true;
    case SDL_MOUSEWHEEL:
        // SDL counts a wheel turned away from the user as positive, which moves up the list.
        SettingsChoose(SettingsChosen() - e.wheel.y);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
        Pad(e.cbutton);
        return true;
    // Claimed though nothing is done with them, so the caller does not get them as unhandled.
    case SDL_KEYUP:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
        return true;
    }
    return false;
}

