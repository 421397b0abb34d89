// Helpers for the enemy and prize tests: a frame's DC, shots placed as the
// shots' update leaves them, a ship in a chosen state, a nearly empty pool.
#pragma once

#include <stdint.h>

#include "core/entity.h"
#include "core/hit_test.h"
#include "core/sys.h"
#include "game/state.h"
#include "tests/unit/sim_fixture.h"

// A player shot on shotList at (x, y), with shotBox grown around it as the
// shots' update would have left it for the targets.
inline Entity* PlaceShot(int32_t x, int32_t y)
{
    Entity* s = MakeEntity(&shotList, x, y);
    if (!s->next) {
        shotBox = ShotBox{x, y, x, y};
    } else {
        if (x < shotBox.minX) shotBox.minX = x;
        if (x > shotBox.maxX) shotBox.maxX = x;
        if (y < shotBox.minY) shotBox.minY = y;
        if (y > shotBox.maxY) shotBox.maxY = y;
    }
    return s;
}

// Takes records off freeList until only `left` remain; the taken ones sit on
// no list, which no test here looks at.
inline void LeaveFree(int left)
{
    while (ListLength(freeList) > left)
        AllocEntity();
}

// Records of debrisList with the given outline size (2: shards, 1: sparks).
inline int CountDebris(int pointCount, int color = -1)
{
    int n = 0;
    for (const Entity* e = debrisList.head; e; e = e->next)
        if (e->pointCount == pointCount && (color < 0 || e->color == color))
            n++;
    return n;
}

class EnemyTest : public SimTest {
protected:
    FieldDC dc = nullptr;

    void SetUp() override
    {
        SimTest::SetUp();
        dc = GetFieldDC();
        ship->x = ship->y = 0;
    }
    void TearDown() override { ReleaseFieldDC(dc); }

    // The ship in play with `lives`, unshielded; collisions cost it lives.
    void ShipInPlay(int32_t lives = 3)
    {
        ship->counter = lives;
        ship->color = (uint8_t)(lives < 3 ? lives : 3);
        ship->mass = 256;
        shieldFrames = 0;
    }
    // The ship in play behind a raised shield; collisions do nothing to it.
    void ShipShielded(int32_t lives = 3)
    {
        ShipInPlay(lives);
        shieldFrames = 10;
    }
};
