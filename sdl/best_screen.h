// The native program's best-games screen: the table drawn over the field,
// which stands still meanwhile, in the look of the boxes; a row chosen
// with the arrow keys, the mouse or the D-pad is watched with Enter (A, or
// Watch), exported with E (X, or Export), or sent to the board with S.
#pragma once

#include <SDL.h>

#include <string>

#include "shell/formats/best_table.h"

enum BestScreenAction {
    BEST_SCREEN_NOTHING,
    BEST_SCREEN_CLOSE,
    BEST_SCREEN_WATCH,   // the chosen row, BestScreenChosen()
    BEST_SCREEN_EXPORT,
    BEST_SCREEN_SUBMIT,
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

// A click at (x, y) in device pixels: a row chosen, or a button's action.
BestScreenAction BestScreenClick(int x, int y, const BestTable& table);
// A controller's button pressed: the D-pad chooses, A watches, X exports,
// B goes back.
BestScreenAction BestScreenPad(uint8_t button, const BestTable& table);

// Draws the screen over the picture on an output width x height device
// pixels (top: the strip's height); with a board, S among the keys and
// status (what the board said of the chosen game) under the table.
void DrawBestScreen(SDL_Renderer* renderer, int width, int height, int top,
                    const BestTable& table, bool board, const std::string& status);
