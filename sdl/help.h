// The native program's help: the About box, then the keys, the game
// controller and the notes on play, the best games, then the settings file,
// pages of one box with Back and Next between them and Close to stop.
#pragma once

#include <string>

// Ctrl+H; settingsPath is where the settings file lives (empty when neither
// XDG_CONFIG_HOME nor HOME gives a place). The game stands still while the
// box is open and goes on without making up for the time. The box's
// Settings button closes it and calls settings (no button when null).
void ShowHelp(const std::string& settingsPath, void (*settings)());
