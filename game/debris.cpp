// Debris: sparks, shards, explosions and their fading.
#include "game/debris.h"

#include "core/motion.h"
#include "core/random.h"
#include "core/trig.h"

void Sparks(const Entity* e)
{
    for (int k = 0; k < 6; k++) {
        Entity* s = AllocEntity();
        if (!s)
            return;  // the lowest offsets were made first
        s->x = e->x;
        s->y = e->y;
        s->vx = e->vx;
        s->vy = e->vy;
        s->heading = AddHeading(e->heading, k * 256 / 6);
        s->spin = 0;
        s->color = 11;
        s->pointCount = 1;
        s->shape[0] = ShapePoint{0, 0};
        s->counter = 10 + Random(8);
        AddVelocity(s, s->heading, 50 - s->counter);  // the shorter-lived sparks fly faster
        PushEntity(&debrisList, s);
    }
}

void Explode(FieldDC dc, Entity* e)
{
    int n = e->pointCount;
    MoveAndDraw(dc, e);  // counter is 0 or less: only erases

    for (int i = 0; i < n; i++) {
        if (Random(2) == 1)
            continue;
        Entity* s = AllocEntity();
        if (!s)
            return;  // the pool is dry, so there would be no sparks either
        s->x = e->x;
        s->y = e->y;
        s->vx = e->vx;
        s->vy = e->vy;
        s->heading = AddHeading(e->heading, i * 256 / n + Random(32));
        s->spin = Random(31) - 15;
        s->counter = 25 + Random(16);
        s->color = e->color;
        s->pointCount = 2;
        s->shape[0] = e->shape[i];
        // A closed outline's last edge repeats vertex 0, so that shard is a dot.
        s->shape[1] = i == n - 1 ? e->shape[0] : e->shape[i + 1];
        AddVelocity(s, s->heading, 60 - s->counter);
        PushEntity(&debrisList, s);
    }
    Sparks(e);
}

void ExplodeAndFree(FieldDC dc, EntityList* list, Entity* e)
{
    Explode(dc, e);
    UnlinkEntity(list, e);
    FreeEntity(e);
}

void UpdateDebris(FieldDC dc)
{
    Entity* next;
    for (Entity* d = debrisList.head; d; d = next) {
        next = d->next;
        d->counter -= 1;
        if (d->counter <= 0) {
            // Freed before its last erase: nothing takes a record in between.
            UnlinkEntity(&debrisList, d);
            FreeEntity(d);
        } else if (d->counter == 7) {
            d->color = 5;
        } else if (d->counter == 3) {
            d->color = 4;
        }
        MoveAndDraw(dc, d);
    }
}
