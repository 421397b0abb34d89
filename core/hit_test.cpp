// The hit test against the player's shots.
#include "core/hit_test.h"

ShotBox shotBox = NO_SHOT_BOX;

Entity* FirstShotInside(const Entity* e, int32_t r)
{
    if (!ShotBoxTouches(e, r))
        return nullptr;
    for (Entity* s = shotList.head; s; s = s->next)
        if (InBox(s->x, s->y, e, r))
            return s;
    return nullptr;
}
