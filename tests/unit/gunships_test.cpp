// Gunships and enemy shots: creation, the spawn clock, hits, drift, firing
// and the shots' fading and contact with the ship.
#include <gtest/gtest.h>

#include <stdint.h>

#include "core/entity.h"
#include "core/hit_test.h"
#include "core/motion.h"
#include "core/random.h"
#include "core/sys_record.h"
#include "core/trig.h"
#include "game/gunships.h"
#include "game/state.h"
#include "tests/unit/enemy_fixture.h"

namespace {

class GunshipTest : public EnemyTest {
protected:
    // A gunship made by the game's own creator, then placed at rest with a
    // timer far from firing.
    Entity* PlaceGunship(int32_t x, int32_t y, int32_t hits)
    {
        // The spawn counts the new gunship in enemyCount, draws random numbers and puts it at the
        // head of the list. It needs a free entity in the pool, or the head read below is not the
        // new gunship.
        SpawnGunship();
        Entity* g = gunshipList.head;
        g->x = x;
        g->y = y;
        g->vx = g->vy = 0;
        g->heading = 0;
        g->counter = hits;
        // With 50 on the timer a test can run up to 49 frames before the gunship fires and draws
        // new random values.
        g->timer = 50;
        return g;
    }

    // An enemy shot fired by a gunship at rest at (x, y), then held still.
    Entity* PlaceEnemyShot(int32_t x, int32_t y, int32_t counter)
    {
        // The gunship that fires is a local on no list. It has no velocity of its own, and the
        // shot's speed, spin and random counter are all replaced after the call.
        Entity g{};
        g.x = x;
        g.y = y;
        FireEnemyShot(&g);
        Entity* s = enemyShotList.head;
        s->vx = s->vy = 0;
        s->spin = 0;
        s->counter = counter;
        return s;
    }
};

TEST_F(GunshipTest, SpawnDrawsPositionHeadingHitsAndTimerInThatOrder)
{
    level = 7;
    rngState = 4242;
    SpawnGunship();
    const uint32_t after = rngState;

    // The same seed is replayed through the same calls. Random numbers come from one shared
    // stream, so matching values and a matching end state prove both the order and the number of
    // draws.
    rngState = 4242;
    const int32_t x = Random(2 * halfWidth) - halfWidth;
    const int32_t heading = Random(256);
    // The hits run from 1 to the level, so level 7 gives 1 to 7.
    const int32_t hits = 1 + Random(7);
    const int32_t timer = 2 + Random(10);
    EXPECT_EQ(rngState, after) << "exactly four draws";

    const Entity* g = gunshipList.head;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->x, x);
    // Only x is drawn; each gunship starts on the edge at -halfHeight.
    EXPECT_EQ(g->y, -halfHeight);
    EXPECT_EQ(g->heading, heading);
    EXPECT_EQ(g->counter, hits);
    EXPECT_EQ(g->timer, timer);
    EXPECT_EQ(g->spin, 0);
    EXPECT_EQ(g->mass, 256);
    EXPECT_EQ(g->color, 13);
    // The starting speed is 44 along the heading, since a table entry of 16384 stands for one.
    EXPECT_EQ(g->vx, cosTable[heading & 255] * 44 / 16384);
    EXPECT_EQ(g->vy, sinTable[heading & 255] * 44 / 16384);
    ASSERT_EQ(g->pointCount, 8);
    const ShapePoint shape[8] = {{160, 150}, {0, 250}, {192, 30}, {64, 30},
                                 {0, 250},   {96, 150}, {128, 150}, {160, 150}};
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(g->shape[i].angle, shape[i].angle) << i;
        EXPECT_EQ(g->shape[i].radius, shape[i].radius) << i;
    }
    EXPECT_EQ(enemyCount, 1);
}

TEST_F(GunshipTest, SpawnWithAnEmptyPoolDoesNothing)
{
    level = 3;
    // The pool is checked before anything is drawn or counted, so a failed spawn leaves the random
    // stream and enemyCount as they were.
    LeaveFree(0);
    const uint32_t before = rngState;
    SpawnGunship();
    EXPECT_EQ(gunshipList.head, nullptr);
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(rngState, before);
}

