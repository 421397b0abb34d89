// The player's shots, their bounding box and the smartbomb.
#include <gtest/gtest.h>

#include <vector>

#include "core/hit_test.h"
#include "core/motion.h"
#include "core/random.h"
#include "core/sys_record.h"
#include "core/trig.h"
#include "game/frame.h"
#include "game/ship.h"
#include "game/shots.h"
#include "game/state.h"
#include "tests/unit/sim_fixture.h"

// Checks how shots are made, moved, boxed, faded and freed, and how the smartbomb counts down
// inside the ship's update. Each test starts from the base reset plus a ship with a known
// position, velocity and heading, then calls one game step and reads the globals it leaves behind.
// Shots are pushed at the front of shotList, so its head is the newest one, and several
// expectations rest on that order. Where a step draws random numbers, the test makes the same
// draws first, rewinds rngState and lets the game repeat them. The last test runs a whole frame to
// check the order of its steps.
class ShotTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        ship->counter = 3;
        ship->x = 100;
        ship->y = -200;
        ship->vx = 6;
        ship->vy = -7;
        ship->heading = 64;
        shieldFrames = 0;
    }

    Entity* Shot(int32_t x, int32_t y, int32_t vx, int32_t vy, int32_t counter)
    {
        Entity* s = MakeEntity(&shotList, x, y);
        s->vx = vx;
        s->vy = vy;
        s->counter = counter;
        s->color = 13;
        return s;
    }
};

TEST_F(ShotTest, FireShotTakesTheShipsStateAndTwoDraws)
{
    for (uint32_t n = 1; n <= 20; n++) {
        SCOPED_TRACE(n);
        // The unsigned product wraps, which gives twenty widely spread seeds. The reset also
        // empties shotList, so the head below is this round's shot, but it undoes the ship values
        // from SetUp, which is why they are set again.
        ResetSimulation(n * 2654435761u);
        ship->x = 100;
        ship->y = -200;
        ship->vx = 6;
        ship->vy = -7;
        // 576 is two full turns past 64. The shot must keep the unwrapped heading, while the table
        // lookup uses 576 & 255 = 64.
        ship->heading = 64 + 512;
        // Makes the two expected draws ahead of time, then rewinds. Order matters: jitter (-2 to
        // 2) comes first, then d (0 to 7). Comparing the end state with after shows that FireShot
        // drew neither more nor less.
        uint32_t start = rngState;
        int32_t jitter = Random(5) - 2;
        int32_t d = Random(8);
        uint32_t after = rngState;
        rngState = start;

        FireShot();

        EXPECT_EQ(rngState, after);
        Entity* s = shotList.head;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->x, 100);
        EXPECT_EQ(s->y, -200);
        EXPECT_EQ(s->heading, 64 + 512 + jitter);
        EXPECT_EQ(s->counter, 16 + d);
        int i = (64 + jitter) & 255;
        // The same d lengthens the life and raises the speed. The product is formed before the
        // division by the table scale of 16384, and the integer division cuts toward zero, so the
        // test must use the same order of operations.
        EXPECT_EQ(s->vx, 6 + (216 + d) * cosTable[i] / 16384);
        EXPECT_EQ(s->vy, -7 + (216 + d) * sinTable[i] / 16384);
        EXPECT_EQ(s->mass, 8);
        EXPECT_EQ(s->spin, 0);
        EXPECT_EQ(s->color, 13);
        EXPECT_EQ(s->pointCount, 2);
        EXPECT_EQ(s->shape[0].angle, 128);
        EXPECT_EQ(s->shape[0].radius, 50);
        EXPECT_EQ(s->shape[1].angle, 0);
        EXPECT_EQ(s->shape[1].radius, 50);
    }
}

TEST_F(ShotTest, FireShotWithAnEmptyPoolMakesNothing)
{
    // Parks the free records on a local list. The next test's reset rebuilds the pool, so they
    // need not be handed back.
    EntityList hold = {nullptr, nullptr};
    while (freeList.head)
        PushEntity(&hold, AllocEntity());
    uint32_t start = rngState;
    FireShot();
    EXPECT_EQ(shotList.head, nullptr);
    // An unchanged rngState shows that the record is asked for before anything is drawn.
    EXPECT_EQ(rngState, start);
}

