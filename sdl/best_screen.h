// The native program's best-games screen: the table drawn over the field,
// which stands still meanwhile, in the game's stroke font; a row chosen
// with the arrow keys is watched with Enter or exported with E.
#pragma once

#include <SDL.h>

#include "shell/formats/best_table.h"

enum BestScreenAction {
    BEST_SCREEN_NOTHING,
    BEST_SCREEN_CLOSE,
    BEST_SCREEN_WATCH,   // the chosen row, BestScreenChosen()
    BEST_SCREEN_EXPORT,
};

bool BestScreenShown();

// Shows the screen with the best game chosen; the game pauses unless the
// player had paused it, and Close gives back exactly that.
void ShowBestScreen();
void CloseBestScreen(bool resume);

// A key pressed while the screen shows: Up and Down choose, Enter
// watches, E exports, Esc (or Ctrl+B again) closes.
BestScreenAction BestScreenKey(SDL_Scancode key, bool ctrl, const BestTable& table);
int BestScreenChosen();

// Draws the screen over the field below the strip (top pixels high) on
// an output width x height device pixels.
void DrawBestScreen(SDL_Renderer* renderer, int width, int height, int top,
                    const BestTable& table);
