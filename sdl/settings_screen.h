// The native settings screen, over the stood-still field as the boxes are:
// the settings of the table a player sets (the bindings, by pressing the
// key; field size, frame delay, the sixteen colours and monochrome, pause
// on focus loss, fullscreen), reset to the defaults, saved into the
// settings store. Ctrl+, or the help's Settings button, or a controller's
// Guide button opens it.
#pragma once

#include <SDL.h>

// What the program does around Save: ground gives the store what the
// settings file holds now (another copy may have saved since), the screen
// writes its values over it, and saved takes them in and saves the file.
struct SettingsScreenHooks {
    void (*ground)();
    void (*saved)(bool fullscreen);
};

// Opens the screen on the store's values; fullscreen is the window's state.
void ShowSettingsScreen(bool fullscreen, const SettingsScreenHooks& hooks);
bool SettingsScreenShown();
const char* SettingsScreenTitle();

// Every event while the screen shows; true when it was the screen's.
// scale: device pixels per window unit, for the mouse.
bool SettingsScreenEvent(const SDL_Event& event, int scale);

void DrawSettingsScreen(SDL_Renderer* renderer, int width, int height);
