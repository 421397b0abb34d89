// The main window's own non-client area: raised frame, light caption band,
// sunken playfield edge and the two caption pictures. Windows only.
#pragma once

#include <windows.h>

// Where the status cells go, window coordinates; set by every PaintFrame.
extern RECT statusRect;

// On WM_NCPAINT, WM_NCACTIVATE and at creation: paints the whole frame
// with the caption pictures of the module resources, updates the world
// extents from the client size and makes the next status-line refresh draw
// every cell. Does nothing while minimised.
void PaintFrame(HWND window, HINSTANCE resources);