TEST_F(GunshipTest, ClockStandsStillWhileNoEnemyIsLeft)
{
    // Without enemies the level is over, and a gunship arriving then would add an enemy to a field
    // already counted as cleared.
    enemyCount = 0;
    const uint32_t before = rngState;
    for (int i = 0; i < 1000; i++)
        UpdateGunships(dc);
    EXPECT_EQ(gunshipCountdown, GUNSHIP_CLOCK_START);
    EXPECT_EQ(gunshipList.head, nullptr);
    EXPECT_EQ(rngState, before);
}

TEST_F(GunshipTest, FirstGunshipComesAfterTwoHundredFramesAndMovesAtOnce)
{
    EXPECT_EQ(gunshipCountdown, 200);
    // The clock runs only while an enemy is left, so one is counted here without being made.
    enemyCount = 1;
    level = 3;
    // These 200 updates take the clock from 200 to 0 without a spawn; the gunship comes in the
    // update that finds it at 0.
    for (int i = 0; i < 200; i++)
        UpdateGunships(dc);
    EXPECT_EQ(gunshipList.head, nullptr);
    EXPECT_EQ(gunshipCountdown, 0);

    const uint32_t s = rngState;
    UpdateGunships(dc);
    ASSERT_EQ(ListLength(gunshipList), 1);
    EXPECT_EQ(enemyCount, 2);

    rngState = s;
    // The spawn's first three draws (x, heading, hits) are thrown away to bring the stream to the
    // timer and then to the clock's reload, which is drawn after the spawn.
    Random(2 * halfWidth);
    Random(256);
    Random(level);
    const int32_t timer = 2 + Random(10);
    // At level 3 the wait is 1000 - 24 plus 0 to 999, so 976 to 1975 frames; higher levels wait
    // less.
    const int32_t reload = Random(1000) + 1000 - 8 * level;
    EXPECT_EQ(gunshipCountdown, reload);
    EXPECT_EQ(gunshipList.head->timer, timer - 1) << "updated in the frame that made it";
}

TEST_F(GunshipTest, ReloadOfZeroOrLessGivesAGunshipOnTheNextFrame)
{
    enemyCount = 1;
    // At level 250 the reload is 1000 - 2000 plus at most 999, so -1 at the highest. The clock has
    // to treat values below zero as run out, or it would stop giving gunships.
    level = 250;
    gunshipCountdown = 0;
    UpdateGunships(dc);
    EXPECT_EQ(ListLength(gunshipList), 1);
    EXPECT_LE(gunshipCountdown, 0);
    UpdateGunships(dc);
    EXPECT_EQ(ListLength(gunshipList), 2);
}

TEST_F(GunshipTest, ClockReloadsWhenThePoolIsEmpty)
{
    enemyCount = 1;
    gunshipCountdown = 0;
    LeaveFree(0);
    const uint32_t s = rngState;
    UpdateGunships(dc);
    EXPECT_EQ(gunshipList.head, nullptr);
    EXPECT_EQ(enemyCount, 1);
    // A failed spawn draws nothing, so the reload is the first draw. The expected value has no 8 *
    // level term, which holds only at level 0.
    rngState = s;
    EXPECT_EQ(gunshipCountdown, Random(1000) + 1000);
}

struct BoxCase {
    int32_t dx, dy;  // the tested point relative to the entity
    bool inside;
};

// These are the edges of a half-open square of half size 200: -200 is inside and 200 is outside on
// both axes. Gunships and enemy shots share the table.
const BoxCase kEdges200[] = {
    {0, 0, true},     {-200, 0, true},   {199, 0, true},    {200, 0, false},
    {-201, 0, false}, {0, -200, true},   {0, 199, true},    {0, 200, false},
    {0, -201, false}, {-200, 199, true}, {199, 200, false},
};

class GunshipBoxTest : public GunshipTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(GunshipBoxTest, ShipTouchCostsOneHitAndScoresNothing)
{
    const BoxCase& k = GetParam();
    ShipShielded();
    // The ship sits at the origin, so the gunship is moved the opposite way to put the ship at
    // (dx, dy) from its centre. For {200, 0} the gunship is at -200 and the ship is on its right
    // edge, outside.
    Entity* g = PlaceGunship(-k.dx, -k.dy, 3);
    UpdateGunships(dc);
    EXPECT_EQ(g->counter, k.inside ? 2 : 3);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(CountDebris(1), 0) << "a ram makes no sparks";
    EXPECT_EQ(ship->counter, 3);
}

