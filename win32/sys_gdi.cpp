// The platform seam on GDI: the field DC, pens, pixels, keys and timers of
// the main window.
#include <windows.h>

#include "core/entity.h"
#include "core/motion.h"
#include "core/sys.h"
#include "win32/field_dc.h"
#include "win32/key_poll.h"
#include "win32/main.h"
#include "win32/palette.h"

void MapFieldDC(HDC dc, int width, int height, int32_t size)
{
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, size, size, nullptr);
    SetViewportExtEx(dc, width / 2, -(height / 2), nullptr);
    SetViewportOrgEx(dc, width / 2, height / 2, nullptr);
    SelectPalette(dc, gamePalette, FALSE);
    RealizePalette(dc);
}

FieldDC GetFieldDC()
{
    RECT r;
    GetClientRect(mainWindow, &r);
    HDC dc = GetDC(mainWindow);
    MapFieldDC(dc, r.right - r.left, r.bottom - r.top, fieldSize);
    return (FieldDC)dc;
}

void ReleaseFieldDC(FieldDC dc)
{
    ReleaseDC(mainWindow, (HDC)dc);
}

void SysSelectPen(FieldDC dc, int index)
{
    SelectObject((HDC)dc, colorPens[index & 15]);
}

void SysPolyline(FieldDC dc, const FieldPoint* points, int count)
{
    // FieldPoint and POINT are both two 32-bit integers.
    static_assert(sizeof(FieldPoint) == sizeof(POINT), "FieldPoint must match POINT");
    Polyline((HDC)dc, (const POINT*)points, count);
}

void SysSetPixel(FieldDC dc, int x, int y, int index)
{
    SetPixel((HDC)dc, x, y, PALETTEINDEX(index));
}

// Whether the window in front is the game's or one of its boxes. The key
// state is the whole desktop's: without this a key pressed for another
// program would steer the ship, and one let go in a program Wine does not
// run would stay held until the game had the keyboard again.
static bool foregroundIsOurs;

void NoteForegroundForFrame()
{
    HWND front = GetForegroundWindow();
    DWORD process = 0;
    if (front)
        GetWindowThreadProcessId(front, &process);
    foregroundIsOurs = front && process == GetCurrentProcessId();
}

bool SysKeyHeld(int virtualKey)
{
    return foregroundIsOurs && (SHORT)GetAsyncKeyState(virtualKey) < 0;
}

void SysStartTimer(int id, int milliseconds)
{
    SetTimer(mainWindow, id, milliseconds, nullptr);
}

void SysStopTimer(int id)
{
    KillTimer(mainWindow, id);
}
