// Chasers: creation, the spawn clock, hits, homing and destruction.
#include <gtest/gtest.h>

#include <stdint.h>

#include "core/entity.h"
#include "core/hit_test.h"
#include "core/motion.h"
#include "core/random.h"
#include "core/sys_record.h"
#include "core/trig.h"
#include "game/chasers.h"
#include "game/state.h"
#include "tests/unit/enemy_fixture.h"

namespace {

// Checks how chasers are made, timed, hit, steered and destroyed, by running SpawnChaser and
// UpdateChasers on the global game state. As the tests show, an update runs the spawn clock, then
// tests each chaser's square against the ship and otherwise against the shots, and steers and
// moves the chasers that are left. The hit tests use the position before the move. Random outcomes
// are checked by restoring rngState and repeating the draws in order. A chaser's counter holds its
// hits left, which also decide its colour and the points for the next shot.
class ChaserTest : public EnemyTest {
protected:
    // A chaser made by the game's own creator, then placed at rest.
    Entity* PlaceChaser(int32_t x, int32_t y, int32_t hits)
    {
        // Creation raises enemyCount by one and needs a free record, so tests that set the count
        // or empty the pool must mind the order. Mass and heading stay as drawn; only position,
        // velocity, hits and colour are replaced.
        SpawnChaser();
        Entity* c = chaserList.head;
        c->x = x;
        c->y = y;
        c->vx = c->vy = 0;
        c->counter = hits;
        c->color = ChaserColor(hits);
        return c;
    }
};

TEST_F(ChaserTest, SpawnDrawsPositionHeadingAndHitsInThatOrder)
{
    level = 5;
    rngState = 777;
    SpawnChaser();
    const uint32_t after = rngState;

    rngState = 777;
    // Repeats the three draws: x across the field's width, the heading, then the hits, 1 to 5 at
    // level 5. The starting y is fixed at the top edge and takes no draw.
    const int32_t x = Random(2 * halfWidth) - halfWidth;
    const int32_t heading = Random(256);
    const int32_t hits = 1 + Random(5);
    EXPECT_EQ(rngState, after) << "exactly three draws";

    Entity* c = chaserList.head;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ListLength(chaserList), 1);
    EXPECT_EQ(c->x, x);
    EXPECT_EQ(c->y, -halfHeight);
    EXPECT_EQ(c->heading, heading);
    EXPECT_EQ(c->counter, hits);
    EXPECT_EQ(c->spin, -12);
    // Mass grows with the hits drawn: one hit gives 96, five give 224.
    EXPECT_EQ(c->mass, (hits + 2) * 32);
    EXPECT_EQ(c->color, 15 - hits);
    EXPECT_EQ(c->vx, cosTable[heading & 255] * 40 / 16384);
    EXPECT_EQ(c->vy, sinTable[heading & 255] * 40 / 16384);
    ASSERT_EQ(c->pointCount, 5);
    // Four corners, with the first repeated as the fifth point to close the outline.
    const ShapePoint shape[5] = {{160, 150}, {224, 100}, {96, 100}, {32, 150}, {160, 150}};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(c->shape[i].angle, shape[i].angle) << i;
        EXPECT_EQ(c->shape[i].radius, shape[i].radius) << i;
    }
    EXPECT_EQ(enemyCount, 1);
}

TEST_F(ChaserTest, SpawnVelocityTruncatesTowardZero)
{
    // Find a seed whose heading points left and down, so both products are
    // negative and a shift would round them the other way.
    level = 0;
    for (uint32_t seed = 1;; seed++) {
        rngState = seed;
        // Passes over the position draw, so that the next one is the heading SpawnChaser will see.
        Random(2 * halfWidth);
        int32_t h = Random(256);
        // The margin of 8 keeps the heading off the axes, so at speed 30 both components stay
        // clearly below zero after truncation.
        if (h > 128 + 8 && h < 192 - 8) {
            rngState = seed;
            break;
        }
    }
    SpawnChaser();
    const Entity* c = chaserList.head;
    int32_t h = c->heading & 255;
    // Negating before and after the division truncates the magnitude. A component of -5.8 must
    // become -5, where an arithmetic shift would give -6.
    EXPECT_EQ(c->vx, -((-cosTable[h] * 30) / 16384));
    EXPECT_EQ(c->vy, -((-sinTable[h] * 30) / 16384));
    EXPECT_LT(c->vx, 0);
    EXPECT_LT(c->vy, 0);
}

