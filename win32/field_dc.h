// How a DC is mapped for the field: the isotropic mode with the field's
// extent, y up, the origin at the client's centre, the game's palette in
// the foreground. The game's field DC and the GDI comparison tool's bitmap
// DC both take it from here. Windows only.
#pragma once

#include <windows.h>
#include <stdint.h>

void MapFieldDC(HDC dc, int width, int height, int32_t size);
