// Chasers: their spawn clock, creation, hits, homing and destruction.
#include "game/chasers.h"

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

int32_t chaserCountdown = CHASER_CLOCK_START;

static const ShapePoint chaserShape[5] = {{160, 150}, {224, 100}, {96, 100}, {32, 150}, {160, 150}};

uint8_t ChaserColor(int32_t hits)
{
    // From level 16 on a chaser can have 16 hits or more, where 15 − hits
    // would leave the palette; those show DkGrey, the darkest colour that
    // still stands out from the background.
    if (hits >= 16)
        return 1;
    if (hits < 0)
        return 15;
    return (uint8_t)(15 - hits);
}

void SpawnChaser()
{
    Entity* c = AllocEntity();
    if (!c)
        return;
    c->vx = c->vy = 0;
    c->y = -halfHeight;
    c->spin = -12;
    c->pointCount = 5;
    c->x = Random(2 * halfWidth) - halfWidth;
    c->heading = Random(256);
    c->counter = 1 + Random(level);
    c->mass = (c->counter + 2) * 32;
    c->color = ChaserColor(c->counter);
    for (int i = 0; i < 5; i++)
        c->shape[i] = chaserShape[i];
    int32_t speed = (level + 15) * 2;
    AddVelocity(c, c->heading, speed);
    PushEntity(&chaserList, c);
    enemyCount += 1;
}

void UpdateChasers(FieldDC dc)
{
    if (enemyCount != 0) {
        chaserCountdown -= 1;
        if (chaserCountdown < 0) {
            SpawnChaser();
            chaserCountdown = Random(900) + 100 - 2 * level;
        }
    }

    Entity* next;
    for (Entity* c = chaserList.head; c; c = next) {
        next = c->next;
        bool hit = false;
        if (InBox(ship->x, ship->y, c, CHASER_HALF_SIZE)) {
            // Ramming costs the chaser a hit even when the shield turns the
            // collision away; it scores nothing.
            HitShip(dc, c);
            c->counter -= 1;
            c->color = ChaserColor(c->counter);
        } else if (Entity* shot = FirstShotInside(c, CHASER_HALF_SIZE)) {
            SpendShot(shot);
            score += 500 * c->counter;
            c->counter -= 1;
            c->color = ChaserColor(c->counter);
            hit = true;
        }

        if (c->counter > 0) {
            if (hit)
                Sparks(c);
            HomeOn(c, ship->x, ship->y);
            MoveAndDraw(dc, c);
        } else {
            DestroyEnemy(dc, &chaserList, c);
        }
    }
}
