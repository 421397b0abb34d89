// The main window's own non-client area: raised frame, light caption band,
// sunken playfield edge and the two caption pictures. Windows only.
#pragma once

#include <windows.h>

// Where the status cells go, window coordinates; set by every PaintFrame.
extern RECT statusRect;

// Top and left edges in firstPen, bottom and right in secondPen; the
// top-right corner pixel is the second pen's.
void Draw3DRect(HDC dc, const RECT* rect, HPEN firstPen, HPEN secondPen);

// On WM_NCPAINT, WM_NCACTIVATE and at creation: paints the whole frame,
// updates the world extents from the client size and makes the next
// status-line refresh draw every cell. Does nothing while minimised.
void PaintFrame(HWND window);
