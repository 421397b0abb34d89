// Splitters: creation, the spawn clock, hit boxes by size, splitting and
// the parent's last frame.
#include <gtest/gtest.h>

#include <stdint.h>

#include "core/entity.h"
#include "core/hit_test.h"
#include "core/motion.h"
#include "core/random.h"
#include "core/sys_record.h"
#include "core/trig.h"
#include "game/splitters.h"
#include "game/state.h"
#include "tests/unit/enemy_fixture.h"

namespace {

// Checks the life of a splitter through SpawnSplitter and UpdateSplitters: the spawn clock,
// movement, hits by ship or shot, and the split into two halves. The size is kept in counter and
// sets the hit box, the outline and the score. A split parent stays on the list with size 0 for
// one more update, so several tests need two updates to see the whole effect. New splitters go to
// the front of the list, and enemyCount rises when one is made and falls when one is destroyed.
// Expected random values are found by rewinding rngState and repeating the draws in the game's
// order.
class SplitterTest : public EnemyTest {
protected:
    // A splitter made by the game's own creator, then held still with its
    // split far off.
    Entity* PlaceSplitter(int32_t x, int32_t y, int32_t size)
    {
        // Raises enemyCount by one and uses two random draws, so tests that set enemyCount before
        // this call must count one more. It needs a free record, or the head read next is not a
        // new splitter.
        SpawnSplitter(0, size, x, y);
        Entity* s = splitterList.head;
        s->vx = s->vy = 0;
        s->spin = 0;
        // Far enough off that tests of a few updates see no split unless they lower it.
        s->timer = 100;
        return s;
    }
};

TEST_F(SplitterTest, SpawnTakesItsArgumentsAndDrawsSpinThenTimer)
{
    level = 4;
    rngState = 31337;
    // At level 4 the speed is (4 + 15) * 2 = 38, and size 7 gives a radius of 100 + 10 * 7 = 170.
    // The heading 300 is stored as given, and only the table index is masked, to 44.
    SpawnSplitter(300, 7, -1234, 567);
    const uint32_t after = rngState;

    rngState = 31337;
    const int32_t spin = Random(31) - 15;
    const int32_t timer = 64 + Random(64);
    EXPECT_EQ(rngState, after) << "exactly two draws";

    const Entity* s = splitterList.head;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->x, -1234);
    EXPECT_EQ(s->y, 567);
    EXPECT_EQ(s->heading, 300);
    EXPECT_EQ(s->counter, 7);
    EXPECT_EQ(s->spin, spin);
    EXPECT_EQ(s->timer, timer);
    EXPECT_EQ(s->mass, 32);
    EXPECT_EQ(s->color, 6);
    EXPECT_EQ(s->vx, cosTable[300 & 255] * 38 / 16384);
    EXPECT_EQ(s->vy, sinTable[300 & 255] * 38 / 16384);
    ASSERT_EQ(s->pointCount, 5);
    // Four corners a quarter turn apart, with the first repeated to close the outline.
    const int32_t angles[5] = {0, 64, 128, 192, 0};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(s->shape[i].angle, angles[i]) << i;
        EXPECT_EQ(s->shape[i].radius, 170) << i;
    }
    EXPECT_EQ(enemyCount, 1);
}

TEST_F(SplitterTest, SpawnWithAnEmptyPoolDoesNothing)
{
    LeaveFree(0);
    const uint32_t before = rngState;
    SpawnSplitter(0, 5, 0, 0);
    EXPECT_EQ(splitterList.head, nullptr);
    EXPECT_EQ(enemyCount, 0);
    // No record means no draws, so the random sequence does not shift when the pool is full.
    EXPECT_EQ(rngState, before);
}

TEST_F(SplitterTest, ClockStandsStillWhileNoEnemyIsLeft)
{
    enemyCount = 0;
    const uint32_t before = rngState;
    // Three times the starting countdown, so a clock that ran without enemies would have made a
    // splitter by now.
    for (int i = 0; i < 3000; i++)
        UpdateSplitters(dc);
    EXPECT_EQ(splitterCountdown, SPLITTER_CLOCK_START);
    EXPECT_EQ(splitterList.head, nullptr);
    EXPECT_EQ(rngState, before);
}

