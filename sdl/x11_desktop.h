// What SDL does not say about the X11 desktop: whether a window manager
// runs there (without one, nobody answers SDL's request for fullscreen).
#pragma once

#include <SDL.h>

// True where something manages the window (a window manager on X11, any
// other windowing system); false on a bare X server.
bool WindowManagerRuns(SDL_Window* window);