TEST_P(GunshipBoxTest, ShotInsideScoresAndIsUsedUp)
{
    const BoxCase& k = GetParam();
    // The gunship is well away from the ship, so only the shot can cost it a hit.
    Entity* g = PlaceGunship(-6000, 5000, 3);
    Entity* shot = PlaceShot(-6000 + k.dx, 5000 + k.dy);
    UpdateGunships(dc);
    EXPECT_EQ(g->counter, k.inside ? 2 : 3);
    // A hit pays 1000 for each hit the gunship had before it, so 3 gives 3000.
    EXPECT_EQ(score, k.inside ? 3000 : 0);
    // A used shot is not removed here; its counter drops to 1, which leaves it on shotList until
    // its own update.
    EXPECT_EQ(shot->counter, k.inside ? 1 : 10);
    EXPECT_EQ(CountDebris(1), k.inside ? 6 : 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, GunshipBoxTest, ::testing::ValuesIn(kEdges200));

// The colour drops from 13 to 12 when a ram leaves exactly one hit: 2 becomes 1 and darkens, while
// 3 becomes 2 and does not.
struct RamCase {
    int32_t hits;
    int colorAfter;
};

class GunshipRamTest : public GunshipTest, public ::testing::WithParamInterface<RamCase> {};

TEST_P(GunshipRamTest, DarkensAtItsLastHit)
{
    ShipShielded();
    enemyCount = 5;
    Entity* g = PlaceGunship(0, 0, GetParam().hits);
    UpdateGunships(dc);
    EXPECT_EQ(g->counter, GetParam().hits - 1);
    EXPECT_EQ(g->color, GetParam().colorAfter);
}

INSTANTIATE_TEST_SUITE_P(Hits, GunshipRamTest, ::testing::Values(
    RamCase{2, 12}, RamCase{3, 13}, RamCase{6, 13}));

TEST_F(GunshipTest, BornWithOneHitItStaysCyan)
{
    // The darkening belongs to the loss of a hit, not to the count, so a gunship that starts with
    // one hit keeps its colour through ordinary updates.
    level = 1;  // every gunship of level 1 has one hit
    SpawnGunship();
    Entity* g = gunshipList.head;
    ASSERT_EQ(g->counter, 1);
    // It is moved away from the ship so that no ram can change the count.
    g->x = 5000;
    g->timer = 50;
    for (int i = 0; i < 10; i++)
        UpdateGunships(dc);
    EXPECT_EQ(g->color, 13);
}

TEST_F(GunshipTest, RammedAtItsLastHitBurstsInCyanAndScoresNothing)
{
    ShipShielded();
    Entity* g = PlaceGunship(0, 0, 1);
    // The gunship is given the darkened colour by hand to show that the burst goes back to 13
    // before the shards take their colour.
    g->color = 12;
    UpdateGunships(dc);
    EXPECT_EQ(gunshipList.head, nullptr);
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(score, 0);
    // It was the only enemy, so its death also begins the change of level.
    EXPECT_EQ(transitionPending, 1);
    // The first call counts two-point debris of any colour and the second only colour 13; equal
    // counts mean that no shard has another colour.
    EXPECT_EQ(CountDebris(2), CountDebris(2, 13));
    EXPECT_EQ(freeList.head, g);
}

TEST_F(GunshipTest, TwoHitGunshipShotTwiceDarkensThenBursts)
{
    Entity* g = PlaceGunship(4000, 4000, 2);
    Entity* shot = PlaceShot(4000, 4000);
    UpdateGunships(dc);
    // The first shot pays 2 x 1000 and the second 1 x 1000, which makes the 3000 checked below.
    EXPECT_EQ(score, 2000);
    EXPECT_EQ(g->counter, 1);
    EXPECT_EQ(g->color, 12);
    EXPECT_EQ(CountDebris(1), 6);
    EXPECT_EQ(transitionPending, 0);

    // The used shot must be taken away by hand: it is still on shotList, and a shot with counter 1
    // can hit again.
    UnlinkEntity(&shotList, shot);
    FreeEntity(shot);
    // The gunship thrust forward during the update, so the new shot is placed at its present
    // position.
    PlaceShot(g->x, g->y);
    UpdateGunships(dc);
    EXPECT_EQ(score, 3000);
    EXPECT_EQ(gunshipList.head, nullptr);
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(transitionPending, 1);
    EXPECT_TRUE(recordTimers[TIMER_LONG_MESSAGE].running);
    EXPECT_EQ(CountDebris(2), CountDebris(2, 13)) << "shards back in Cyan";
}

TEST_F(GunshipTest, ShipInsideTakesPrecedenceAndTheShotFliesOn)
{
    ShipShielded();
    Entity* g = PlaceGunship(100, 100, 3);
    // The ship at the origin and this shot are both inside the square. The ram is tested first and
    // rules the shot out for this frame, so one hit is lost and not two.
    Entity* shot = PlaceShot(120, 120);
    UpdateGunships(dc);
    EXPECT_EQ(g->counter, 2);
    EXPECT_EQ(shot->counter, 10);
    EXPECT_EQ(score, 0);
}

TEST_F(GunshipTest, OnlyTheFirstShotOnTheListHits)
{
    Entity* g = PlaceGunship(-3000, 0, 5);
    Entity* older = PlaceShot(-3010, 0);
    // New entities go to the head of the list, so the later shot is found first although both are
    // inside. One update takes at most one hit from a gunship.
    Entity* newer = PlaceShot(-2990, 0);
    UpdateGunships(dc);
    EXPECT_EQ(newer->counter, 1);
    EXPECT_EQ(older->counter, 10);
    EXPECT_EQ(g->counter, 4);
    EXPECT_EQ(score, 5000);
}

TEST_F(GunshipTest, AShotUsedEarlierInTheFrameStillCounts)
{
    Entity* a = PlaceGunship(-3000, 0, 2);
    Entity* b = PlaceGunship(-2900, 0, 2);
    Entity* shot = PlaceShot(-2950, 0);
    // A counter of 1 marks a shot that has already hit something. It still counts for both
    // gunships, which pay 2000 each.
    shot->counter = 1;
    UpdateGunships(dc);
    EXPECT_EQ(a->counter, 1);
    EXPECT_EQ(b->counter, 1);
    EXPECT_EQ(score, 4000);
}

TEST_F(GunshipTest, HitTestsUseTheSquareBeforeTheMove)
{
    ShipShielded();
    ship->y = 2000;
    // The ship is 199 from the centre, just inside, so the hit counts. After thrust and drag the
    // speed is -274, which takes the gunship to -473 and out of reach.
    Entity* leaving = PlaceGunship(-199, 2000, 5);
    leaving->vx = -300;
    // The ship is at 200, just outside, so there is no hit. The speed becomes 289 and the gunship
    // ends at 89 with the ship inside; the contact is left for the next frame.
    Entity* arriving = PlaceGunship(-200, 2000, 5);
    arriving->vx = 300;
    UpdateGunships(dc);
    EXPECT_EQ(leaving->counter, 4);
    EXPECT_EQ(arriving->counter, 5);
    EXPECT_FALSE(InBox(ship->x, ship->y, leaving, GUNSHIP_HALF_SIZE));
    EXPECT_TRUE(InBox(ship->x, ship->y, arriving, GUNSHIP_HALF_SIZE));
}

TEST_F(GunshipTest, RamWithoutShieldCostsTheShipALife)
{
    ShipInPlay(2);
    Entity* g = PlaceGunship(0, 50, 3);
    UpdateGunships(dc);
    EXPECT_EQ(ship->counter, 1);
    EXPECT_EQ(g->counter, 2);
}

// The new speed is t - t / 16, where t is the old speed plus the thrust and the division drops the
// fraction. For {0, 0, 200, -40}: 208 - 13 = 195 across, and -40 + 2 = -38 up.
struct DriftCase {
    int32_t heading, spin, vx, vy;
    int32_t expectedVx, expectedVy;
};

class GunshipDriftTest : public GunshipTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(GunshipDriftTest, ThrustsAlongTheHeadingBeforeItsSpinThenDrags)
{
    const DriftCase& k = GetParam();
    Entity* g = PlaceGunship(1000, -1000, 3);
    g->heading = k.heading;
    g->spin = k.spin;
    g->vx = k.vx;
    g->vy = k.vy;
    UpdateGunships(dc);
    EXPECT_EQ(g->vx, k.expectedVx);
    EXPECT_EQ(g->vy, k.expectedVy);
    // The move uses the new velocity, so a gunship at rest already moves in the frame of its first
    // thrust.
    EXPECT_EQ(g->x, 1000 + k.expectedVx);
    EXPECT_EQ(g->y, -1000 + k.expectedVy);
    EXPECT_EQ(g->heading, k.heading + k.spin);
    EXPECT_EQ(g->timer, 49);
}

INSTANTIATE_TEST_SUITE_P(Headings, GunshipDriftTest, ::testing::Values(
    DriftCase{0, 0, 0, 0, 8, 0},
    DriftCase{0, 64, 0, 0, 8, 0},           // the spin turns it only after the thrust
    DriftCase{64, 0, 0, 160, 0, 157},       // 160 + 7 = 167, less 10
    DriftCase{128, 0, -100, 0, -101, 0},    // −100 − 7 = −107, less −6
    DriftCase{192, 0, 0, -100, 0, -101},
    DriftCase{256 + 64, 0, 0, 0, 0, 7},     // only the low 8 bits of the heading
    DriftCase{0, 0, 200, -40, 195, -38}));

TEST_F(GunshipTest, FiresWhenItsTimerRunsOutThenTakesANewTimerAndSpin)
{
    Entity* g = PlaceGunship(2000, 3000, 4);
    g->heading = 64;
    g->timer = 3;
    // Two updates bring the timer from 3 to 1 without a shot; the third one brings it to 0 and
    // fires.
    UpdateGunships(dc);
    UpdateGunships(dc);
    EXPECT_EQ(enemyShotList.head, nullptr);
    EXPECT_EQ(g->timer, 1);
    EXPECT_EQ(g->spin, 0);

    const int32_t x = g->x, y = g->y;
    const int32_t vx = g->vx, vy0 = g->vy;
    // The shot takes the gunship's velocity after this frame's thrust and drag, so those steps are
    // repeated here. Heading 64 thrusts along y only, by 7.
    const int32_t vyAfterDrift = (vy0 + 7) - (vy0 + 7) / 16;
    const int32_t vxAfterDrift = vx - vx / 16;
    const uint32_t s = rngState;
    UpdateGunships(dc);
    rngState = s;
    // The gunship draws its new timer and spin first, and then the shot draws heading, spin and
    // counter. The replay must keep this order, as all five come from one stream.
    const int32_t timer = Random(10);
    const int32_t spin = Random(11) - 5;
    // The shot is aimed with the heading before the new spin is added, and strays by at most 2
    // either way: 62 to 66.
    const int32_t shotHeading = 64 - 2 + Random(5);
    const int32_t shotSpin = Random(2) == 0 ? -10 : 10;
    const int32_t shotCounter = 16 + Random(8);

    EXPECT_EQ(g->timer, timer);
    EXPECT_EQ(g->spin, spin);
    // The new spin already turns the gunship in the frame that draws it.
    EXPECT_EQ(g->heading, 64 + spin);
    ASSERT_EQ(ListLength(enemyShotList), 1);
    const Entity* s2 = enemyShotList.head;
    // From the gunship after its drift, before its move.
    EXPECT_EQ(s2->x, x);
    EXPECT_EQ(s2->y, y);
    EXPECT_EQ(s2->heading, shotHeading);
    EXPECT_EQ(s2->spin, shotSpin);
    EXPECT_EQ(s2->counter, shotCounter);
    // The counter of 16 to 23 also adds to the speed, so a shot that lives longer flies faster, at
    // 216 to 223.
    const int32_t speed = shotCounter + 200;
    EXPECT_EQ(s2->vx, vxAfterDrift + cosTable[shotHeading & 255] * speed / 16384);
    EXPECT_EQ(s2->vy, vyAfterDrift + sinTable[shotHeading & 255] * speed / 16384);
}

TEST_F(GunshipTest, GunshipDestroyedAsItsTimerRunsOutDoesNotFire)
{
    Entity* g = PlaceGunship(2000, 3000, 1);
    g->timer = 1;
    // A second enemy is counted so that this death does not clear the level.
    enemyCount = 2;
    // The hit comes before the timer in the update, so the gunship is gone before it could fire.
    PlaceShot(2000, 3000);
    UpdateGunships(dc);
    EXPECT_EQ(gunshipList.head, nullptr);
    EXPECT_EQ(enemyShotList.head, nullptr);
}

TEST_F(GunshipTest, WithAnEmptyPoolItStillTakesItsNewTimerAndSpin)
{
    Entity* g = PlaceGunship(2000, 3000, 4);
    g->timer = 1;
    LeaveFree(0);
    const uint32_t s = rngState;
    UpdateGunships(dc);
    rngState = s;
    // The draws for timer and spin come before the attempt to fire, so a full field does not leave
    // the timer stuck at 0.
    const int32_t timer = Random(10);
    const int32_t spin = Random(11) - 5;
    EXPECT_EQ(enemyShotList.head, nullptr);
    EXPECT_EQ(g->timer, timer);
    EXPECT_EQ(g->spin, spin);
}

TEST_F(GunshipTest, FireEnemyShotSetsEveryField)
{
    Entity g{};
    g.x = -500;
    g.y = 700;
    g.vx = 30;
    g.vy = -40;
    // This is 898, whose low 8 bits are 130. The shot keeps the full heading, and only the table
    // lookups reduce it with & 255.
    g.heading = 256 * 3 + 130;  // a heading that has turned a few times
    rngState = 99;
    FireEnemyShot(&g);
    const uint32_t after = rngState;
    rngState = 99;
    const int32_t heading = g.heading - 2 + Random(5);
    const int32_t spin = Random(2) == 0 ? -10 : 10;
    const int32_t counter = 16 + Random(8);
    EXPECT_EQ(rngState, after) << "exactly three draws";

    const Entity* s = enemyShotList.head;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->x, -500);
    EXPECT_EQ(s->y, 700);
    EXPECT_EQ(s->heading, heading);
    EXPECT_EQ(s->spin, spin);
    EXPECT_EQ(s->counter, counter);
    EXPECT_EQ(s->mass, 8);
    EXPECT_EQ(s->color, 7);
    ASSERT_EQ(s->pointCount, 2);
    EXPECT_EQ(s->shape[0].angle, 128);
    EXPECT_EQ(s->shape[0].radius, 50);
    EXPECT_EQ(s->shape[1].angle, 0);
    EXPECT_EQ(s->shape[1].radius, 50);
    EXPECT_EQ(s->vx, 30 + cosTable[heading & 255] * (counter + 200) / 16384);
    EXPECT_EQ(s->vy, -40 + sinTable[heading & 255] * (counter + 200) / 16384);
    EXPECT_EQ(enemyCount, 0) << "enemy shots are not enemies";
}

