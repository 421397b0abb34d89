// The settings the session read: what every game starts from, the
// window's values, the palette's colours and the options (the public side
// is in shell/session/session.h).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "app/settings.h"
#include "shell/picture/status_strip.h"

// Palette index of the size change's true-black clear, outside the
// sixteen settings colours.
const uint8_t TRUE_BLACK = 16;

const GameSettings& SessionGameSettings();

// A game starts from the settings: what a settings screen saved for it
// counts from now on.
void TakeWaitingSettings();

// The colours of the field's pixels by index: the settings' palette,
// black beyond it.
const Rgba* PaletteTable();

// Over what the store holds now (stored, or nullptr): the player's game
// saves everything, a watched one only the placement; the options always.
void SaveSessionSettings(const WindowPlacement* window, const char* stored, size_t length,
                         bool playersGame);
