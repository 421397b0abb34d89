// Game controllers through SDL's game-controller API, by the standard
// layout: each one plugged in (before the start or during play) takes one of
// the shell's pad places, and every change of its buttons and axes goes to
// ShellSetPad.
#pragma once

#include <SDL.h>

// After SDL_Init: the controller subsystem. False with SDL's error when it
// cannot start (the game then plays with the keys alone).
bool StartGamepads();

// Every SDL event; true when it was a controller's.
bool HandleGamepadEvent(const SDL_Event& event);
