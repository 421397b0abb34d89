// The status line in the caption band: level, size, score, lives, shields
// and smartbombs as 16x16 cells. Windows only.
#pragma once

#include <windows.h>

// At every frame-timer tick, before the frame: applies the extra-life rule,
// then copies the cells that changed since the last refresh. Does nothing
// at all while the window is minimised.
void DrawStatusLine(HWND window);
