// The options of the native program and the page that the Windows program
// never had, kept in the settings' main section beside its values. Each is
// off unless its value's first character is "1", so a settings file without
// them plays the original game.
#pragma once

#include "app/setting_table.h"

struct ShellOptions {
    bool pauseOnFocusLoss;  // PauseOnFocusLoss: pause while the window has not the focus
    bool fullscreen;        // Fullscreen: the native program's last window state
    char board[SETTING_TEXT_SIZE];  // Board: the board's address, empty for none
};

// From the settings store, after the settings text is loaded.
void LoadShellOptions(ShellOptions* out);

// Into the settings store, before its text is saved.
void SaveShellOptions(const ShellOptions& options);
