// Playfields for measuring: the program's start-up with a level-1 field, and
// a field that fills the whole pool. Both are built again for every batch,
// from the simulation's reset, so that every batch starts from the same
// field.
#pragma once

#include <stdint.h>

#include "core/entity.h"
#include "core/sys.h"

// Frames a full-pool field stays full: nothing it holds expires, splits off
// or crashes within this many frames of BuildFullPoolField.
const int FULL_POOL_FRAMES = 8;

// A fresh program with default settings, up to the window's creation: the
// simulation's reset at seed, the extents of a width x height client area,
// then BeginRound (the title and level 1).
void StartProgram(uint32_t seed, int32_t width, int32_t height);

// After StartProgram: the level-1 game stays, and every free record is
// taken by the kinds' own creators. Shots fan out from the ship at the
// centre; everything hostile starts well clear of the ship and its shots;
// the rest is spread over the field with spread velocities.
void BuildFullPoolField();

// The records on the kind lists, the ship included.
int LiveRecords();

// Outline vertices of those records: the points a frame turns into world
// positions.
int LiveVertices();

// "ship 1, free 0, shot 8, ..." : how many records each list holds, for
// reports.
void DescribeLists(char* out, int size);

// Calls f on the ship and then every record in the order FrameTick visits
// the lists.
template <typename F>
void ForEachLive(F f)
{
    EntityList* order[] = {&debrisList,  &shotList,     &asteroidList, &chaserList, &splitterList,
                           &gunshipList, &enemyShotList, &glyphList,   &prizeList};
    f(ship);
    for (EntityList* l : order)
        for (Entity* e = l->head; e; e = e->next)
            f(e);
}
