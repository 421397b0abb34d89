// The state line: one JSON object a frame, the runner's output contract.
// Portable: a frontend prints the same line for every frame it plays, so
// that its game can be compared with the same replay run headless.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Room for the longest line there can be, newline included.
const size_t STATE_LINE_SIZE = 4096;

// The drawing since the previous state line, as the driver counted it
// (pen selections, polylines and pixels in the seam's order); the hash runs
// on from line to line.
struct DrawSince {
    uint64_t polylines;
    uint64_t pixels;
    uint32_t hash;
};

// Writes the line for frame, ending in a newline, into line (at least
// STATE_LINE_SIZE bytes, not terminated) and returns its length. Reads the
// game's globals and walks the lists; allocates nothing.
size_t FormatStateLine(char* line, uint64_t frame, const DrawSince& draws);
