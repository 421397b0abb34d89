// Playfields for measuring, built with the game's own creators.
#include "tools/bench/field.h"

#include <stdio.h>

#include "core/motion.h"
#include "game/asteroids.h"
#include "game/chasers.h"
#include "game/debris.h"
#include "game/flow.h"
#include "game/gunships.h"
#include "game/prizes.h"
#include "game/reset.h"
#include "game/shots.h"
#include "game/splitters.h"
#include "game/state.h"
#include "game/text.h"

void StartProgram(uint32_t seed, int32_t width, int32_t height)
{
    ResetToStartup(seed);
    UpdateExtents(width, height);
    BeginRound();
}

// The builder's own spread, apart from the game's generator so that the
// field's layout does not depend on how many draws the creators make.
static uint32_t spreadState;

static int32_t Spread(int32_t lo, int32_t hi)
{
    spreadState = spreadState * 1664525u + 1013904223u;
    uint32_t span = (uint32_t)(hi - lo) + 1;
    return lo + (int32_t)((spreadState >> 8) % span);
}

// Half-size of the square round the ship that hostile things start outside:
// the biggest asteroid's hit box (1300), what it and the ship's shots travel
// in FULL_POOL_FRAMES frames, and a margin.
const int32_t CLEAR_ZONE = 6000;

static void SpreadPosition(Entity* e, bool clearOfShip)
{
    do {
        e->x = Spread(-halfWidth, halfWidth);
        e->y = Spread(-halfHeight, halfHeight);
    } while (clearOfShip && e->x > -CLEAR_ZONE && e->x < CLEAR_ZONE && e->y > -CLEAR_ZONE &&
             e->y < CLEAR_ZONE);
}

static void SpreadVelocity(Entity* e, int32_t speed)
{
    e->vx = Spread(-speed, speed);
    e->vy = Spread(-speed, speed);
}

// Spawners of the enemies place them themselves; the newest is the head.
static void Scatter(EntityList* list, int32_t speed)
{
    if (Entity* e = list->head) {
        SpreadPosition(e, true);
        SpreadVelocity(e, speed);
    }
}

// Counts of each kind; debris takes whatever is left of the pool.
const int FULL_SHOTS = 8;  // in flight while Fire is held: one every third frame
const int FULL_ASTEROIDS = 330;
const int FULL_CHASERS = 60;
const int FULL_SPLITTERS = 60;
const int FULL_GUNSHIPS = 40;
const int FULL_ENEMY_SHOTS = 100;
const int FULL_PRIZES = 30;
const int FULL_GLYPH_TEXTS = 12;

void BuildFullPoolField()
{
    spreadState = 12345;
    int32_t savedLevel = level;
    level = 6;  // enemies with a few hits each, as later levels bring

    // A fan of shots leaving the ship.
    int32_t heading = ship->heading;
    for (int i = 0; i < FULL_SHOTS; i++) {
        ship->heading = heading + i * 256 / FULL_SHOTS;
        FireShot();
    }
    ship->heading = heading;

    for (int i = 0; i < FULL_ASTEROIDS; i++) {
        int32_t sizeClass = 3 + i % 11;  // every class from 3 to 13
        uint8_t color = (uint8_t)(i % 2 ? 10 : 1);
        Entity probe;
        SpreadPosition(&probe, true);
        SpawnAsteroid(sizeClass, color, probe.x, probe.y, 0, 0, Spread(0, 255), Spread(10, 50),
                      Spread(-5, 5));
    }
    for (int i = 0; i < FULL_CHASERS; i++) {
        SpawnChaser();
        Scatter(&chaserList, 40);
    }
    for (int i = 0; i < FULL_SPLITTERS; i++) {
        Entity probe;
        SpreadPosition(&probe, true);
        SpawnSplitter(Spread(0, 255), Spread(1, 10), probe.x, probe.y);
    }
    for (int i = 0; i < FULL_GUNSHIPS; i++) {
        SpawnGunship();
        Scatter(&gunshipList, 40);
        // Far enough off that none fires while the pool is being measured
        // (it could not anyway: the pool is full).
        gunshipList.head->timer = 1000;
    }
    for (int i = 0; i < FULL_ENEMY_SHOTS; i++) {
        Entity* g = gunshipList.head;
        for (int k = 0; g && k < i % FULL_GUNSHIPS; k++)
            g = g->next;
        if (!g)
            break;
        FireEnemyShot(g);
        Scatter(&enemyShotList, 250);
    }
    for (int i = 0; i < FULL_PRIZES; i++) {
        SpawnPrize();
        Scatter(&prizeList, 40);
    }

    static const char* const texts[] = {"GET READY", "LEVEL 12", "GAME OVER", "SIZE 3", "EXTRA"};
    for (int i = 0; i < FULL_GLYPH_TEXTS; i++) {
        Entity probe;
        SpreadPosition(&probe, false);
        ShowText(texts[i % 5], (uint8_t)(9 + i % 6), probe.x, probe.y, Spread(-40, 40),
                 Spread(-40, 40), 200 + 40 * (i % 8));
    }

    // Debris: explosions of every outline size until the pool runs dry.
    FieldDC dc = GetFieldDC();
    for (int i = 0; freeList.head; i++) {
        Entity* before = freeList.head;
        Entity source = {};
        SpreadPosition(&source, false);
        SpreadVelocity(&source, 60);
        int32_t sizeClass = 3 + i % 11;
        source.pointCount = (uint8_t)(sizeClass + 1);
        for (int k = 0; k < sizeClass; k++)
            source.shape[k] = ShapePoint{k * 256 / sizeClass + Spread(0, 29),
                                         sizeClass * 100 - 80 + Spread(0, 79)};
        source.shape[sizeClass] = source.shape[0];
        source.heading = Spread(0, 255);
        source.color = (uint8_t)(i % 2 ? 11 : 2);
        source.counter = 0;
        Explode(dc, &source);
        if (freeList.head == before)
            break;  // an explosion that makes nothing would never fill the pool
    }
    ReleaseFieldDC(dc);

    level = savedLevel;
}

int LiveRecords()
{
    int n = 0;
    ForEachLive([&n](Entity*) { n++; });
    return n;
}

int LiveVertices()
{
    int n = 0;
    ForEachLive([&n](Entity* e) { n += e->pointCount; });
    return n;
}

void DescribeLists(char* out, int size)
{
    int used = snprintf(out, (size_t)size, "ship 1");
    for (const NamedList& k : entityLists) {
        int n = 0;
        for (const Entity* e = k.list->head; e; e = e->next)
            n++;
        if (used >= 0 && used < size)
            used += snprintf(out + used, (size_t)(size - used), ", %s %d", k.name, n);
    }
}
