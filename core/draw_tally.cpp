// The drawing tally: FNV-1a over each operation's 32-bit little-endian words.
#include "core/draw_tally.h"

// Folds each drawing operation into one running hash and counts polylines and pixels beside it.
// The tally functions hash a tag first, then the operation's arguments through HashInt, so the
// result depends on the order of the calls as well as their values.
const uint32_t FNV_OFFSET_BASIS = 2166136261u;
const uint32_t FNV_PRIME = 16777619u;

// Operation tags as hashed.
const int32_t TALLY_PEN = 1;
const int32_t TALLY_POLYLINE = 2;
const int32_t TALLY_PIXEL = 3;

DrawTally drawTally = {0, 0, FNV_OFFSET_BASIS};

static void HashInt(int32_t v)
{
    uint32_t u = (uint32_t)v;
    for (int i = 0; i < 4; i++) {
        drawTally.hash ^= (u >> (8 * i)) & 0xFF;
        drawTally.hash *= FNV_PRIME;
    }
}

void ResetDrawTally()
{
    drawTally.polylines = 0;
    drawTally.pixels = 0;
    drawTally.hash = FNV_OFFSET_BASIS;
}

void TallyPen(int index)
{
    HashInt(TALLY_PEN);
    HashInt(index);
}

void TallyPolyline(const FieldPoint* points, int count)
{
    drawTally.polylines++;
    HashInt(TALLY_POLYLINE);
    // Hashed ahead of the points, so the hash also marks where each polyline ends.
    HashInt(count);
    for (int i = 0; i < count; i++) {
        HashInt(points[i].x);
        HashInt(points[i].y);
    }
}

void TallyPixel(int x, int y, int index)
{
    drawTally.pixels++;
    HashInt(TALLY_PIXEL);
    HashInt(x);
    HashInt(y);
    HashInt(index);
}