TEST_F(ShotTest, EmptyListGivesTheEmptyBox)
{
    // Odd starting values, so the test passes only if the update writes all four edges even with
    // no shots.
    shotBox = ShotBox{1, 2, 3, 4};
    UpdateShots(GetFieldDC());
    EXPECT_EQ(shotBox.minX, 32767);
    EXPECT_EQ(shotBox.minY, 32767);
    EXPECT_EQ(shotBox.maxX, 32767);
    EXPECT_EQ(shotBox.maxY, 32767);
    EXPECT_EQ(recordLogCount, 0);
}

TEST_F(ShotTest, SingleShotBoxSpansItsOldAndNewPosition)
{
    // One step takes x from 1000 to 1200 and y from 2000 to 1850. The box must hold both ends,
    // with min and max sorted for each axis whatever the direction of flight.
    Shot(1000, 2000, 200, -150, 12);
    UpdateShots(GetFieldDC());
    EXPECT_EQ(shotBox.minX, 1000);
    EXPECT_EQ(shotBox.maxX, 1200);
    EXPECT_EQ(shotBox.minY, 1850);
    EXPECT_EQ(shotBox.maxY, 2000);
}

TEST_F(ShotTest, BoxCoversEveryShotIncludingOneThatExpires)
{
    Shot(-500, 0, 0, 0, 1);     // expires here, at its final position
    Shot(300, 700, 10, 10, 9);
    // Pushed last, so it is the head and the first shot visited. The -500 edge comes from the
    // expiring shot, which counts in the box although it leaves the list in the same update.
    Entity* head = Shot(0, 0, -20, 0, 9);
    UpdateShots(GetFieldDC());
    EXPECT_EQ(shotList.head, head);
    EXPECT_EQ(ListLength(shotList), 2);
    EXPECT_EQ(shotBox.minX, -500);
    EXPECT_EQ(shotBox.maxX, 310);
    EXPECT_EQ(shotBox.minY, 0);
    EXPECT_EQ(shotBox.maxY, 710);
}

TEST_F(ShotTest, BoxUsesOnlyTheFirstShotsOldPosition)
{
    // The second shot's old position (-900) is not part of the box.
    Shot(-900, 0, 1000, 0, 9);
    // This shot is the head, so its old x of 0 opens the box. The other one flies from -900 to 100
    // and adds just its new position, giving 0 to 100.
    Shot(0, 0, 5, 0, 9);
    UpdateShots(GetFieldDC());
    EXPECT_EQ(shotBox.minX, 0);
    EXPECT_EQ(shotBox.maxX, 100);
}

TEST_F(ShotTest, ShotFadesInFiveFramesPerColourAndIsFreedAtZero)
{
    // A counter of 16 gives fifteen visible frames, five in each of the colours 13, 12 and 8. The
    // sixteenth update brings the counter to 0, erases the shot and frees it.
    Entity* s = Shot(0, 0, 0, 0, 16);
    std::vector<int> pens;
    for (int frame = 0; frame < 16; frame++) {
        // Cleared before each update, so after the loop the log holds the last frame alone.
        ClearRecordLog();
        UpdateShots(GetFieldDC());
        // Pen index 0 is the one used for erasing, so it is left out of the colour sequence.
        for (int i = 0; i < recordLogCount; i++)
            if (recordLog[i].kind == RECORD_PEN && recordLog[i].index != 0)
                pens.push_back(recordLog[i].index);
    }
    std::vector<int> want;
    for (int i = 0; i < 5; i++) want.push_back(13);
    for (int i = 0; i < 5; i++) want.push_back(12);
    for (int i = 0; i < 5; i++) want.push_back(8);
    EXPECT_EQ(pens, want);
    EXPECT_EQ(shotList.head, nullptr);
    EXPECT_EQ(freeList.head, s);
    ASSERT_EQ(recordLogCount, 2);  // the last frame only erases
    EXPECT_EQ(recordLog[0].index, 0);
}

