// The command keys' and menu items' decisions.
#include "app/commands.h"

#include "core/motion.h"
#include "game/flow.h"
#include "game/state.h"

// Turns key, character and system-menu messages into game actions in two layers. The Command and
// Action functions pick an enum value from their arguments alone, and the Run functions carry that
// choice out on the game's globals and the window's callbacks. A Run function returns true when it
// took the input and false when default processing should follow. SysKeyCommand has no Run
// function here, so its caller acts on the value it returns.
KeyDownAction KeyDownCommand(uint32_t virtualKey, bool transitionPending, int32_t* level)
{
    if (transitionPending)
        return KEYDOWN_IGNORE;
    // F3 is 0x72, so it gives level index 2. *level is written only on this path.
    if (virtualKey >= KEY_F1 && virtualKey <= KEY_F12) {
        *level = (int32_t)(virtualKey - KEY_F1);
        return KEYDOWN_RESTART;
    }
    return KEYDOWN_DEFAULT;
}

CharAction CharCommand(uint32_t character, int32_t* size)
{
    switch (character) {
    case KEY_ESCAPE:
        return CHAR_BOSS;
    case '+':
        *size -= FIELD_SIZE_STEP;
        if (*size < FIELD_SIZE_MIN)
            *size = FIELD_SIZE_MIN;
        return CHAR_RESIZE;
    case '-':
        *size += FIELD_SIZE_STEP;
        if (*size > FIELD_SIZE_MAX)
            *size = FIELD_SIZE_MAX;
        return CHAR_RESIZE;
    case 'n':
    case 'N':
        *size = FIELD_SIZE_NORMAL;
        return CHAR_RESIZE;
    }
    return CHAR_DEFAULT;
}

SysKeyAction SysKeyCommand(uint32_t key, uint32_t lParam, bool keyDown, bool minimized)
{
    // Alt is tested first, so Alt with F10, Tab, Space or Esc gets default processing whatever the
    // window's state.
    if (lParam & KEY_ALT_DOWN)
        return SYSKEY_DEFAULT;
    if (key == KEY_F10 && !minimized)
        return keyDown ? SYSKEY_FUNCTION : SYSKEY_SWALLOW;
    if (key == KEY_TAB || key == KEY_SPACE)
        return SYSKEY_SWALLOW;
    if (key == KEY_ESCAPE)
        return keyDown ? SYSKEY_BOSS : SYSKEY_SWALLOW;
    return SYSKEY_DEFAULT;
}

MenuAction SysCommandAction(uintptr_t command)
{
    if (command == (uintptr_t)CMD_NEW_GAME)
        return MENU_NEW_GAME;
    if (command == (uintptr_t)CMD_ABOUT)
        return MENU_ABOUT;
    return MENU_DEFAULT;
}

bool RunKeyDown(uint32_t virtualKey, const CommandWindow&)
{
    int32_t level = 0;
    switch (KeyDownCommand(virtualKey, transitionPending != 0, &level)) {
    case KEYDOWN_IGNORE:
        return true;
    case KEYDOWN_RESTART:
        RestartAtLevel(level);
        return true;
    case KEYDOWN_DEFAULT:
        break;
    }
    return false;
}

bool RunChar(uint32_t character, const CommandWindow& window)
{
    // CharCommand changes this copy, and fieldSize itself changes only in the resize case.
    int32_t size = fieldSize;
    switch (CharCommand(character, &size)) {
    case CHAR_BOSS:
        if (window.toggleBoss)
            window.toggleBoss();
        return true;
    case CHAR_RESIZE: {
        // The steps run in order: the new size is stored, the extents follow from the client area,
        // the old picture is cleared, and the field restarts last.
        fieldSize = size;
        int32_t width = 0, height = 0;
        window.clientSize(&width, &height);
        UpdateExtents(width, height);
        if (window.clearClient)
            window.clearClient();
        ResizeField();
        return true;
    }
    case CHAR_DEFAULT:
        break;
    }
    return false;
}

bool RunSysCommand(uintptr_t command, const CommandWindow& window)
{
    switch (SysCommandAction(command)) {
    case MENU_NEW_GAME:
        NewGame();
        return true;
    case MENU_ABOUT:
        if (window.showAbout)
            window.showAbout();
        return true;
    case MENU_DEFAULT:
        break;
    }
    return false;
}
