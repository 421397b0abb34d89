// The program's instance, title and main window. Windows only.
#pragma once

#include <windows.h>

extern HINSTANCE appInstance;
extern char appTitle[32];
extern HWND mainWindow;
