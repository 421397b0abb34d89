// The program's instance and main window, set at start-up. Windows only.
#pragma once

#include <windows.h>

#include "game/flow.h"  // appTitle, loaded from string resource 100 at start-up

extern HINSTANCE appInstance;
extern HWND mainWindow;
