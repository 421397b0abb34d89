// The settings store: every value the program keeps between runs, under
// SOFTWARE\Games\Kravolt\ and its Palette and Keys subkeys. Portable; it
// reaches the registry only through app/registry.h.
//
// Each read takes the value from HKEY_CURRENT_USER when that key holds it,
// else from HKEY_LOCAL_MACHINE, else the default. Each write goes under
// HKEY_LOCAL_MACHINE when that key opens for writing, else under
// HKEY_CURRENT_USER: a standard user cannot write the machine's key, and the
// high score must survive anyway.
#pragma once

#include <stdint.h>

#include "app/setting_table.h"
#include "game/reset.h"
#include "render/colors.h"

// The Palette key's values, read first of all, for BuildPalette. Deciding
// monochrome from the display and applying it is the palette's business.
void LoadPaletteSettings(PaletteSettings* out);

// DrawDelay, FieldSize and the seven bindings, for the reset at start-up.
void LoadSettings(GameSettings* out);

// CreateMainWindow's reads.
void LoadWindowSettings(WindowSettings* out);

// Every row of that reader, in the table's order, into values; a value
// the store does not hold keeps what values had.
void LoadSettingRows(SettingReader reader, SettingValues* values);

// LicenseRead = 1, once the first-run notice has been dismissed.
void StoreLicenseRead();

enum WindowShowState {
    WINDOW_NORMAL,
    WINDOW_MINIMIZED,
    WINDOW_MAXIMIZED,
};

struct WindowPlacement {
    WindowShowState state;
    int32_t left, top, right, bottom;  // outer rectangle, screen coordinates
};

// At exit, from WM_DESTROY after the timers are stopped: HiScore (unless
// 0, and unless the stored one is as high: another copy of the game may
// have saved a better score meanwhile), LicenseRead, FieldSize (the
// field's half-height, stored as its -8..8), and Maximized with the
// placement as the window's state allows.
void SaveSettings(int32_t highScore, int32_t fieldSize, const WindowPlacement* window);

// Every row of that reader from values, in the table's order.
void SaveSettingRows(SettingReader reader, const SettingValues& values);

// Maximized and the placement alone, as SaveSettings writes them.
void SavePlacement(const WindowPlacement* window);
