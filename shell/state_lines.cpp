// The state lines: the runner's line writer, with the drawing tally taken
// at every line as the runner takes it.
#include "shell/state_lines.h"

#include "core/draw_tally.h"
#include "shell/state_line.h"

static uint32_t tallyPolylines, tallyPixels;
static char line[STATE_LINE_SIZE];

void ResetStateLineTally()
{
    tallyPolylines = drawTally.polylines;
    tallyPixels = drawTally.pixels;
}

void EmitStateLineTo(uint64_t frame, void (*sink)(const char* line, size_t length, void* user),
                     void* user)
{
    // The tally's counts are 32 bits and wrap; taken every line, their
    // differences are exact.
    DrawSince since;
    since.polylines = (uint32_t)(drawTally.polylines - tallyPolylines);
    since.pixels = (uint32_t)(drawTally.pixels - tallyPixels);
    since.hash = drawTally.hash;
    tallyPolylines = drawTally.polylines;
    tallyPixels = drawTally.pixels;
    size_t length = FormatStateLine(line, frame, since);
    sink(line, length, user);
}
