// Splitters: spawn clock, creation, splitting and destruction.
#include "game/splitters.h"

#include "core/entity.h"
#include "core/hit_test.h"
#include "core/motion.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/debris.h"
#include "game/ship.h"
#include "game/shots.h"
#include "game/state.h"
#include "game/transition.h"

int32_t splitterCountdown = SPLITTER_CLOCK_START;

void SpawnSplitter(int32_t heading, int32_t size, int32_t x, int32_t y)
{
    Entity* s = AllocEntity();
    if (!s)
        return;
    s->x = x;
    s->y = y;
    s->heading = heading;
    s->counter = size;
    s->vx = s->vy = 0;
    s->mass = 32;
    s->color = 6;
    s->pointCount = 5;
    s->spin = Random(31) - 15;
    s->timer = 64 + Random(64);
    // A square with its corners ahead, left, behind and right, closed.
    int32_t radius = 100 + 10 * size;
    for (int i = 0; i < 4; i++)
        s->shape[i] = ShapePoint{i * 64, radius};
    s->shape[4] = s->shape[0];
    int32_t speed = (level + 15) * 2;
    AddVelocity(s, heading, speed);
    PushEntity(&splitterList, s);
    enemyCount += 1;
}

void UpdateSplitters(FieldDC dc)
{
    if (enemyCount != 0) {
        splitterCountdown -= 1;
        if (splitterCountdown < 0) {
            int32_t x = Random(2 * halfWidth) - halfWidth;
            int32_t heading = Random(256);
            SpawnSplitter(heading, 2 * level + 8, x, -halfHeight);
            splitterCountdown = Random(500) + 1000 - 4 * level;
        }
    }

    Entity* next;
    for (Entity* s = splitterList.head; s; s = next) {
        next = s->next;
        int32_t r = SplitterHalfSize(s->counter);
        if (InBox(ship->x, ship->y, s, r)) {
            // A touch destroys a splitter of any size and scores nothing,
            // shield or no shield.
            HitShip(dc, s);
            s->counter = 0;
        } else if (Entity* shot = FirstShotInside(s, r)) {
            SpendShot(shot);
            score += 25 * s->counter;
            s->counter = 0;
        }

        if (s->counter > 0) {
            if (s->counter > 1) {
                s->timer -= 1;
                if (s->timer <= 0) {
                    int32_t t = Random(256);
                    SpawnSplitter(t, s->counter / 2, s->x, s->y);
                    SpawnSplitter(t + 128, s->counter - s->counter / 2, s->x, s->y);
                    // Intended: the parent stays on the list one more frame,
                    // invisible at size 0 (box half-size 150), where it can
                    // still touch the ship or use up a shot before it is
                    // counted off and exploded.
                    s->counter = 0;
                }
            }
            MoveAndDraw(dc, s);  // after a split this only erases the parent
        } else {
            s->color = 7;
            DestroyEnemy(dc, &splitterList, s);
        }
    }
}
