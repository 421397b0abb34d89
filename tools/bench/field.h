// Playfields for measuring: the program's start-up, a level-1 field, a field
// that fills the whole pool, and a copy of the world to go back to.
#pragma once

#include <stdint.h>

#include "core/entity.h"
#include "core/frame.h"
#include "core/sys.h"
#include "game/ship.h"

// Frames a full-pool field stays full: nothing it holds expires, splits off
// or crashes within this many frames of BuildFullPoolField.
const int FULL_POOL_FRAMES = 8;

// Everything a frame reads or writes, kept aside so that every batch of
// measured frames starts from the same field.
struct WorldSnapshot {
    Entity pool[ENTITY_POOL_SIZE];
    Entity* ship;
    EntityList lists[10];
    uint32_t rngState;
    int32_t score, highScore, level, enemyCount, extraLifeMark, transitionPending;
    int32_t shieldsLeft, shieldFrames, fireCooldown, bombsLeft, bombFrames;
    int32_t chaserCountdown, gunshipCountdown, splitterCountdown, prizeCountdown;
    int32_t fieldSize, halfWidth, halfHeight, frameDelay;
    ShotBox shotBox;
    KeyBindings keyBindings;
};

void SaveWorld(WorldSnapshot* s);
void RestoreWorld(const WorldSnapshot* s);

// A fresh program with default settings, up to the window's creation: the
// generator at seed, the tables, the pool and ship, the extents of a
// width x height client area, then BeginRound (the title and level 1).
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

// "ship 1, shots 8, ..." : how many records each list holds, for reports.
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
