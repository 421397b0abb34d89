// The native program's help: the About box, then the keys, the game
// controller and the notes on play, the best games, then the settings file,
// each box one screenful (they fit a 1280 x 720 screen, frame included),
// with Next to go on and Close to stop.
#pragma once

#include <SDL.h>

#include <string>

// Ctrl+H; settingsPath is where the settings file lives (empty when neither
// XDG_CONFIG_HOME nor HOME gives a place). Blocks until the last box is
// closed; the game stands still meanwhile (no frame runs while the loop
// waits here) and goes on without making up for the time.
void ShowHelp(SDL_Window* window, const std::string& settingsPath);
