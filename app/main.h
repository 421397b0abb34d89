// The program's instance, title and main window. Windows only.
#pragma once

#include <windows.h>

#include "game/flow.h"  // appTitle, which the simulation owns

extern HINSTANCE appInstance;
extern HWND mainWindow;