// Takes only the parameter interface, because ChaserTest already brings in the gtest base class
// and TestWithParam would add a second one.
class ChaserLowLevelTest : public ChaserTest, public ::testing::WithParamInterface<int32_t> {};

// The hits are 1 + Random(level), and bounds 0 and 1 must both yield 0. Each chaser then has one
// hit, mass (1 + 2) * 32 = 96 and colour 14.
TEST_P(ChaserLowLevelTest, HasOneHitAtLevelsZeroAndOne)
{
    level = GetParam();
    for (int i = 0; i < 20; i++)
        SpawnChaser();
    for (const Entity* c = chaserList.head; c; c = c->next) {
        EXPECT_EQ(c->counter, 1);
        EXPECT_EQ(c->mass, 96);
        EXPECT_EQ(c->color, 14);
    }
    EXPECT_EQ(enemyCount, 20);
}

INSTANTIATE_TEST_SUITE_P(Levels, ChaserLowLevelTest, ::testing::Values(0, 1));

TEST_F(ChaserTest, SpawnWithAnEmptyPoolDoesNothing)
{
    level = 4;
    LeaveFree(0);
    const uint32_t before = rngState;
    SpawnChaser();
    EXPECT_EQ(chaserList.head, nullptr);
    EXPECT_EQ(enemyCount, 0);
    // A spawn that finds no record must not use any draws, or later random events would shift.
    EXPECT_EQ(rngState, before);
}

struct ColorCase {
    int32_t hits;
    int color;
};

class ChaserColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ChaserColorTest, ShowsHitsLeftWithinThePalette)
{
    EXPECT_EQ(ChaserColor(GetParam().hits), GetParam().color);
}

// Colour is 15 minus the hits up to 15 hits. From 16 on that would be negative, so the colour
// stays at 1, not 0.
INSTANTIATE_TEST_SUITE_P(Hits, ChaserColorTest, ::testing::Values(
    ColorCase{0, 15}, ColorCase{1, 14}, ColorCase{2, 13}, ColorCase{3, 12}, ColorCase{14, 1},
    ColorCase{15, 0}, ColorCase{16, 1}, ColorCase{17, 1}, ColorCase{200, 1}));

TEST_F(ChaserTest, ManyHitChasersOfHighLevelsKeepAPaletteColour)
{
    level = 40;
    for (int i = 0; i < 200; i++)
        SpawnChaser();
    int many = 0;
    for (const Entity* c = chaserList.head; c; c = c->next) {
        EXPECT_LE(c->color, 15);
        // Exactly 15 hits properly gives colour 0, so only chasers with 16 or more are held to a
        // nonzero one.
        if (c->counter >= 16) {
            EXPECT_NE(c->color, 0) << "a chaser of " << c->counter << " hits must stay visible";
            many++;
        }
    }
    EXPECT_GT(many, 0) << "the draw should give some chasers 16 hits or more";
}

TEST_F(ChaserTest, ClockStandsStillWhileNoEnemyIsLeft)
{
    enemyCount = 0;
    const uint32_t before = rngState;
    // Three times the starting count, long enough for a running clock to have made a chaser.
    for (int i = 0; i < 3000; i++)
        UpdateChasers(dc);
    EXPECT_EQ(chaserCountdown, CHASER_CLOCK_START);
    EXPECT_EQ(chaserList.head, nullptr);
    EXPECT_EQ(rngState, before);
}

TEST_F(ChaserTest, FirstChaserComesAfterAThousandFramesAndMovesAtOnce)
{
    EXPECT_EQ(chaserCountdown, 1000);
    enemyCount = 1;
    level = 2;
    // A thousand updates bring the clock down to 0 without a spawn; the chaser comes on the update
    // that finds it there.
    for (int i = 0; i < 1000; i++)
        UpdateChasers(dc);
    EXPECT_EQ(chaserList.head, nullptr);
    EXPECT_EQ(chaserCountdown, 0);

    const uint32_t s = rngState;
    UpdateChasers(dc);
    ASSERT_EQ(ListLength(chaserList), 1);
    EXPECT_EQ(enemyCount, 2);

    // Repeats the spawn's three draws to reach the reload draw that follows them. At level 2 the
    // reload lies between 96 and 995.
    rngState = s;
    Random(2 * halfWidth);
    const int32_t heading = Random(256);
    Random(level);
    const int32_t reload = Random(900) + 100 - 2 * level;
    EXPECT_EQ(chaserCountdown, reload);
    // Updated in the frame that made it: it has turned by its spin once.
    EXPECT_EQ(chaserList.head->heading, heading - 12);
}