TEST_F(SplitterTest, FirstSplitterComesAfterAThousandFramesOnTheBottomEdge)
{
    EXPECT_EQ(splitterCountdown, 1000);
    // The clock runs only while an enemy is left. The thousandth update brings it to 0, and the
    // one after that spawns.
    enemyCount = 1;
    level = 3;
    for (int i = 0; i < 1000; i++)
        UpdateSplitters(dc);
    EXPECT_EQ(splitterList.head, nullptr);
    EXPECT_EQ(splitterCountdown, 0);

    const uint32_t s = rngState;
    UpdateSplitters(dc);
    ASSERT_EQ(ListLength(splitterList), 1);
    EXPECT_EQ(enemyCount, 2);

    rngState = s;
    // Repeats the draws in their exact order: x, heading, spin, timer, reload. The spin is drawn
    // and dropped, since skipping it would shift the timer and the reload. At level 3 the reload
    // lies between 988 and 1487.
    const int32_t x = Random(2 * halfWidth) - halfWidth;
    const int32_t heading = Random(256);
    Random(31);
    const int32_t timer = 64 + Random(64);
    const int32_t reload = Random(500) + 1000 - 4 * level;
    EXPECT_EQ(splitterCountdown, reload);

    const Entity* sp = splitterList.head;
    EXPECT_EQ(sp->counter, 2 * 3 + 8);
    EXPECT_EQ(sp->shape[0].radius, 100 + 10 * 14);
    EXPECT_EQ(sp->timer, timer - 1) << "updated in the frame that made it";
    const int32_t speed = (level + 15) * 2;
    // The new splitter is moved in the same update, so one step of its velocity is already added.
    // The heading needs no mask because Random(256) stays within the table.
    EXPECT_EQ(sp->x, x + cosTable[heading] * speed / 16384);
    int32_t y = -halfHeight + sinTable[heading] * speed / 16384;
    if (y < -halfHeight)
        y = halfHeight;  // wrapped off the bottom edge
    EXPECT_EQ(sp->y, y);
}

TEST_F(SplitterTest, ReloadOfZeroOrLessGivesASplitterOnTheNextFrame)
{
    enemyCount = 1;
    // At level 400 the reload is Random(500) + 1000 - 1600, from -600 to -101. The clock spawns at
    // zero or below, so a negative countdown does not block it.
    level = 400;
    splitterCountdown = 0;
    UpdateSplitters(dc);
    EXPECT_EQ(ListLength(splitterList), 1);
    EXPECT_LE(splitterCountdown, 0);
    UpdateSplitters(dc);
    EXPECT_EQ(ListLength(splitterList), 2);
}

TEST_F(SplitterTest, ClockStillDrawsAndReloadsWhenThePoolIsEmpty)
{
    enemyCount = 1;
    splitterCountdown = 0;
    LeaveFree(0);
    const uint32_t s = rngState;
    UpdateSplitters(dc);
    EXPECT_EQ(splitterList.head, nullptr);
    EXPECT_EQ(enemyCount, 1);
    rngState = s;
    // Position and heading are drawn before the spawn is tried, but spin and timer are not drawn
    // without a record. The expected reload has no level term, so it relies on level being 0 after
    // the reset.
    Random(2 * halfWidth);
    Random(256);
    EXPECT_EQ(splitterCountdown, Random(500) + 1000);
}

struct SizeBoxCase {
    int32_t size;
    int32_t dx, dy;  // the tested point relative to the splitter
    bool inside;
};

class SplitterBoxTest : public SplitterTest, public ::testing::WithParamInterface<SizeBoxCase> {};

TEST_P(SplitterBoxTest, ShipTouchDestroysItAndScoresNothing)
{
    const SizeBoxCase& k = GetParam();
    ShipShielded();
    enemyCount = 3;
    // Placed at minus the offset, so that a ship at the origin lies at (dx, dy) from the splitter.
    Entity* s = PlaceSplitter(-k.dx, -k.dy, k.size);
    UpdateSplitters(dc);
    EXPECT_EQ(splitterList.head, k.inside ? nullptr : s);
    // Placing it raised the count from 3 to 4, and destroying it brings back 3.
    EXPECT_EQ(enemyCount, k.inside ? 3 : 4);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(ship->counter, 3);
}

