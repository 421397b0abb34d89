// The platform seam: the only calls the simulation makes outside itself.
// The Windows program implements them with GDI (win32/sys_gdi.cpp); the native
// tests and the headless runner link the recording backend (core/sys_record.cpp).
#pragma once

#include <stdint.h>

struct FieldPoint;

// A drawing context with the world mapped onto the client area. Opaque here.
typedef struct FieldContext* FieldDC;

// Maps the world onto the main window's client area (isotropic, y up) and
// selects the game palette. Every FieldDC taken is given back by the same
// operation with ReleaseFieldDC.
FieldDC GetFieldDC();
void ReleaseFieldDC(FieldDC dc);

// Drawing in world units. index is a palette index 0..15.
void SysSelectPen(FieldDC dc, int index);
void SysPolyline(FieldDC dc, const FieldPoint* points, int count);
void SysSetPixel(FieldDC dc, int x, int y, int index);

// True while the virtual key is held (polled once per frame by the ship).
bool SysKeyHeld(int virtualKey);

// The shell's periodic frame timer (frameDelay ms), which ticks the game.
const int TIMER_FRAME = 1;

// The one-shot message timers the simulation starts.
const int TIMER_LONG_MESSAGE = 2;   // 4000 ms
const int TIMER_SHORT_MESSAGE = 3;  // 2500 ms

// The main window's one-shot message timers (ids 2 and 3).
void SysStartTimer(int id, int milliseconds);
void SysStopTimer(int id);