TEST_F(GunshipTest, FireEnemyShotWithAnEmptyPoolDoesNothing)
{
    Entity g{};
    // As with SpawnGunship, nothing is drawn when the pool is empty, so the random stream stays in
    // step.
    LeaveFree(0);
    const uint32_t before = rngState;
    FireEnemyShot(&g);
    EXPECT_EQ(enemyShotList.head, nullptr);
    EXPECT_EQ(rngState, before);
}

TEST_F(GunshipTest, EnemyShotFadesAtSevenAndIsFreedAtZero)
{
    Entity* s = PlaceEnemyShot(5000, 5000, 16);
    // Fifteen updates count from 16 down to 1. The colour is 7 down to a counter of 8 and turns to
    // 6 at 7; the sixteenth update reaches 0 and frees the shot.
    for (int frame = 1; frame <= 15; frame++) {
        UpdateEnemyShots(dc);
        ASSERT_EQ(enemyShotList.head, s) << frame;
        EXPECT_EQ(s->counter, 16 - frame);
        EXPECT_EQ(s->color, s->counter >= 8 ? 7 : 6) << "counter " << s->counter;
    }
    UpdateEnemyShots(dc);
    EXPECT_EQ(enemyShotList.head, nullptr);
    EXPECT_EQ(freeList.head, s);
}

