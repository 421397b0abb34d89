// Splitters: enemies that divide as they age.
#pragma once

#include <stdint.h>

#include "core/sys.h"

const int32_t SPLITTER_CLOCK_START = 1000;  // splitterCountdown at program start

// Frames until the next splitter, counted only while enemyCount is not 0; a
// new level or game does not reset it.
extern int32_t splitterCountdown;

// The hit box half-size of a splitter of the given size, for the ship and
// the shots.
inline int32_t SplitterHalfSize(int32_t size)
{
    return (size + 15) * 10;
}

// A splitter of the given size at (x, y), flying along heading.
void SpawnSplitter(int32_t heading, int32_t size, int32_t x, int32_t y);

// Once per frame, after the chasers: the spawn clock, then every splitter.
void UpdateSplitters(FieldDC dc);
