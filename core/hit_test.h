// The hit test every collision uses, and the box of the player's shots that
// lets a target skip walking them.
#pragma once

#include <stdint.h>

#include "core/entity.h"

struct ShotBox {
    int32_t minX, minY, maxX, maxY;
};

// The bounding box of the player's shots, rebuilt by UpdateShots each frame;
// all 32767 while there are no shots.
extern ShotBox shotBox;

const ShotBox NO_SHOT_BOX = {32767, 32767, 32767, 32767};

// The first shot on shotList inside e's square of half-size r, or nullptr;
// shotList is walked only when shotBox says a shot can be there.
Entity* FirstShotInside(const Entity* e, int32_t r);

// The half-open square: left and bottom edges inside, right and top not.
inline bool InBox(int32_t px, int32_t py, const Entity* e, int32_t r)
{
    return e->x - r <= px && px < e->x + r && e->y - r <= py && py < e->y + r;
}

// False when e's square lies wholly outside shotBox; only then may an
// entity skip walking shotList.
inline bool ShotBoxTouches(const Entity* e, int32_t r)
{
    return !(e->x + r < shotBox.minX || e->x - r > shotBox.maxX ||
             e->y + r < shotBox.minY || e->y - r > shotBox.maxY);
}
