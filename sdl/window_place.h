// The native window on the desktop: where it opens (the stored placement
// fitted to the displays), fullscreen on the desktop and back, and the
// placement kept at exit. WindowX and WindowY are the frame's top left
// corner, as SDL asks the window manager to put it; WindowW and WindowH the
// client area's size.
#pragma once

#include <SDL.h>

#include "app/settings.h"

// Opens the window, titled title, with a client area of minWidth x
// minHeight at least; fullscreen when asked. A stored size the window
// system refuses gives the default one. nullptr with SDL's error when even
// that cannot be had.
SDL_Window* OpenGameWindow(const char* title, const WindowSettings& stored, bool fullscreen,
                           int defaultWidth, int defaultHeight, int minWidth, int minHeight);

// Every window event, so that the placement to keep is the one the window
// had before it went fullscreen or was maximised.
void NoteWindowEvent(SDL_Window* window, const SDL_WindowEvent& event);

// Alt+Enter: fullscreen on the desktop, or back to the window as it was.
void ToggleFullscreen(SDL_Window* window);
bool IsFullscreen(SDL_Window* window);

// What SaveSettings keeps: fullscreen keeps the window it came from.
WindowPlacement PlacementToSave(SDL_Window* window);
