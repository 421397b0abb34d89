// The frame tick: the one place that fixes the order of the list updates.
#include "core/frame.h"

#include "core/sys.h"
#include "game/asteroids.h"
#include "game/chasers.h"
#include "game/debris.h"
#include "game/gunships.h"
#include "game/prizes.h"
#include "game/ship.h"
#include "game/shots.h"
#include "game/splitters.h"
#include "render/text.h"

int32_t frameDelay = 50;
ShotBox shotBox = {32767, 32767, 32767, 32767};

Entity* FirstShotInside(const Entity* e, int32_t r)
{
    if (!ShotBoxTouches(e, r))
        return nullptr;
    for (Entity* s = shotList.head; s; s = s->next)
        if (InBox(s->x, s->y, e, r))
            return s;
    return nullptr;
}

void FrameTick()
{
    FieldDC dc = GetFieldDC();
    UpdateShip(dc);
    UpdateDebris(dc);
    UpdateShots(dc);  // rebuilds shotBox before any target reads it
    UpdateAsteroids(dc);
    UpdateChasers(dc);
    UpdateSplitters(dc);
    UpdateGunships(dc);
    UpdateEnemyShots(dc);
    UpdateGlyphs(dc);
    UpdatePrizes(dc);
    ReleaseFieldDC(dc);
}