TEST_P(SplitterBoxTest, ShotDestroysItForTwentyFivePerSize)
{
    const SizeBoxCase& k = GetParam();
    enemyCount = 3;
    Entity* s = PlaceSplitter(6000, -5000, k.size);
    Entity* shot = PlaceShot(6000 + k.dx, -5000 + k.dy);
    UpdateSplitters(dc);
    EXPECT_EQ(splitterList.head, k.inside ? nullptr : s);
    EXPECT_EQ(score, k.inside ? 25 * k.size : 0);
    // A hit sets the shot's counter to 1, so it ends at the next shot update. A miss leaves its 10
    // alone.
    EXPECT_EQ(shot->counter, k.inside ? 1 : 10);
}

// The half size is 150 + 10 * size, with the low edge inside and the high edge outside. For size
// 10 that is 250: -250 and 249 hit, -251 and 250 miss.
INSTANTIATE_TEST_SUITE_P(Sizes, SplitterBoxTest, ::testing::Values(
    SizeBoxCase{10, -250, 0, true}, SizeBoxCase{10, 249, 0, true},
    SizeBoxCase{10, 250, 0, false}, SizeBoxCase{10, 0, -251, false},
    SizeBoxCase{10, 0, 249, true}, SizeBoxCase{10, 0, 250, false},
    SizeBoxCase{1, -160, -160, true}, SizeBoxCase{1, 159, 159, true},
    SizeBoxCase{1, 160, 0, false}, SizeBoxCase{1, 0, 160, false},
    SizeBoxCase{4, 189, 0, true}, SizeBoxCase{4, 190, 0, false},
    SizeBoxCase{28, 429, -430, true}, SizeBoxCase{28, 430, 0, false}));

TEST(SplitterHalfSize, GrowsTenPerSizeFromOneHundredFifty)
{
    EXPECT_EQ(SplitterHalfSize(0), 150);
    EXPECT_EQ(SplitterHalfSize(1), 160);
    EXPECT_EQ(SplitterHalfSize(10), 250);
}

TEST_F(SplitterTest, DestroyedSplitterBurstsInGreenAndIsFreed)
{
    enemyCount = 4;
    Entity* s = PlaceSplitter(-2000, 1000, 6);
    PlaceShot(-2000, 1000);
    UpdateSplitters(dc);
    EXPECT_EQ(enemyCount, 4);
    EXPECT_EQ(score, 150);
    EXPECT_EQ(CountDebris(2), CountDebris(2, 7));
    EXPECT_EQ(CountDebris(1), 6);
    // The record is at the head of freeList, so it was the last one put back.
    EXPECT_EQ(freeList.head, s);
    EXPECT_EQ(transitionPending, 0);
}

TEST_F(SplitterTest, LastSplitterEndsTheLevel)
{
    PlaceSplitter(-2000, 1000, 6);
    // PlaceSplitter alone made this count 1, so the hit brings it to 0 and ends the level.
    ASSERT_EQ(enemyCount, 1);
    PlaceShot(-2000, 1000);
    UpdateSplitters(dc);
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(transitionPending, 1);
    EXPECT_TRUE(recordTimers[TIMER_LONG_MESSAGE].running);
}

TEST_F(SplitterTest, TouchWithoutShieldCostsALifeAndDestroysIt)
{
    ShipInPlay(3);
    enemyCount = 2;
    PlaceSplitter(100, 0, 12);
    UpdateSplitters(dc);
    EXPECT_EQ(ship->counter, 2);
    EXPECT_EQ(splitterList.head, nullptr);
    EXPECT_EQ(score, 0);
}

TEST_F(SplitterTest, TouchWhileTheShipHasNoLivesStillDestroysIt)
{
    // A ship without lives still destroys what it touches, and its counter must not drop below 0.
    ship->counter = 0;
    enemyCount = 2;
    PlaceSplitter(0, 0, 3);
    UpdateSplitters(dc);
    EXPECT_EQ(splitterList.head, nullptr);
    EXPECT_EQ(ship->counter, 0);
}

