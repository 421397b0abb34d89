// The frame tick: the order of the list updates.
#include "game/frame.h"

#include "core/sys.h"
#include "game/asteroids.h"
#include "game/chasers.h"
#include "game/debris.h"
#include "game/gunships.h"
#include "game/prizes.h"
#include "game/ship.h"
#include "game/shots.h"
#include "game/splitters.h"
#include "game/text.h"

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