TEST_F(ChaserTest, ReloadOfZeroOrLessGivesAChaserOnTheNextFrame)
{
    enemyCount = 1;
    level = 500;  // reload 100 − 1000 + Random(900) is never above 0
    chaserCountdown = 0;
    UpdateChasers(dc);
    EXPECT_EQ(ListLength(chaserList), 1);
    EXPECT_LE(chaserCountdown, 0);
    UpdateChasers(dc);
    EXPECT_EQ(ListLength(chaserList), 2);
}

TEST_F(ChaserTest, ClockReloadsWhenThePoolIsEmpty)
{
    enemyCount = 1;
    chaserCountdown = 0;
    LeaveFree(0);
    const uint32_t s = rngState;
    UpdateChasers(dc);
    EXPECT_EQ(chaserList.head, nullptr);
    EXPECT_EQ(enemyCount, 1);
    rngState = s;
    // The reload is the first draw after s, which shows that the failed spawn drew nothing and
    // that the clock does not stick at 0. The missing level term relies on the fixture's level
    // being 0.
    EXPECT_EQ(chaserCountdown, Random(900) + 100);
}

struct BoxCase {
    int32_t dx, dy;  // the tested point relative to the chaser
    bool inside;
};

class ChaserBoxTest : public ChaserTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(ChaserBoxTest, ShipTouchCostsOneHitAndScoresNothing)
{
    const BoxCase& k = GetParam();
    ShipShielded();
    // The ship stands at the origin, so placing the chaser at the negated offset puts the ship at
    // (dx, dy) relative to it.
    Entity* c = PlaceChaser(-k.dx, -k.dy, 3);
    UpdateChasers(dc);
    EXPECT_EQ(c->counter, k.inside ? 2 : 3);
    EXPECT_EQ(c->color, k.inside ? 13 : 12);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(CountDebris(1), 0) << "a ram makes no sparks";
    EXPECT_EQ(ship->counter, 3) << "the shield keeps the ship whole";
}

TEST_P(ChaserBoxTest, ShotInsideScoresAndIsUsedUp)
{
    const BoxCase& k = GetParam();
    Entity* c = PlaceChaser(5000, 4000, 3);
    Entity* shot = PlaceShot(5000 + k.dx, 4000 + k.dy);
    UpdateChasers(dc);
    EXPECT_EQ(c->counter, k.inside ? 2 : 3);
    EXPECT_EQ(c->color, k.inside ? 13 : 12);
    // A shot earns 500 for each hit the chaser had before it, here 3 * 500.
    EXPECT_EQ(score, k.inside ? 1500 : 0);
    EXPECT_EQ(shot->counter, k.inside ? 1 : 10);
    EXPECT_EQ(CountDebris(1), k.inside ? 6 : 0) << "a shot hit with hits left sparks";
}

// The square is half open with a half side of 150: -150 is inside and 150 is outside, on both
// axes.
INSTANTIATE_TEST_SUITE_P(Edges, ChaserBoxTest, ::testing::Values(
    BoxCase{0, 0, true}, BoxCase{-150, 0, true}, BoxCase{149, 0, true},
    BoxCase{150, 0, false}, BoxCase{-151, 0, false}, BoxCase{0, -150, true},
    BoxCase{0, 149, true}, BoxCase{0, 150, false}, BoxCase{-150, -150, true},
    BoxCase{149, 149, true}, BoxCase{149, 150, false}));

TEST_F(ChaserTest, ShipTestUsesTheSquareBeforeTheMove)
{
    ShipShielded();
    ship->y = 3000;
    // Inside before the move, outside after it.
    Entity* leaving = PlaceChaser(-149, 3000, 5);
    leaving->vx = -200;
    // Outside before the move (the right edge is not in the square), inside after it.
    Entity* arriving = PlaceChaser(-150, 3000, 5);
    arriving->vx = 200;
    UpdateChasers(dc);
    EXPECT_EQ(leaving->counter, 4);
    EXPECT_EQ(arriving->counter, 5);
    // Confirms that both moves really crossed the edge; without that, the hit counts would not
    // tell which position was tested.
    EXPECT_FALSE(InBox(ship->x, ship->y, leaving, CHASER_HALF_SIZE));
    EXPECT_TRUE(InBox(ship->x, ship->y, arriving, CHASER_HALF_SIZE));
}