TEST_F(ShotTest, LongerLivedShotIsAlsoFaster)
{
    // Find draws that give the extremes, each from the same heading.
    int32_t found[2] = {-1, -1};
    uint32_t seeds[2] = {0, 0};
    // Searches for one seed with d = 0 and one with d = 7, and stops once both are found. found is
    // a flag: -1 for missing, 1 for stored.
    for (uint32_t n = 1; n < 2000 && (found[0] < 0 || found[1] < 0); n++) {
        uint32_t seed = n * 2654435761u;
        rngState = seed;
        int32_t jitter = Random(5) - 2;
        int32_t d = Random(8);
        // With any jitter the heading would not be exactly 0, and the plain speeds 216 and 223
        // could not be expected in vx.
        if (jitter != 0)
            continue;
        if (d == 0 && found[0] < 0) { found[0] = 1; seeds[0] = seed; }
        if (d == 7 && found[1] < 0) { found[1] = 1; seeds[1] = seed; }
    }
    ASSERT_GT(found[0], 0);
    ASSERT_GT(found[1], 0);
    ship->heading = 0;
    ship->vx = ship->vy = 0;
    rngState = seeds[0];
    FireShot();
    // Must be read before the second FireShot, which puts a new head on the list.
    Entity* slow = shotList.head;
    rngState = seeds[1];
    FireShot();
    Entity* fast = shotList.head;
    EXPECT_EQ(slow->counter, 16);
    EXPECT_EQ(fast->counter, 23);
    EXPECT_EQ(slow->vx, 216);
    EXPECT_EQ(fast->vx, 223);
}

TEST_F(ShotTest, MarkedShotVanishesAtTheNextUpdate)
{
    Entity* s = Shot(0, 0, 50, 0, 14);
    // A counter of 1 drops to 0 in the next update, so marking a shot lets UpdateShots do the
    // unlinking and freeing.
    s->counter = 1;  // as a target marks it
    UpdateShots(GetFieldDC());
    EXPECT_EQ(shotList.head, nullptr);
    EXPECT_EQ(s->counter, 0);
}

TEST_F(ShotTest, SparkAllSkipsMembersWithNoCounter)
{
    Entity* a = MakeEntity(&chaserList, 0, 0, 3);
    Entity* b = MakeEntity(&chaserList, 500, 0, 3);
    // Still on the list but out of play. The six debris records must come from a alone, and their
    // x of 0 rather than 500 proves it.
    b->counter = 0;
    SparkAll(&chaserList);
    EXPECT_EQ(ListLength(debrisList), 6);
    for (const Entity* d = debrisList.head; d; d = d->next)
        EXPECT_EQ(d->x, a->x);
}

TEST_F(ShotTest, SparkAllGoesOnWhenThePoolRunsDry)
{
    MakeEntity(&gunshipList, 0, 0, 3);
    MakeEntity(&gunshipList, 0, 0, 3);
    // Drained only after the two members exist, since they need records too. Two members want 6
    // sparks each, 12 in total, but 4 records are left.
    EntityList hold = {nullptr, nullptr};
    while (ListLength(freeList) > 4)
        PushEntity(&hold, AllocEntity());
    SparkAll(&gunshipList);
    EXPECT_EQ(ListLength(debrisList), 4);
    EXPECT_EQ(freeList.head, nullptr);
}

// --- The smartbomb, through the ship's update ---

class Smartbomb : public ShotTest {
protected:
    void SetUp() override
    {
        ShotTest::SetUp();
        bombsLeft = 3;
        SetKeyHeld(keyBindings.bomb, true);
    }
};

TEST_F(Smartbomb, HeldBombFiresEverySixFrames)
{
    // A start sets bombFrames to 5 and the next five updates count it to 0, so a held key starts
    // again on the sixth. Frame 19 would be next, but the three bombs are gone.
    std::vector<int> started;
    for (int frame = 1; frame <= 20; frame++) {
        int before = bombsLeft;
        UpdateShip(GetFieldDC());
        if (bombsLeft < before)
            started.push_back(frame);
    }
    EXPECT_EQ(started, (std::vector<int>{1, 7, 13}));
    EXPECT_EQ(bombsLeft, 0);
}