TEST_F(GunshipTest, EnemyShotIsErasedNotDrawnInItsLastFrame)
{
    PlaceEnemyShot(5000, 5000, 1);
    ClearRecordLog();
    UpdateEnemyShots(dc);
    // A shot that was drawn once more before being freed would stay on the screen, since nothing
    // would erase it later. Any pen but the background's would give that away.
    for (int i = 0; i < recordLogCount; i++) {
        if (recordLog[i].kind == RECORD_PEN) {
            EXPECT_EQ(recordLog[i].index, 0) << "only the background pen";
        }
    }
    // Without this check an empty log would pass the loop above.
    EXPECT_GT(recordLogCount, 0);
}

class EnemyShotBoxTest : public GunshipTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(EnemyShotBoxTest, TouchingTheShieldedShipEndsTheShotHarmlessly)
{
    const BoxCase& k = GetParam();
    ShipShielded();
    // The ship is at the origin, so the shot takes the opposite offset to put the ship at (dx, dy)
    // from its centre.
    Entity* s = PlaceEnemyShot(-k.dx, -k.dy, 20);
    UpdateEnemyShots(dc);
    EXPECT_EQ(ship->counter, 3);
    if (k.inside) {
        // Contact ends the shot at once, whatever its counter; a shot that misses only counts down
        // by one.
        EXPECT_EQ(enemyShotList.head, nullptr);
        EXPECT_EQ(freeList.head, s);
    } else {
        EXPECT_EQ(enemyShotList.head, s);
        EXPECT_EQ(s->counter, 19);
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, EnemyShotBoxTest, ::testing::ValuesIn(kEdges200));

TEST_F(GunshipTest, EnemyShotCostsTheUnshieldedShipALife)
{
    ShipInPlay(3);
    PlaceEnemyShot(100, -100, 20);
    UpdateEnemyShots(dc);
    EXPECT_EQ(ship->counter, 2);
    EXPECT_EQ(enemyShotList.head, nullptr);
}

TEST_F(GunshipTest, EnemyShotOnTheLastLifeEndsTheGame)
{
    ShipInPlay(1);
    PlaceEnemyShot(0, 0, 20);
    UpdateEnemyShots(dc);
    EXPECT_EQ(ship->counter, 0);
    // Losing the last life starts a transition, which ends the game when its timer runs out.
    EXPECT_EQ(transitionPending, 1);
    EXPECT_EQ(enemyShotList.head, nullptr);
}

TEST_F(GunshipTest, EnemyShotVanishesOnAShipWithNoLives)
{
    ship->counter = 0;
    PlaceEnemyShot(0, 0, 20);
    UpdateEnemyShots(dc);
    // The count must stay at 0: going on to -1 would turn a finished game into a ship waiting to
    // restart.
    EXPECT_EQ(ship->counter, 0);
    EXPECT_EQ(enemyShotList.head, nullptr);
}

TEST_F(GunshipTest, EnemyShotUsesTheSquareBeforeTheMove)
{
    ShipInPlay(3);
    // The ship is 199 from the shot, just inside, so the hit counts although the shot's speed
    // would carry it away in this frame.
    Entity* leaving = PlaceEnemyShot(-199, 0, 20);
    leaving->vx = -300;
    UpdateEnemyShots(dc);
    EXPECT_EQ(ship->counter, 2);
    EXPECT_EQ(enemyShotList.head, nullptr);

    // The ship is exactly 200 from the shot and so outside. The shot moves into reach only after
    // the test, and it must still be on the list.
    Entity* arriving = PlaceEnemyShot(-200, 0, 20);
    arriving->vx = 300;
    UpdateEnemyShots(dc);
    EXPECT_EQ(ship->counter, 2);
    EXPECT_EQ(enemyShotList.head, arriving);
}

TEST_F(GunshipTest, EnemyShotsIgnoreThePlayersShots)
{
    Entity* s = PlaceEnemyShot(3000, 3000, 20);
    Entity* shot = PlaceShot(3000, 3000);
    UpdateEnemyShots(dc);
    // Both shots are at the same spot, yet the enemy's only ages by one and the player's is not
    // marked as used.
    EXPECT_EQ(s->counter, 19);
    EXPECT_EQ(shot->counter, 10);
}

}  // namespace