TEST_F(ChaserTest, ShotTestUsesTheSquareBeforeTheMove)
{
    Entity* c = PlaceChaser(1000, 1000, 5);
    c->vx = 400;
    Entity* shot = PlaceShot(1000 + 149, 1000);
    UpdateChasers(dc);
    EXPECT_EQ(shot->counter, 1);
    EXPECT_EQ(c->counter, 4);
    EXPECT_FALSE(InBox(shot->x, shot->y, c, CHASER_HALF_SIZE));
}

TEST_F(ChaserTest, ShipInsideTakesPrecedenceAndTheShotFliesOn)
{
    ShipShielded();
    Entity* c = PlaceChaser(0, 0, 3);
    Entity* shot = PlaceShot(10, 10);
    // The ship and the shot both lie in the square, yet only one hit is taken, for the ship, and
    // the shot is neither used up nor scored.
    UpdateChasers(dc);
    EXPECT_EQ(c->counter, 2);
    EXPECT_EQ(shot->counter, 10);
    EXPECT_EQ(score, 0);
}

TEST_F(ChaserTest, OnlyTheFirstShotOnTheListHits)
{
    Entity* c = PlaceChaser(3000, 3000, 5);
    Entity* older = PlaceShot(3010, 3000);
    Entity* newer = PlaceShot(2990, 3000);  // at the head of shotList
    UpdateChasers(dc);
    EXPECT_EQ(newer->counter, 1);
    EXPECT_EQ(older->counter, 10);
    EXPECT_EQ(c->counter, 4);
    EXPECT_EQ(score, 2500);
}

TEST_F(ChaserTest, OneShotHitsEveryChaserItLiesIn)
{
    Entity* a = PlaceChaser(3000, 3000, 2);
    Entity* b = PlaceChaser(3100, 3000, 3);
    Entity* shot = PlaceShot(3050, 3000);
    // The shot's counter plays no part in the hit test. It is cleared off shotList elsewhere, so
    // until then it can hit several targets.
    shot->counter = 1;  // already used on something earlier in the frame
    UpdateChasers(dc);
    EXPECT_EQ(a->counter, 1);
    EXPECT_EQ(b->counter, 2);
    EXPECT_EQ(score, 1000 + 1500);
}

TEST_F(ChaserTest, EachShotHitScoresLessThanTheOneBefore)
{
    enemyCount = 5;  // other enemies remain: no level end
    Entity* c = PlaceChaser(-4000, 2000, 3);
    const int32_t scores[3] = {1500, 2500, 3000};
    const int colors[3] = {13, 14, 15};
    for (int i = 0; i < 3; i++) {
        // Placed afresh at the chaser's current position, since homing moves it after each hit.
        Entity* shot = PlaceShot(c->x, c->y);
        UpdateChasers(dc);
        EXPECT_EQ(score, scores[i]) << i;
        // On the last pass the chaser is already back in the pool. Its colour is still read there,
        // so freeing a record must leave that field alone.
        EXPECT_EQ(c->color, colors[i]) << i;
        // A used shot stays on the list and would hit again on the next update, so it is removed
        // here.
        UnlinkEntity(&shotList, shot);
        FreeEntity(shot);
    }
    EXPECT_EQ(chaserList.head, nullptr);
    EXPECT_EQ(enemyCount, 5);
}

TEST_F(ChaserTest, LastChaserShotDownEndsTheLevelInMagentaShards)
{
    Entity* c = PlaceChaser(2000, -3000, 1);
    ASSERT_EQ(enemyCount, 1);
    PlaceShot(2000, -3000);
    UpdateChasers(dc);
    EXPECT_EQ(chaserList.head, nullptr);
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(score, 500);
    EXPECT_EQ(transitionPending, 1);
    EXPECT_TRUE(recordTimers[TIMER_LONG_MESSAGE].running);
    EXPECT_EQ(CountDebris(2), CountDebris(2, 15)) << "shards take the final colour 15";
    EXPECT_EQ(CountDebris(1), 6);
    // The record goes back last, after the debris has taken its own, so the explosion cannot be
    // given the chaser's record while still reading it.
    EXPECT_EQ(freeList.head, c) << "freed after its explosion";
}

TEST_F(ChaserTest, DestroyedChaserWithEnemiesLeftStartsNothing)
{
    enemyCount = 3;
    PlaceChaser(0, 0, 1);
    ShipShielded();
    UpdateChasers(dc);
    EXPECT_EQ(chaserList.head, nullptr);
    EXPECT_EQ(enemyCount, 3);
    EXPECT_EQ(transitionPending, 0);
    EXPECT_EQ(recordTimers[TIMER_LONG_MESSAGE].starts, 0u);
}

