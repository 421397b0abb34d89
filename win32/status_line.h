// The status line in the caption band: level, size, score, lives, shields
// and smartbombs as 16x16 cells. Windows only.
#pragma once

#include <windows.h>

// At every frame-timer tick, after the extra-life rule and before the
// frame (FrameTimerFired's refresh): copies the cells that changed since
// the last refresh. Never called while the window is minimised.
void DrawStatusLine(HWND window);