TEST_F(SplitterTest, ShipInsideTakesPrecedenceAndTheShotFliesOn)
{
    ShipShielded();
    enemyCount = 2;
    PlaceSplitter(0, 0, 3);
    // The shot is in the box as well, but the ship is tested first. The splitter is gone before a
    // shot is looked for, so the shot is not used up and nothing is scored.
    Entity* shot = PlaceShot(10, 0);
    UpdateSplitters(dc);
    EXPECT_EQ(splitterList.head, nullptr);
    EXPECT_EQ(shot->counter, 10);
    EXPECT_EQ(score, 0);
}

TEST_F(SplitterTest, HitTestsUseTheSquareBeforeTheMove)
{
    ShipShielded();
    ship->y = -3000;
    // The half size is 160. The ship is 159 to the right of this one, so it is hit even though its
    // step of -400 would carry it clear.
    Entity* leaving = PlaceSplitter(-159, -3000, 1);
    leaving->vx = -400;
    // At 160 to the right the ship is just outside, so this one survives. It then moves to -60 and
    // ends the update around the ship, to be caught only by the next one.
    Entity* arriving = PlaceSplitter(-160, -3000, 1);
    arriving->vx = 100;
    UpdateSplitters(dc);
    EXPECT_EQ(splitterList.head, arriving);
    EXPECT_EQ(arriving->next, nullptr) << "the leaving one was destroyed";
    EXPECT_TRUE(InBox(ship->x, ship->y, arriving, SplitterHalfSize(1)));
}

TEST_F(SplitterTest, OneShotDestroysEverySplitterItLiesIn)
{
    enemyCount = 5;
    PlaceSplitter(3000, 3000, 2);
    PlaceSplitter(3100, 3000, 8);
    Entity* shot = PlaceShot(3050, 3000);
    // Shots with a counter of 1 are still tested, so one shot can score on both: 25 * 2 + 25 * 8 =
    // 250.
    shot->counter = 1;  // already used on something earlier in the frame
    UpdateSplitters(dc);
    EXPECT_EQ(splitterList.head, nullptr);
    EXPECT_EQ(score, 50 + 200);
    EXPECT_EQ(enemyCount, 5);
}

TEST_F(SplitterTest, OnlyTheFirstShotOnTheListIsUsedUp)
{
    enemyCount = 5;
    PlaceSplitter(3000, 3000, 2);
    Entity* older = PlaceShot(3010, 3000);
    // Pushed in front of the older shot, so the search meets it first and stops there, although
    // both lie in the box.
    Entity* newer = PlaceShot(2990, 3000);
    UpdateSplitters(dc);
    EXPECT_EQ(newer->counter, 1);
    EXPECT_EQ(older->counter, 10);
}

TEST_F(SplitterTest, FliesStraightWithoutHoming)
{
    Entity* s = PlaceSplitter(-5000, -5000, 5);
    s->vx = 30;
    s->vy = -20;
    // The ship sits up and to the right while the splitter flies right and down, so any pull
    // toward it would change vy.
    ship->x = 5000;
    ship->y = 5000;
    for (int i = 0; i < 10; i++)
        UpdateSplitters(dc);
    EXPECT_EQ(s->vx, 30);
    EXPECT_EQ(s->vy, -20);
    EXPECT_EQ(s->x, -5000 + 300);
    EXPECT_EQ(s->y, -5000 - 200);
}

// The first half is size / 2 rounded down and the second takes the rest, so no size is lost: 5
// gives 2 and 3.
struct SplitCase {
    int32_t size;
    int32_t first, second;  // the half with heading t, the one with t + 128
};

class SplitterSplitTest : public SplitterTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitterSplitTest, SplitsIntoTwoHalvesFlyingApart)
{
    const SplitCase& k = GetParam();
    level = 2;
    Entity* parent = PlaceSplitter(-3000, 2500, k.size);
    parent->vx = 40;
    parent->timer = 1;
    // Set after placing, so it includes the parent. The two halves make it 5, because the parent
    // still counts until it is destroyed.
    enemyCount = 3;

    const uint32_t s = rngState;
    UpdateSplitters(dc);
    rngState = s;
    // With the clock far from 0, the split heading is the first draw of the update.
    const int32_t t = Random(256);

