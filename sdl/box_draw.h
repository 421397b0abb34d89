// The one look of the native program's boxes and screens: a dark blue
// panel framed in cyan, its title on a cyan bar, the chosen line and button
// in yellow.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "sdl/box_layout.h"

// Draws a laid-out panel; focus is the chosen button and chosenLine the
// chosen line of the text (-1: none).
void DrawBoxPanel(SDL_Renderer* renderer, const BoxLayout& layout, const std::string& title,
                  const std::vector<std::string>& labels, int focus, int chosenLine);
