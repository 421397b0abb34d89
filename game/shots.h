// The player's shots and the smartbomb.
#pragma once

#include "core/entity.h"
#include "core/sys.h"

// Called by the ship's update when Fire is honoured.
void FireShot();

// A shot that hits a target: only marked, so that the next UpdateShots
// frees it; until then it may still hit other targets in this frame.
inline void SpendShot(Entity* shot)
{
    shot->counter = 1;
}

// Moves every shot and rebuilds shotBox before any target reads it.
void UpdateShots(FieldDC dc);

// Six sparks from every member whose counter is not 0.
void SparkAll(EntityList* list);

// The smartbomb's step of the ship's update: its countdown, or the Bomb key.
void UpdateSmartbomb(FieldDC dc);
