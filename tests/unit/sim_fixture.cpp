// The shared reset for unit tests.
#include "tests/unit/sim_fixture.h"

#include "core/motion.h"
#include "core/sys_record.h"
#include "game/reset.h"

// Resets the recording backend and input, then the game state, then the extents, and gives tests a
// way to put pool records on a list and count them.
void ResetSimulation(uint32_t seed)
{
    ResetRecording();
    ResetRecordedInput();
    ResetToStartup(seed);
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
    // Points stand a quarter turn apart at radius 100: three points get angles 0, 64 and 128. A
    // single point gets radius 0 and so sits on the centre.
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
