// Prize pods: spawn clock, creation, homing, running down and the awards.
#include "game/prizes.h"

#include <stdio.h>

#include "core/entity.h"
#include "core/hit_test.h"
#include "core/motion.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/debris.h"
#include "game/flow.h"
#include "game/shots.h"
#include "game/state.h"
#include "game/text.h"

int32_t prizeCountdown = PRIZE_CLOCK_START;

// A five-pointed star in one stroke, closed on its first point.
static const ShapePoint prizeShape[6] = {{0, 150}, {102, 150}, {205, 150},
                                         {51, 150}, {154, 150}, {0, 150}};

// 3 (White) for a pod that has run down to nothing.
static uint8_t PrizeColor(int32_t kind)
{
    return (uint8_t)(2 * kind + 3);
}

void SpawnPrize()
{
    Entity* p = AllocEntity();
    if (!p)
        return;
    p->vx = p->vy = 0;
    p->y = -halfHeight;
    p->mass = 1;
    p->pointCount = 6;
    p->x = Random(2 * halfWidth) - halfWidth;
    p->heading = Random(256);
    p->spin = Random(2) == 0 ? -12 : 12;
    p->counter = 1 + Random(4);
    p->timer = 64 + Random(128);
    p->color = PrizeColor(p->counter);
    for (int i = 0; i < 6; i++)
        p->shape[i] = prizeShape[i];
    int32_t speed = (level + 15) * 2;
    AddVelocity(p, p->heading, speed);
    PushEntity(&prizeList, p);  // a prize is no enemy: enemyCount stays
}

static void GiveAward(int32_t kind)
{
    switch (kind) {
    case PRIZE_POINTS: {
        int32_t points = level == 0 ? 500 : 1000 * level;
        score += points;
        char text[16];
        snprintf(text, sizeof text, "%ld", (long)points);
        ShowAward(text);
        break;
    }
    case PRIZE_SHIELD:
        shieldsLeft += 1;
        shieldFrames = 15;  // raised at once, restarting one already up
        ship->color = 7;
        ShowAward("EXTRA SHIELD");
        break;
    case PRIZE_BOMB:
        bombsLeft += 1;
        ShowAward("EXTRA BOMB");
        break;
    case PRIZE_LIFE:
        AwardExtraLife();  // shows its own text
        break;
    }
}

static void BurstPrize(FieldDC dc, Entity* p)
{
    p->counter = 0;
    ExplodeAndFree(dc, &prizeList, p);
}

void UpdatePrizes(FieldDC dc)
{
    if (enemyCount != 0) {
        prizeCountdown -= 1;
        if (prizeCountdown < 0) {
            SpawnPrize();
            prizeCountdown = PRIZE_CLOCK_RELOAD;
        }
    }

    Entity* next;
    for (Entity* p = prizeList.head; p; p = next) {
        next = p->next;
        if (InBox(ship->x, ship->y, p, PRIZE_HALF_SIZE)) {
            // A prize never harms or pushes the ship; without a live ship
            // it is simply lost.
            if (ship->counter > 0)
                GiveAward(p->counter);
            BurstPrize(dc, p);
            continue;
        }
        if (Entity* shot = FirstShotInside(p, PRIZE_HALF_SIZE)) {
            SpendShot(shot);
            BurstPrize(dc, p);  // no score, no award
            continue;
        }

        p->timer -= 1;
        if (p->timer <= 0) {
            p->counter -= 1;
            p->timer = 64 + Random(128);
            p->color = PrizeColor(p->counter);
            if (p->counter <= 0) {
                BurstPrize(dc, p);  // run down: White shards
                continue;
            }
        }

        HomeOn(p, ship->x, ship->y);
        MoveAndDraw(dc, p);
    }
}
