// The platform seam that discards everything: no drawing, no keys, no
// timers. A benchmark linked with it measures the simulation alone.
#include "core/sys.h"

static int fieldContextTag;

FieldDC GetFieldDC()
{
    return (FieldDC)&fieldContextTag;
}

void ReleaseFieldDC(FieldDC) {}

void SysSelectPen(FieldDC, int) {}

void SysPolyline(FieldDC, const FieldPoint*, int) {}

void SysSetPixel(FieldDC, int, int, int) {}

bool SysKeyHeld(int)
{
    return false;
}

void SysStartTimer(int, int) {}

void SysStopTimer(int) {}
