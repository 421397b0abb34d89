// The state lines: the drawing tally taken at every line.
#include "shell/state_lines.h"

#include "core/draw_tally.h"

static uint32_t tallyPolylines, tallyPixels;

void ResetStateLineTally()
{
    tallyPolylines = drawTally.polylines;
    tallyPixels = drawTally.pixels;
}

void EmitStateLineTo(uint64_t, void (*)(const char*, size_t, void*), void*)
{
    // Filled in with the runner's line writer once it is portable.
}
