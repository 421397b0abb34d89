// Gunships and enemy shots: spawn clock, creation, firing, hits and fading.
#include "game/gunships.h"

#include "core/hit_test.h"
#include "core/motion.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/debris.h"
#include "game/ship.h"
#include "game/shots.h"
#include "game/state.h"
#include "game/transition.h"

int32_t gunshipCountdown = GUNSHIP_CLOCK_START;

static const ShapePoint gunshipShape[8] = {{160, 150}, {0, 250}, {192, 30}, {64, 30},
                                           {0, 250},   {96, 150}, {128, 150}, {160, 150}};

void SpawnGunship()
{
    Entity* g = AllocEntity();
    if (!g)
        return;
    g->vx = g->vy = 0;
    g->y = -halfHeight;
    g->mass = 256;
    g->spin = 0;
    g->color = 13;
    g->pointCount = 8;
    g->x = Random(2 * halfWidth) - halfWidth;
    g->heading = Random(256);
    g->counter = 1 + Random(level);
    g->timer = 2 + Random(10);
    for (int i = 0; i < 8; i++)
        g->shape[i] = gunshipShape[i];
    int32_t speed = (level + 15) * 2;
    AddVelocity(g, g->heading, speed);
    PushEntity(&gunshipList, g);
    enemyCount += 1;
}

void FireEnemyShot(const Entity* gunship)
{
    Entity* s = AllocEntity();
    if (!s)
        return;
    s->x = gunship->x;
    s->y = gunship->y;
    s->vx = gunship->vx;
    s->vy = gunship->vy;
    s->mass = 8;
    s->color = 7;
    s->pointCount = 2;
    s->heading = AddHeading(gunship->heading, Random(5) - 2);
    s->spin = Random(2) == 0 ? -10 : 10;
    s->counter = 16 + Random(8);
    s->shape[0] = ShapePoint{128, 50};
    s->shape[1] = ShapePoint{0, 50};
    int32_t speed = s->counter + 200;
    AddVelocity(s, s->heading, speed);
    PushEntity(&enemyShotList, s);
}

void UpdateGunships(FieldDC dc)
{
    if (enemyCount != 0) {
        gunshipCountdown -= 1;
        if (gunshipCountdown < 0) {
            SpawnGunship();
            gunshipCountdown = Random(1000) + 1000 - 8 * level;
        }
    }

    Entity* next;
    for (Entity* g = gunshipList.head; g; g = next) {
        next = g->next;
        bool rammed = false, shotHit = false;
        if (InBox(ship->x, ship->y, g, GUNSHIP_HALF_SIZE)) {
            // Ramming costs the gunship a hit even when the shield turns the
            // collision away; it scores nothing.
            HitShip(dc, g);
            g->counter -= 1;
            rammed = true;
        } else if (Entity* shot = FirstShotInside(g, GUNSHIP_HALF_SIZE)) {
            SpendShot(shot);
            score += 1000 * g->counter;
            g->counter -= 1;
            shotHit = true;
        }

        if (g->counter <= 0) {
            // Destroyed before it drifts or fires, even if its timer ran out.
            g->color = 13;
            DestroyEnemy(dc, &gunshipList, g);
            continue;
        }
        // Darkens on the hit that leaves it one; a gunship born with one
        // hit stays Cyan.
        if ((rammed || shotHit) && g->counter == 1)
            g->color = 12;
        if (shotHit)
            Sparks(g);

        int32_t h = g->heading & 255;  // before this frame's spin turns it
        g->timer -= 1;
        int32_t vx = g->vx + TrigScale(8, cosTable[h]);
        g->vx = vx - vx / 16;
        int32_t vy = g->vy + TrigScale(8, sinTable[h]);
        g->vy = vy - vy / 16;
        if (g->timer <= 0) {
            g->timer = Random(10);
            g->spin = Random(11) - 5;
            FireEnemyShot(g);
        }
        MoveAndDraw(dc, g);
    }
}

void UpdateEnemyShots(FieldDC dc)
{
    Entity* next;
    for (Entity* s = enemyShotList.head; s; s = next) {
        next = s->next;
        if (InBox(ship->x, ship->y, s, ENEMY_SHOT_HALF_SIZE)) {
            HitShip(dc, s);
            s->counter = 1;  // spent on contact, whether or not the ship was hurt
        }
        s->counter -= 1;
        if (s->counter <= 0) {
            // Freed first; nothing takes a record before the erase below.
            UnlinkEntity(&enemyShotList, s);
            FreeEntity(s);
        } else if (s->counter == 7) {
            s->color = 6;
        }
        MoveAndDraw(dc, s);
    }
}