TEST_F(Smartbomb, SpraysFourFramesThenDestroysTheEnemies)
{
    Entity* chaser = MakeEntity(&chaserList, 100, 0, 3);
    MakeEntity(&splitterList, 200, 0, 3);
    MakeEntity(&gunshipList, 300, 0, 3);
    Entity* rock = MakeEntity(&asteroidList, 400, 0, 3);
    Entity* prize = MakeEntity(&prizeList, 500, 0, 3);
    Entity* enemyShot = MakeEntity(&enemyShotList, 600, 0, 3);
    // Set by hand because MakeEntity leaves enemyCount alone: three enemies and the asteroid. The
    // bomb takes off three, leaving 1.
    enemyCount = 4;
    level = 2;

    UpdateShip(GetFieldDC());  // frame N: started, nothing else
    EXPECT_EQ(bombFrames, 5);
    EXPECT_EQ(ListLength(debrisList), 0);
    // The countdown must run on without the key.
    SetKeyHeld(keyBindings.bomb, false);

    for (int frame = 1; frame <= 4; frame++) {
        int before = ListLength(debrisList);
        UpdateShip(GetFieldDC());
        // Three enemies with 6 sparks each make 18. The asteroid, the prize and the enemy shot
        // give none.
        EXPECT_EQ(ListLength(debrisList) - before, 18) << "frame N+" << frame;
        EXPECT_EQ(ListLength(chaserList), 1);
    }
    EXPECT_EQ(chaserList.head, chaser);

    UpdateShip(GetFieldDC());  // N+5: destruction
    EXPECT_EQ(bombFrames, 0);
    EXPECT_EQ(chaserList.head, nullptr);
    EXPECT_EQ(splitterList.head, nullptr);
    EXPECT_EQ(gunshipList.head, nullptr);
    EXPECT_EQ(enemyCount, 1);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(transitionPending, 0);  // the asteroid is left
    EXPECT_EQ(asteroidList.head, rock);
    EXPECT_EQ(prizeList.head, prize);
    EXPECT_EQ(enemyShotList.head, enemyShot);
}

TEST_F(Smartbomb, DestroyingTheLastEnemiesEndsTheLevel)
{
    MakeEntity(&gunshipList, 300, 0, 3);
    enemyCount = 1;
    // Six updates: the start, four of spray and the one that destroys.
    for (int frame = 0; frame < 6; frame++)
        UpdateShip(GetFieldDC());
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(transitionPending, 1);
    EXPECT_EQ(ListLength(glyphList), 6);  // LEVEL n
}

TEST_F(Smartbomb, WithNoEnemiesItStillUsesABomb)
{
    UpdateShip(GetFieldDC());
    SetKeyHeld(keyBindings.bomb, false);
    for (int frame = 0; frame < 5; frame++)
        UpdateShip(GetFieldDC());
    EXPECT_EQ(bombsLeft, 2);
    EXPECT_EQ(bombFrames, 0);
    EXPECT_EQ(ListLength(debrisList), 0);
    // enemyCount is 0 throughout, yet the level does not end: it takes a destruction that brings
    // the count to 0.
    EXPECT_EQ(transitionPending, 0);
}

TEST_F(Smartbomb, CountdownWaitsWhileTheShipIsOut)
{
    UpdateShip(GetFieldDC());
    UpdateShip(GetFieldDC());
    EXPECT_EQ(bombFrames, 4);
    // A negative counter means the ship is out, and the countdown must hold at 4 rather than run
    // on.
    ship->counter = -2;
    UpdateShip(GetFieldDC());
    EXPECT_EQ(bombFrames, 4);
}

TEST_F(ShotTest, ShotFiredThisFrameCanHitInTheSameFrame)
{
    ship->x = ship->y = 0;
    ship->vx = ship->vy = 0;
    ship->heading = 64;
    Entity* rock = MakeEntity(&asteroidList, 0, 500, 4);
    rock->counter = 300;  // sizeClass 3
    rock->mass = 384;
    // One more than the rock, so destroying it does not end the level.
    enemyCount = 2;
    SetKeyHeld(keyBindings.fire, true);

    FrameTick();

    // Fired in step 2, moved and boxed in step 4, found in step 5.
    EXPECT_EQ(asteroidList.head, nullptr);
    EXPECT_EQ(score, 300);
    ASSERT_NE(shotList.head, nullptr);
    // The hit only marks the shot with 1. It stays on the list until the next UpdateShots removes
    // it.
    EXPECT_EQ(shotList.head->counter, 1);
    EXPECT_EQ(openFieldDCs, 0);
}
