// The boxes' text: DejaVu Sans through SDL_ttf, at whole multiples of one
// base size, so that every scale is drawn crisp.
#pragma once

#include <SDL.h>

#include <string>

#include "sdl/box_layout.h"

// The font at the standard place of fonts-dejavu-core, or the file
// KRAVOLT_FONT names. After SDL_Init; false with a one-line reason.
bool StartBoxFont(std::string* why);

// Measures for the layout.
extern const BoxFont boxFont;

// text with its top left at (x, y), at scale.
void DrawBoxText(SDL_Renderer* renderer, const std::string& text, int x, int y, int scale,
                 SDL_Color color);
