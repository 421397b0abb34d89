// What the settings screen does, for its input (sdl/settings_input.cpp)
// to call; the state is the screen's (sdl/settings_screen.cpp).
#pragma once

#include <SDL.h>

enum SettingsMode {
    SETTINGS_CHOOSING,
    SETTINGS_BINDING,  // waiting for the key of the chosen binding
    SETTINGS_TYPING,   // a number or a colour typed in
};

const int SETTINGS_BUTTONS = 3;
const int SETTINGS_SAVE = 0, SETTINGS_DEFAULTS = 1, SETTINGS_CANCEL = 2;

SettingsMode SettingsScreenMode();
int SettingsFocus();  // a button, or -1 for the rows
int SettingsChosen();
int SettingsRowCount();

void SettingsChoose(int row);  // held to the rows; the focus back on them
void SettingsTab(int by);      // the rows, then each button, round
void SettingsMoveFocus(int by);
void SettingsEnter();          // the focused button, or a change of the chosen row
void SettingsChange();
void SettingsStep(int by);     // a number by its step, a flag turned
void SettingsBind(SDL_Scancode key);
void SettingsPress(int button);
void SettingsClick(int x, int y);  // device pixels
void SettingsClose();              // without saving

void SettingsTyped(const char* text);
void SettingsErase();
void SettingsTakeTyped();
void SettingsEndEdit();  // the edit dropped
