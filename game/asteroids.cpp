// Asteroids: seeding a level's field, breaking, crashing.
#include "game/asteroids.h"

#include "core/hit_test.h"
#include "core/motion.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/debris.h"
#include "game/ship.h"
#include "game/shots.h"
#include "game/state.h"
#include "game/transition.h"

void SpawnAsteroid(int32_t sizeClass, uint8_t color, int32_t x, int32_t y, int32_t vx,
                   int32_t vy, int32_t heading, int32_t speed, int32_t spin)
{
    // The closing vertex must fit the outline: at most 13 corners.
    if (sizeClass < 1 || sizeClass > MAX_SHAPE_POINTS - 1)
        return;
    Entity* a = AllocEntity();
    if (!a)
        return;  // not counted: the level is simply shorter
    // drawn[] still holds the record's last occupant's outline: the first
    // erase retraces it in black, over pixels that are redrawn anyway.
    a->x = x;
    a->y = y;
    a->vx = vx;
    a->vy = vy;
    a->heading = heading;
    a->color = color;
    a->mass = sizeClass * 128;
    a->counter = sizeClass * 100;  // hit half-size and points alike
    a->pointCount = (uint8_t)(sizeClass + 1);
    a->spin = spin + Random(11) - 5;
    for (int32_t i = 0; i < sizeClass; i++) {
        a->shape[i].angle = i * 256 / sizeClass + Random(30);
        a->shape[i].radius = sizeClass * 100 - 80 + Random(80);
    }
    a->shape[sizeClass] = a->shape[0];
    AddVelocity(a, heading, speed);
    enemyCount += 1;
    PushEntity(&asteroidList, a);
}

void SeedAsteroidField()
{
    int32_t f = fieldSize / 1024;
    int32_t count = level + 5 + ((fieldSize - 12288) / 1024) / 3;
    for (int32_t n = 0; n < count; n++) {
        // Both axes over the half-height, whatever the window's shape.
        int32_t x = Random(2 * fieldSize) - fieldSize;
        int32_t y = Random(2 * fieldSize) - fieldSize;
        int32_t extra = Random(level * f);
        int32_t heading = Random(16384);
        uint8_t color = Random(2) == 1 ? 10 : 1;
        int32_t sizeClass = 6 + Random(f / 2 - 2);
        SpawnAsteroid(sizeClass, color, x, y, 0, 0, heading, 2 * f + 14 + extra, 0);
    }
}

void BreakAsteroid(FieldDC dc, Entity* a, Entity* shot)
{
    score += a->counter;  // a crash scores too
    if (shot)
        SpendShot(shot);

    int32_t pc = a->pointCount;
    int32_t b = 0;
    if (pc >= 5) {
        b = Random((pc - 1) / 2);
        if (pc > 5)
            b += pc / 4;
    }

    if (b == 1) {
        int32_t x = a->x - 150 + Random(301);
        int32_t y = a->y - 150 + Random(301);
        SpawnAsteroid(pc - 2, a->color, x, y, a->vx, a->vy, a->heading, 8, a->spin);
    } else if (b >= 2) {
        int32_t base = a->spin * a->spin * b + 16;
        for (int32_t i = 0; i < b; i++) {
            int32_t x = a->x - 300 + Random(601);
            int32_t y = a->y - 300 + Random(601);
            int32_t speed = base + Random(4 * level);
            int32_t heading = AddHeading(a->heading, i * 256 / b + Random(32));
            SpawnAsteroid(pc - b - 1, a->color, x, y, a->vx, a->vy, heading, speed, a->spin / 2);
        }
    }

    // Fragments were counted in first, so a split never ends the level.
    CountOffEnemy();

    a->color += 1;  // the bright shade of its colour
    a->counter = 0;
    if (b != 0) {
        Sparks(a);
        MoveAndDraw(dc, a);  // counter 0: only erases
    } else {
        Explode(dc, a);
    }
    UnlinkEntity(&asteroidList, a);
    FreeEntity(a);
}

void UpdateAsteroids(FieldDC dc)
{
    Entity* next;
    for (Entity* a = asteroidList.head; a; a = next) {
        next = a->next;  // fragments go to the head and wait for the next frame
        int32_t r = a->counter;
        MoveAndDraw(dc, a);

        if (InBox(ship->x, ship->y, a, r) && HitShip(dc, a) == 1) {
            // The ship survives the lost life only to be destroyed with the
            // asteroid; its remaining lives wait for the restart.
            ship->counter = -ship->counter;
            ship->color = 3;
            Explode(dc, ship);
            BreakAsteroid(dc, a, nullptr);
            StartTransition(enemyCount != 0 ? TRANSITION_GET_READY : TRANSITION_LEVEL);
            continue;
        }

        if (Entity* s = FirstShotInside(a, r))
            BreakAsteroid(dc, a, s);  // one shot charged per asteroid and frame
    }
}
