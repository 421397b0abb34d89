// The main window's procedure: window messages to game operations.
// Windows only.
#pragma once

#include <windows.h>

#include <stdint.h>

// 1 while the game hides as a minimised window captioned "Windows Help";
// the frame timer is stopped then, the message timers run on.
extern int32_t bossMode;

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Esc: hides the game, or brings it back.
void ToggleBossMode();

// WM_PAINT: the playfield is drawn by the frame timer, never here; only
// the boss-mode picture is painted.
void PaintClient(HWND window);

// WM_ERASEBKGND with the DC it brings; returns 1.
int EraseClient(HWND window, HDC dc);