// The count still drops to 0, but with a transition already pending neither message timer may
// start.
TEST_F(ChaserTest, LastChaserWhileAMessageIsPendingStartsNoOther)
{
    PlaceChaser(0, 0, 1);
    transitionPending = 1;
    UpdateChasers(dc);
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(recordTimers[TIMER_LONG_MESSAGE].starts, 0u);
    EXPECT_EQ(recordTimers[TIMER_SHORT_MESSAGE].starts, 0u);
}

TEST_F(ChaserTest, RamWithoutShieldCostsTheShipALife)
{
    ShipInPlay(3);
    Entity* c = PlaceChaser(50, 0, 4);
    UpdateChasers(dc);
    EXPECT_EQ(ship->counter, 2);
    EXPECT_EQ(c->counter, 3);
    EXPECT_EQ(score, 0);
}

// The ship's square test does not depend on its lives: contact costs the chaser a hit, while the
// ship's count stays at 0.
TEST_F(ChaserTest, RamWhileTheShipHasNoLivesStillCostsAHit)
{
    ship->counter = 0;
    Entity* c = PlaceChaser(0, 0, 2);
    UpdateChasers(dc);
    EXPECT_EQ(c->counter, 1);
    EXPECT_EQ(ship->counter, 0);
}

struct HomingCase {
    int32_t chaserX, shipX, vx, expectedVx;
};

class ChaserHomingTest : public ChaserTest, public ::testing::WithParamInterface<HomingCase> {};

// The speed first loses a sixteenth, truncated, then gains the distance to the ship halved until
// it is at most 16. From -100 with the ship 1000 to the left: -100 + 6 - 15 = -109.
TEST_P(ChaserHomingTest, StepsTowardTheShipAgainstDrag)
{
    const HomingCase& k = GetParam();
    Entity* c = PlaceChaser(k.chaserX, -2000, 9);
    c->vx = k.vx;
    ship->x = k.shipX;
    ship->y = 6000;  // far in y: never in the box
    UpdateChasers(dc);
    EXPECT_EQ(c->vx, k.expectedVx);
    // The position moves by the new velocity, so steering comes before the move in the same
    // update.
    EXPECT_EQ(c->x, k.chaserX + k.expectedVx);
    EXPECT_EQ(c->counter, 9);
}

// Around the threshold, 16 is used whole but 17 is halved to 8. Speeds below 16 feel no drag, as
// 15 / 16 truncates to 0.
INSTANTIATE_TEST_SUITE_P(Steps, ChaserHomingTest, ::testing::Values(
    HomingCase{0, 0, 0, 0}, HomingCase{0, 10, 0, 10}, HomingCase{0, 16, 0, 16},
    HomingCase{0, -16, 0, -16}, HomingCase{0, 17, 0, 8}, HomingCase{0, -17, 0, -8},
    HomingCase{0, 33, 0, 16}, HomingCase{0, -33, 0, -16}, HomingCase{0, 1000, 0, 15},
    HomingCase{0, -1000, 0, -15}, HomingCase{0, 0, 100, 94}, HomingCase{0, 0, -100, -94},
    HomingCase{0, 0, -17, -16}, HomingCase{0, 0, 15, 15}, HomingCase{0, -1000, -100, -109},
    // Straight across the field, not the short way over the wrap.
    HomingCase{-16000, 16000, 0, 15}));

TEST_F(ChaserTest, HomesInYAsInX)
{
    Entity* c = PlaceChaser(-3000, 0, 9);
    c->vy = -100;
    ship->x = 3000;
    ship->y = 40;
    UpdateChasers(dc);
    EXPECT_EQ(c->vy, -100 + 6 + 10);  // 40 → 20 → 10
    EXPECT_EQ(c->vx, 11);             // 6000 halved nine times
}

TEST_F(ChaserTest, PoolExhaustedDuringTheWalkStillDestroysCleanly)
{
    Entity* c = PlaceChaser(0, 0, 1);
    // Emptied only after the chaser exists, as creating it takes a record. The explosion then gets
    // no debris, and the chaser's own record must be the only one returned.
    LeaveFree(0);
    enemyCount = 2;
    UpdateChasers(dc);
    EXPECT_EQ(chaserList.head, nullptr);
    EXPECT_EQ(enemyCount, 1);
    EXPECT_EQ(freeList.head, c);
    EXPECT_EQ(ListLength(freeList), 1);
}

}  // namespace
