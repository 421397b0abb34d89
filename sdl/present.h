// The shell's picture into the native window, the cheapest way: SDL's
// window surface (shared memory on X11), with no OpenGL context at all.
#pragma once

#include <SDL.h>

#include "shell/session/session.h"

// Before the window is made: the window surface is the display server's
// own, never a texture of a GL renderer (which on a machine without a GPU
// is Mesa's software rasterizer, ten times the CPU and six times the memory).
void ChoosePresentation();

// The drawable in device pixels, and the whole factor the strip is drawn at.
void DrawableSize(SDL_Window* window, int* width, int* height, int* scale);

// Copies the picture into the window's surface and gives SDL's software
// renderer on that surface, for what is drawn over the picture (the best
// games' screen); EndPresent shows it all. nullptr with SDL's error when
// the window has no surface.
SDL_Renderer* BeginPresent(SDL_Window* window, const ShellScreen* screen);
bool EndPresent(SDL_Window* window);
