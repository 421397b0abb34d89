// The About box's help message boxes, shown with every line whole.
// Windows only.
#pragma once

#include <windows.h>

// A modal information box with one OK button, owned by owner, as MessageBoxA
// shows it; returns when it is closed. Where the system would draw a line of
// the text past the edge of the box's text area, the box is made wider.
void ShowHelpBox(HWND owner, const char* text, const char* caption);
