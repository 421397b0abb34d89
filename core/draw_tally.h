// The count and hash of every drawing operation, the runner's "draws" in
// its state line. Every backend of the seam that takes part in replays
// tallies through here, so that the hash is the same whatever draws.
#pragma once

#include <stdint.h>

#include "core/entity.h"

struct DrawTally {
    uint32_t polylines;
    uint32_t pixels;
    uint32_t hash;  // FNV-1a over every operation since the last reset
};

extern DrawTally drawTally;

// Back to no drawing at all: counts 0, the hash at its offset basis.
void ResetDrawTally();

void TallyPen(int index);
void TallyPolyline(const FieldPoint* points, int count);
void TallyPixel(int x, int y, int index);
