// What the command keys and menu items do, apart from the window they reach.
// Portable, so that the decisions are tested without Windows.
#pragma once

#include <stdint.h>

// System-menu command ids, also the ids of their menu texts.
const int CMD_NEW_GAME = 200;
const int CMD_ABOUT = 201;

const uint32_t KEY_TAB = 9;
const uint32_t KEY_ESCAPE = 27;
const uint32_t KEY_SPACE = 32;
const uint32_t KEY_F1 = 0x70;
const uint32_t KEY_F10 = 0x79;
const uint32_t KEY_F12 = 0x7B;

// lParam bit 29 of a system key message: the Alt key was down.
const uint32_t KEY_ALT_DOWN = 0x20000000;

enum KeyDownAction {
    KEYDOWN_DEFAULT,  // default processing
    KEYDOWN_IGNORE,   // result 0, nothing done
    KEYDOWN_RESTART,  // RestartAtLevel(*level)
};

// WM_KEYDOWN. F1..F12 restart at level index 0..11; while a timed message
// shows every key-down is ignored, so a restart cannot cut it short.
KeyDownAction KeyDownCommand(uint32_t virtualKey, bool transitionPending, int32_t* level);

enum CharAction {
    CHAR_DEFAULT,  // default processing
    CHAR_BOSS,     // ToggleBossMode
    CHAR_RESIZE,   // *fieldSize was set; run the resize steps
};

// WM_CHAR. "+" shrinks the field's half-height by one step (objects grow),
// "-" enlarges it, "n" and "N" bring it back to normal; each is a resize
// even when the size stays as it was.
CharAction CharCommand(uint32_t character, int32_t* fieldSize);

enum SysKeyAction {
    SYSKEY_DEFAULT,   // default processing
    SYSKEY_SWALLOW,   // result 0
    SYSKEY_BOSS,      // ToggleBossMode, then result 0
    SYSKEY_FUNCTION,  // the key as a WM_KEYDOWN: KeyDownCommand decides
};

// WM_SYSKEYDOWN (keyDown true), WM_SYSKEYUP and WM_SYSCHAR. Without Alt
// these arrive while the window is minimised and active: Tab, Space and
// Esc are kept from the system there, and Esc held down brings the game
// back from boss mode. The one other key that comes this way is F10,
// which Windows sends as a system key: on a shown window it is the
// level-10 command like F1..F12, and its release is kept from the system,
// which would otherwise enter menu mode.
SysKeyAction SysKeyCommand(uint32_t key, uint32_t lParam, bool keyDown, bool minimized);

enum MenuAction {
    MENU_DEFAULT,  // any other system command: default processing
    MENU_NEW_GAME,
    MENU_ABOUT,
};

// WM_SYSCOMMAND; the value is compared whole.
MenuAction SysCommandAction(uintptr_t command);

// What a window does around the game when a command reaches it. Each
// frontend's window procedure (the Windows one, the loop's for the others)
// runs the commands below with its own steps; a step left null is skipped.
struct CommandWindow {
    // The client area's size now, for the extents after a size key.
    void (*clientSize)(int32_t* width, int32_t* height);
    // The size keys' clear of the whole client area, before the restart.
    void (*clearClient)();
    void (*toggleBoss)();
    void (*showAbout)();
};

// A key-down: true when it was a command (taken, result 0); false leaves
// it to the default processing.
bool RunKeyDown(uint32_t virtualKey, const CommandWindow& window);

// A character, as RunKeyDown. A size key sets fieldSize, the extents from
// the client area, clears it, then restarts the field.
bool RunChar(uint32_t character, const CommandWindow& window);

// A system-menu command, as RunKeyDown.
bool RunSysCommand(uintptr_t command, const CommandWindow& window);