    ASSERT_EQ(ListLength(splitterList), 3);
    // Both halves are pushed ahead of the parent, where the running pass no longer gets to them.
    // That is why they have not moved yet.
    const Entity* second = splitterList.head;  // pushed last
    const Entity* first = second->next;
    EXPECT_EQ(first->next, parent);
    EXPECT_EQ(enemyCount, 5);

    EXPECT_EQ(first->counter, k.first);
    EXPECT_EQ(second->counter, k.second);
    EXPECT_EQ(first->counter + second->counter, k.size);
    EXPECT_EQ(first->heading, t);
    EXPECT_EQ(second->heading, t + 128);
    const int32_t halves[2] = {k.first, k.second};
    const Entity* both[2] = {first, second};
    for (int i = 0; i < 2; i++) {
        // Born where the parent stood before its move; not yet moved.
        EXPECT_EQ(both[i]->x, -3000);
        EXPECT_EQ(both[i]->y, 2500);
        EXPECT_EQ(both[i]->shape[0].radius, 100 + 10 * halves[i]);
        // At level 2 the speed is (2 + 15) * 2 = 34. The mask is needed because t + 128 can reach
        // 383.
        EXPECT_EQ(both[i]->vx, cosTable[both[i]->heading & 255] * 34 / 16384)
            << "no velocity from the parent";
    }
    EXPECT_EQ(parent->counter, 0);
    EXPECT_EQ(parent->x, -3000 + 40) << "the parent moves one last step, only erased";
}

INSTANTIATE_TEST_SUITE_P(Sizes, SplitterSplitTest, ::testing::Values(
    SplitCase{10, 5, 5}, SplitCase{5, 2, 3}, SplitCase{3, 1, 2}, SplitCase{2, 1, 1},
    SplitCase{11, 5, 6}));

TEST_F(SplitterTest, SplitParentIsOnlyErased)
{
    Entity* parent = PlaceSplitter(-3000, 2500, 4);
    parent->timer = 2;  // drawn once, then split
    UpdateSplitters(dc);
    // Drops the records of the first, visible draw, so the log covers the splitting update alone.
    ClearRecordLog();
    UpdateSplitters(dc);
    ASSERT_EQ(parent->counter, 0);
    // The halves are not drawn yet and the parent's draw is only the erase.
    for (int i = 0; i < recordLogCount; i++) {
        if (recordLog[i].kind == RECORD_PEN) {
            EXPECT_EQ(recordLog[i].index, 0);
        }
    }
    // Without this an empty log would pass the loop above unnoticed.
    EXPECT_GT(recordLogCount, 0);
}

TEST_F(SplitterTest, SplitParentIsDestroyedInTheNextFrame)
{
    enemyCount = 2;
    Entity* parent = PlaceSplitter(-3000, 2500, 6);
    parent->timer = 1;
    UpdateSplitters(dc);
    EXPECT_EQ(enemyCount, 5);
    // The burst belongs to the parent's destruction one update later, not to the split itself.
    ASSERT_EQ(debrisList.head, nullptr);

    UpdateSplitters(dc);
    EXPECT_EQ(enemyCount, 4) << "two halves in, the parent out a frame later";
    EXPECT_EQ(ListLength(splitterList), 2);
    for (const Entity* s = splitterList.head; s; s = s->next)
        EXPECT_NE(s, parent);
    // The parent's size is 0 by now, and 25 * 0 scores nothing.
    EXPECT_EQ(score, 0);
    EXPECT_EQ(CountDebris(2), CountDebris(2, 7));
    EXPECT_EQ(CountDebris(1), 6);
}

TEST_F(SplitterTest, InvisibleParentCanStillUseUpAShotForNoScore)
{
    enemyCount = 2;
    Entity* parent = PlaceSplitter(-3000, 2500, 6);
    parent->timer = 1;
    UpdateSplitters(dc);
    // Take the halves out of the way so that only the parent is tested.
    for (Entity* s = splitterList.head; s != parent; s = s->next)
        s->x = 8000;
    // Size 0 still has a half size of 150, so an offset of 149 is a hit.
    Entity* shot = PlaceShot(parent->x + 149, parent->y);
    UpdateSplitters(dc);
    EXPECT_EQ(shot->counter, 1);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(ListLength(splitterList), 2);
}

