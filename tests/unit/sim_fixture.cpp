// The shared reset for unit tests.
#include "tests/unit/sim_fixture.h"

#include <string.h>

#include "core/frame.h"
#include "core/motion.h"
#include "core/random.h"
#include "core/sys_record.h"
#include "core/trig.h"
#include "game/chasers.h"
#include "game/gunships.h"
#include "game/prizes.h"
#include "game/ship.h"
#include "game/splitters.h"
#include "game/state.h"

void ResetSimulation(uint32_t seed)
{
    memset(entityPool, 0, sizeof entityPool);
    EntityList* lists[] = {&freeList,    &shotList,      &asteroidList, &chaserList,
                           &splitterList, &gunshipList,  &enemyShotList, &prizeList,
                           &debrisList,  &glyphList};
    for (EntityList* l : lists)
        *l = EntityList{nullptr, nullptr};
    ship = nullptr;

    score = highScore = level = enemyCount = extraLifeMark = 0;
    transitionPending = 0;
    shieldsLeft = shieldFrames = fireCooldown = 0;
    bombsLeft = bombFrames = 0;
    keyBindings = defaultKeyBindings;
    frameDelay = 50;
    fieldSize = FIELD_SIZE_NORMAL;
    halfWidth = halfHeight = 0;
    shotBox = ShotBox{32767, 32767, 32767, 32767};
    chaserCountdown = CHASER_CLOCK_START;
    gunshipCountdown = GUNSHIP_CLOCK_START;
    splitterCountdown = SPLITTER_CLOCK_START;
    prizeCountdown = PRIZE_CLOCK_START;

    ResetDrawTally();
    ClearRecordLog();
    ReleaseAllKeys();
    ResetRecordTimers();
    openFieldDCs = 0;

    SeedRandom(seed);
    InitTrigTables();
    InitEntityPool();
    UpdateExtents(800, 600);
}

Entity* MakeEntity(EntityList* list, int32_t x, int32_t y, int pointCount)
{
    Entity* e = AllocEntity();
    if (!e)
        return nullptr;
    e->x = x;
    e->y = y;
    e->vx = e->vy = 0;
    e->heading = 0;
    e->spin = 0;
    e->counter = 10;
    e->color = 3;
    e->pointCount = (uint8_t)pointCount;
    for (int i = 0; i < pointCount; i++)
        e->shape[i] = ShapePoint{i * 64, pointCount == 1 ? 0 : 100};
    PushEntity(list, e);
    return e;
}

int ListLength(const EntityList& list)
{
    int n = 0;
    for (const Entity* e = list.head; e; e = e->next)
        n++;
    return n;
}
