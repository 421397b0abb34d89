// The About box and its two help boxes. Windows only.
#pragma once

#include <windows.h>

// The dialog procedure of dialog 500, run modally with
// DialogBoxParamA(appInstance, 500, mainWindow, AboutProc, 0).
// 1 for a handled message, else 0.
INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