TEST_F(SplitterTest, InvisibleParentCanStillCostTheShipALife)
{
    enemyCount = 2;
    Entity* parent = PlaceSplitter(-3000, 2500, 6);
    parent->timer = 1;
    UpdateSplitters(dc);
    for (Entity* s = splitterList.head; s != parent; s = s->next)
        s->x = 8000;
    ShipInPlay(3);
    // The corner of the size-0 box: -150 is just inside on the low side and 149 on the high side.
    ship->x = parent->x - 150;
    ship->y = parent->y + 149;
    UpdateSplitters(dc);
    EXPECT_EQ(ship->counter, 2);
}

TEST_F(SplitterTest, SizeOneNeverSplits)
{
    Entity* s = PlaceSplitter(-3000, 2500, 1);
    // Due at once for any larger size. Halving 1 would give a half of size 0, so size 1 must stay
    // out of the countdown.
    s->timer = 1;
    for (int i = 0; i < 300; i++)
        UpdateSplitters(dc);
    EXPECT_EQ(ListLength(splitterList), 1);
    EXPECT_EQ(s->counter, 1);
    EXPECT_EQ(s->timer, 1) << "a size-1 splitter's timer stands still";
}

TEST_F(SplitterTest, TimerCountsDownToTheSplit)
{
    Entity* s = PlaceSplitter(-3000, 2500, 2);
    s->timer = 3;
    UpdateSplitters(dc);
    UpdateSplitters(dc);
    EXPECT_EQ(ListLength(splitterList), 1);
    EXPECT_EQ(s->timer, 1);
    // The timer goes 3, 2, 1 and splits in the update that would bring it to 0.
    UpdateSplitters(dc);
    EXPECT_EQ(ListLength(splitterList), 3);
}

TEST_F(SplitterTest, SplitWithOneFreeRecordMakesOnlyTheSmallerHalf)
{
    enemyCount = 2;
    Entity* parent = PlaceSplitter(-3000, 2500, 5);
    parent->timer = 1;
    // Called after placing the parent, which needs a record of its own. The first half, size 2,
    // takes the last record. The other 3 is lost, yet the parent still goes to 0.
    LeaveFree(1);
    const uint32_t s = rngState;
    UpdateSplitters(dc);
    rngState = s;
    const int32_t t = Random(256);
    ASSERT_EQ(ListLength(splitterList), 2);
    EXPECT_EQ(splitterList.head->counter, 2);
    EXPECT_EQ(splitterList.head->heading, t);
    EXPECT_EQ(parent->counter, 0);
    EXPECT_EQ(enemyCount, 4);
}

TEST_F(SplitterTest, ParentOfASplitCanBeTheLastEnemy)
{
    Entity* parent = PlaceSplitter(-3000, 2500, 5);
    parent->timer = 1;
    // With no record free, neither half is made, but the split goes ahead. The parent is destroyed
    // in the next update, and only then does the count reach 0 and the level end.
    LeaveFree(0);
    UpdateSplitters(dc);
    ASSERT_EQ(ListLength(splitterList), 1);
    EXPECT_EQ(enemyCount, 1);
    EXPECT_EQ(transitionPending, 0);
    UpdateSplitters(dc);
    EXPECT_EQ(splitterList.head, nullptr);
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(transitionPending, 1);
}

TEST_F(SplitterTest, LeftAloneASplitterEndsAsOnesOfSizeOne)
{
    level = 1;
    enemyCount = 1;  // keeps the clock from mattering for a while
    splitterCountdown = 100000;
    SpawnSplitter(0, 10, 0, 6000);
    ship->x = 30000;  // beyond the field: nothing ever touches it
    for (int i = 0; i < 2000; i++)
        UpdateSplitters(dc);
    // Sizes add up across splits, so 10 ends as ten ones after nine splits. The longest chain is
    // 10, 5, 3, 2, 1, and with timers of at most 127 it finishes well within 2000 updates.
    EXPECT_EQ(ListLength(splitterList), 10);
    for (const Entity* s = splitterList.head; s; s = s->next)
        EXPECT_EQ(s->counter, 1);
    EXPECT_EQ(enemyCount, 1 + 10);
}

}  // namespace
