// Prizes: creation, the spawn clock, awards, shots, running down and homing.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <vector>

#include "core/entity.h"
#include "core/hit_test.h"
#include "core/motion.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/prizes.h"
#include "game/state.h"
#include "game/text.h"
#include "tests/unit/enemy_fixture.h"

namespace {

// Glyphs are compared by the values copied here and not by address, so the text an award really
// produced can be matched against a second set built from other records. The tests below set up
// ship, prizes and shots through the fixture, run UpdatePrizes for a frame or more, and then read
// the shared lists and counters. Prizes keep their kind in the counter field, and the timer holds
// the frames left until that kind steps down.
struct GlyphSig {
    int32_t x, y, vy, color, points;
    bool operator==(const GlyphSig& o) const
    {
        return x == o.x && y == o.y && vy == o.vy && color == o.color && points == o.points;
    }
};

// Walks from the head, so two results are equal only if the glyphs also stand in the same order.
std::vector<GlyphSig> Glyphs()
{
    std::vector<GlyphSig> v;
    for (const Entity* g = glyphList.head; g; g = g->next)
        v.push_back(GlyphSig{g->x, g->y, g->vy, g->color, g->pointCount});
    return v;
}

class PrizeTest : public EnemyTest {
protected:
    // A prize made by the game's own creator, then held still with its kind
    // far from running down.
    Entity* PlacePrize(int32_t x, int32_t y, int32_t kind)
    {
        // Needs a free record, since SpawnPrize does nothing without one, and relies on the
        // newcomer being at the head of the list. It also draws random numbers, so rngState moves
        // on.
        SpawnPrize();
        Entity* p = prizeList.head;
        p->x = x;
        p->y = y;
        p->vx = p->vy = 0;
        p->spin = 0;
        p->counter = kind;
        // The colour follows the kind, from 5 for kind 1 to 11 for kind 4, and has to be set again
        // because SpawnPrize picked a kind of its own.
        p->color = (uint8_t)(2 * kind + 3);
        p->timer = 100;
        return p;
    }

    // What ShowAward(text) puts on glyphList, made on a scratch copy of the
    // list so that the glyphs already there stay.
    std::vector<GlyphSig> AwardGlyphs(const char* text)
    {
        // Only the list's own pointers are copied; the glyphs stay linked to each other and come
        // back when the copy is restored.
        EntityList saved = glyphList;
        glyphList = EntityList{nullptr, nullptr};
        uint32_t rng = rngState;
        ShowAward(text);
        std::vector<GlyphSig> v = Glyphs();
        // The scratch glyphs must return to the pool before the saved list is put back, or nothing
        // would point to them any more.
        while (Entity* g = glyphList.head) {
            UnlinkEntity(&glyphList, g);
            FreeEntity(g);
        }
        glyphList = saved;
        // Undoes any draws made by ShowAward, so the caller's random sequence runs on as if this
        // helper had not been called.
        rngState = rng;
        return v;
    }
};

TEST_F(PrizeTest, SpawnDrawsItsFiveValuesInOrder)
{
    level = 6;
    enemyCount = 2;
    rngState = 2024;
    SpawnPrize();
    const uint32_t after = rngState;

    // The same seed is replayed with the draws written out by hand. Swapping two of them in
    // SpawnPrize would change the values, and an extra or missing one would change the final
    // state.
    rngState = 2024;
    const int32_t x = Random(2 * halfWidth) - halfWidth;
    const int32_t heading = Random(256);
    const int32_t spin = Random(2) == 0 ? -12 : 12;
    const int32_t kind = 1 + Random(4);
    const int32_t timer = 64 + Random(128);
    EXPECT_EQ(rngState, after) << "exactly five draws";

    const Entity* p = prizeList.head;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x, x);
    EXPECT_EQ(p->y, -halfHeight);
    EXPECT_EQ(p->heading, heading);
    EXPECT_EQ(p->spin, spin);
    EXPECT_EQ(p->counter, kind);
    EXPECT_EQ(p->timer, timer);
    EXPECT_EQ(p->mass, 1);
    EXPECT_EQ(p->color, 2 * kind + 3);
    // The table value is multiplied by the speed of 42 before the division by 16384, so truncation
    // toward zero happens once, at the end.
    EXPECT_EQ(p->vx, cosTable[heading & 255] * 42 / 16384);
    EXPECT_EQ(p->vy, sinTable[heading & 255] * 42 / 16384);
    ASSERT_EQ(p->pointCount, 6);
    // Each point lies two fifths of a turn after the last: 102.4, 204.8, 307.2 - 256 = 51.2 and
    // 153.6, rounded. This traces a five-pointed star, and the sixth point repeats the first to
    // close it.
    const int32_t angles[6] = {0, 102, 205, 51, 154, 0};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(p->shape[i].angle, angles[i]) << i;
        EXPECT_EQ(p->shape[i].radius, 150) << i;
    }
    EXPECT_EQ(enemyCount, 2) << "a prize is not an enemy";
}

TEST_F(PrizeTest, SpawnGivesEveryKindAndBothSpins)
{
    bool kinds[5] = {}, left = false, right = false;
    for (int i = 0; i < 200; i++)
        SpawnPrize();
    for (const Entity* p = prizeList.head; p; p = p->next) {
        ASSERT_GE(p->counter, 1);
        ASSERT_LE(p->counter, 4);
        kinds[p->counter] = true;
        EXPECT_EQ(p->color, 2 * p->counter + 3);
        EXPECT_GE(p->timer, 64);
        // Random(128) gives at most 127, and 64 + 127 = 191.
        EXPECT_LE(p->timer, 191);
        left |= p->spin == 12;
        right |= p->spin == -12;
        EXPECT_TRUE(p->spin == 12 || p->spin == -12);
    }
    EXPECT_TRUE(kinds[1] && kinds[2] && kinds[3] && kinds[4]);
    EXPECT_TRUE(left && right);
}

TEST_F(PrizeTest, SpawnWithAnEmptyPoolDoesNothing)
{
    LeaveFree(0);
    const uint32_t before = rngState;
    SpawnPrize();
    EXPECT_EQ(prizeList.head, nullptr);
    // The pool must be checked before the first draw; otherwise a full field would shift the
    // random numbers for everything that follows.
    EXPECT_EQ(rngState, before);
}

TEST_F(PrizeTest, ClockStandsStillWhileNoEnemyIsLeft)
{
    enemyCount = 0;
    const uint32_t before = rngState;
    // Long enough for two prizes if the clock were running.
    for (int i = 0; i < 3000; i++)
        UpdatePrizes(dc);
    EXPECT_EQ(prizeCountdown, PRIZE_CLOCK_START);
    EXPECT_EQ(prizeList.head, nullptr);
    EXPECT_EQ(rngState, before);
}

TEST_F(PrizeTest, OnePrizeInEveryThousandAndOneFrames)
{
    EXPECT_EQ(prizeCountdown, 1000);
    enemyCount = 1;
    ship->x = 30000;  // beyond the field: nothing touches the prizes
    int frame = 0;
    std::vector<int> births;
    while (births.size() < 3) {
        frame++;
        const int before = ListLength(prizeList);
        UpdatePrizes(dc);
        // The countdown shows the reload value only at the end of a frame that spawned, since the
        // next update lowers it to 999. The starting value is not mistaken for a birth because it
        // is read after the update.
        if (prizeCountdown == PRIZE_CLOCK_RELOAD) {
            births.push_back(frame);
            // The newcomer is at the head, already updated once; the older
            // prizes have run down long before (at most 4 × 191 frames).
            ASSERT_NE(prizeList.head, nullptr);
            EXPECT_EQ(ListLength(prizeList), before + 1);
            // The shortest timer is 64, and the newcomer has already used one frame of it.
            EXPECT_GE(prizeList.head->timer, 63);
            EXPECT_EQ(enemyCount, 1);
        }
        ASSERT_LT(frame, 5000);
    }
    // The clock takes 1000 frames to count down to zero, and the prize appears in the frame after
    // that.
    EXPECT_EQ(births[0], 1001);
    EXPECT_EQ(births[1], 2002);
    EXPECT_EQ(births[2], 3003);
}

TEST_F(PrizeTest, ClockReloadsWhenThePoolIsEmpty)
{
    enemyCount = 1;
    prizeCountdown = 0;
    LeaveFree(0);
    UpdatePrizes(dc);
    EXPECT_EQ(prizeList.head, nullptr);
    // The missed prize is not retried in the next frame; the clock starts a whole new period.
    EXPECT_EQ(prizeCountdown, 1000);
}

struct AwardCase {
    int32_t kind;
    int32_t level;
    int32_t points;
    int32_t shields, shieldFrames, bombs, lives;  // after the award
    int shipColor;
    const char* text;
};

// PrizeTest already brings in the GoogleTest fixture base, so only the parameter interface is
// added. TestWithParam would bring in that base a second time.
class PrizeAwardTest : public PrizeTest, public ::testing::WithParamInterface<AwardCase> {};

TEST_P(PrizeAwardTest, TouchGivesTheAwardOfItsKind)
{
    const AwardCase& k = GetParam();
    level = k.level;
    ShipInPlay(2);
    // Ship and prize stand away from the origin and 20 and 10 units apart, well inside the box.
    // The nonzero velocity would reveal a push.
    ship->x = 500;
    ship->y = -700;
    ship->vx = 100;
    score = 100;
    shieldsLeft = 1;
    bombsLeft = 2;
    Entity* p = PlacePrize(520, -690, k.kind);
    // Has to run before the update: it takes records from the pool and returns them, which would
    // otherwise disturb the head of the free list checked below.
    const std::vector<GlyphSig> expected = AwardGlyphs(k.text);

    UpdatePrizes(dc);
    EXPECT_EQ(prizeList.head, nullptr);
    // The prize is released last. Had it gone back before the debris and glyphs were made, one of
    // them would have reused its record.
    EXPECT_EQ(freeList.head, p);
    EXPECT_EQ(score, 100 + k.points);
    EXPECT_EQ(shieldsLeft, k.shields);
    EXPECT_EQ(shieldFrames, k.shieldFrames);
    EXPECT_EQ(bombsLeft, k.bombs);
    EXPECT_EQ(ship->counter, k.lives);
    EXPECT_EQ(ship->color, k.shipColor);
    EXPECT_EQ(ship->vx, 100) << "a prize never pushes the ship";
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(Glyphs(), expected) << "the award text " << k.text;
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(CountDebris(2), CountDebris(2, 2 * k.kind + 3)) << "bursts in its kind's colour";
    EXPECT_EQ(CountDebris(1), 6);
}

// Points are worth 1000 times the level, with 500 at level 0. The other rows start from 1 shield,
// 2 bombs and 2 lives and raise just one of them; the shield also switches on for 15 frames and
// turns the ship to colour 7.
INSTANTIATE_TEST_SUITE_P(Kinds, PrizeAwardTest, ::testing::Values(
    AwardCase{1, 0, 500, 1, 0, 2, 2, 2, "500"},
    AwardCase{1, 3, 3000, 1, 0, 2, 2, 2, "3000"},
    AwardCase{1, 12, 12000, 1, 0, 2, 2, 2, "12000"},
    AwardCase{2, 3, 0, 2, 15, 2, 2, 7, "EXTRA SHIELD"},
    AwardCase{3, 3, 0, 1, 0, 3, 2, 2, "EXTRA BOMB"},
    AwardCase{4, 3, 0, 1, 0, 2, 3, 3, "EXTRA LIFE"}));

TEST_F(PrizeTest, ShieldPrizeRestartsAShieldAlreadyUp)
{
    ShipShielded(3);
    shieldFrames = 4;
    shieldsLeft = 0;
    PlacePrize(0, 0, PRIZE_SHIELD);
    UpdatePrizes(dc);
    // The time is set and not added: 4 + 15 would give 19.
    EXPECT_EQ(shieldFrames, 15);
    EXPECT_EQ(shieldsLeft, 1);
    EXPECT_EQ(ship->color, 7);
}

TEST_F(PrizeTest, ShieldMakesNoDifferenceToAnAward)
{
    ShipShielded(3);
    level = 2;
    PlacePrize(0, 0, PRIZE_POINTS);
    UpdatePrizes(dc);
    EXPECT_EQ(score, 2000);
}

class PrizeNoShipTest : public PrizeTest, public ::testing::WithParamInterface<int32_t> {};

// The ship's record still has a position when its counter is zero or negative, so the touch is
// noticed and uses up the prize, but every award is withheld.
TEST_P(PrizeNoShipTest, TouchWithoutALiveShipDestroysItAndGivesNothing)
{
    ship->counter = GetParam();
    level = 2;
    for (int32_t kind = 1; kind <= 4; kind++) {
        PlacePrize(0, 0, kind);
        UpdatePrizes(dc);
        EXPECT_EQ(prizeList.head, nullptr) << kind;
    }
    EXPECT_EQ(score, 0);
    EXPECT_EQ(shieldsLeft, 0);
    EXPECT_EQ(shieldFrames, 0);
    EXPECT_EQ(bombsLeft, 0);
    EXPECT_EQ(ship->counter, GetParam());
    EXPECT_EQ(glyphList.head, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Counters, PrizeNoShipTest, ::testing::Values(0, -2));

// The offset runs from the prize to whatever touches it, and the same rows serve both ship and
// shot.
struct BoxCase {
    int32_t dx, dy;
    bool inside;
};

class PrizeBoxTest : public PrizeTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(PrizeBoxTest, ShipTouchTakesIt)
{
    const BoxCase& k = GetParam();
    ShipInPlay(3);
    level = 1;
    // The ship stays at the origin, so the prize is moved the opposite way to get the wanted
    // offset.
    Entity* p = PlacePrize(-k.dx, -k.dy, PRIZE_POINTS);
    UpdatePrizes(dc);
    EXPECT_EQ(prizeList.head, k.inside ? nullptr : p);
    EXPECT_EQ(score, k.inside ? 1000 : 0);
}

TEST_P(PrizeBoxTest, ShotDestroysItForNothing)
{
    const BoxCase& k = GetParam();
    ShipInPlay(3);
    // Far from the ship, so that only the shot can reach the prize.
    Entity* p = PlacePrize(-7000, 6000, PRIZE_LIFE);
    Entity* shot = PlaceShot(-7000 + k.dx, 6000 + k.dy);
    UpdatePrizes(dc);
    EXPECT_EQ(prizeList.head, k.inside ? nullptr : p);
    // A used shot is not removed here; its counter drops from 10 to 1.
    EXPECT_EQ(shot->counter, k.inside ? 1 : 10);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(ship->counter, 3);
    EXPECT_EQ(glyphList.head, nullptr);
    if (k.inside) {
        EXPECT_EQ(CountDebris(2), CountDebris(2, 11)) << "bursts in its kind's colour";
    }
}

// The box is half open on both axes: -150 is inside while 150 is not, so it spans exactly 300
// units.
INSTANTIATE_TEST_SUITE_P(Edges, PrizeBoxTest, ::testing::Values(
    BoxCase{0, 0, true}, BoxCase{-150, 0, true}, BoxCase{149, 0, true},
    BoxCase{150, 0, false}, BoxCase{-151, 0, false}, BoxCase{0, -150, true},
    BoxCase{0, 149, true}, BoxCase{0, 150, false}, BoxCase{149, -150, true},
    BoxCase{-150, 150, false}));

TEST_F(PrizeTest, ShipInsideTakesPrecedenceAndTheShotFliesOn)
{
    ShipInPlay(3);
    level = 1;
    PlacePrize(0, 0, PRIZE_POINTS);
    // Also inside the box, but the ship is tested first and the prize is gone before a shot is
    // looked at.
    Entity* shot = PlaceShot(20, 20);
    UpdatePrizes(dc);
    EXPECT_EQ(score, 1000);
    EXPECT_EQ(shot->counter, 10);
}

TEST_F(PrizeTest, OnlyTheFirstShotOnTheListIsUsedUp)
{
    PlacePrize(4000, 4000, PRIZE_BOMB);
    Entity* older = PlaceShot(4010, 4000);
    Entity* newer = PlaceShot(3990, 4000);
    UpdatePrizes(dc);
    // Both shots are in the box. The newer one is nearer the head of the list, so it is found
    // first and the search ends there.
    EXPECT_EQ(newer->counter, 1);
    EXPECT_EQ(older->counter, 10);
    EXPECT_EQ(prizeList.head, nullptr);
}

TEST_F(PrizeTest, AShotUsedEarlierInTheFrameStillDestroysIt)
{
    PlacePrize(4000, 4000, PRIZE_BOMB);
    Entity* shot = PlaceShot(4000, 4000);
    // This is the value a hit leaves behind. The shot remains on the list and still counts for
    // another target in the same frame.
    shot->counter = 1;
    UpdatePrizes(dc);
    EXPECT_EQ(prizeList.head, nullptr);
}

TEST_F(PrizeTest, HitTestsUseTheSquareBeforeTheMove)
{
    ShipInPlay(3);
    level = 1;
    ship->y = 2000;
    // At offset 149 it is inside before moving and far outside afterwards, so it is taken only
    // because the test precedes the move.
    Entity* leaving = PlacePrize(-149, 2000, PRIZE_POINTS);
    leaving->vx = -300;
    // At offset 150 it is just outside when tested. Drag and homing then make its velocity 100 - 6
    // + 9 = 103, which carries it to -47, inside the box but too late for this frame.
    Entity* arriving = PlacePrize(-150, 2000, PRIZE_POINTS);
    arriving->vx = 100;
    UpdatePrizes(dc);
    EXPECT_EQ(score, 1000);
    EXPECT_EQ(prizeList.head, arriving);
    EXPECT_EQ(arriving->next, nullptr);
    EXPECT_TRUE(InBox(ship->x, ship->y, arriving, PRIZE_HALF_SIZE));
}

TEST_F(PrizeTest, KindStepsDownWhenItsTimerRunsOut)
{
    ship->x = 30000;
    Entity* p = PlacePrize(0, 0, PRIZE_BOMB);
    p->timer = 2;
    UpdatePrizes(dc);
    EXPECT_EQ(p->counter, 3);
    EXPECT_EQ(p->timer, 1);

    // The new timer is the first draw of the update, so restoring this state and drawing once
    // gives the same number.
    const uint32_t s = rngState;
    UpdatePrizes(dc);
    rngState = s;
    EXPECT_EQ(p->counter, 2);
    EXPECT_EQ(p->timer, 64 + Random(128));
    EXPECT_EQ(p->color, 7);
}

TEST_F(PrizeTest, KindFourRunsDownThroughEveryColourAndBurstsWhite)
{
    ship->x = 30000;
    Entity* p = PlacePrize(0, 0, PRIZE_LIFE);
    // Kinds 3, 2 and 1 by the rule 2 * kind + 3. Reaching kind 0 destroys the prize, and the same
    // rule gives colour 3 for its burst.
    const int colors[3] = {9, 7, 5};
    for (int i = 0; i < 3; i++) {
        p->timer = 1;
        UpdatePrizes(dc);
        ASSERT_EQ(prizeList.head, p);
        EXPECT_EQ(p->counter, 3 - i);
        EXPECT_EQ(p->color, colors[i]);
    }
    p->timer = 1;
    UpdatePrizes(dc);
    EXPECT_EQ(prizeList.head, nullptr);
    EXPECT_EQ(freeList.head, p);
    EXPECT_EQ(CountDebris(2), CountDebris(2, 3));
    EXPECT_EQ(CountDebris(1), 6);
}

class PrizeLifetimeTest : public PrizeTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(PrizeLifetimeTest, LeftAloneLivesSixtyFourToOneNinetyOneFramesPerKind)
{
    rngState = GetParam();
    ship->x = 30000;
    SpawnPrize();
    const int32_t kind = prizeList.head->counter;
    const int32_t firstTimer = prizeList.head->timer;
    int frames = 0;
    while (prizeList.head) {
        UpdatePrizes(dc);
        frames++;
        // Four kinds of at most 191 frames make 764, so this limit is reached only if the prize
        // never dies.
        ASSERT_LT(frames, 1000);
    }
    EXPECT_GE(frames, 64 * kind);
    EXPECT_LE(frames, 191 * kind);
    // The first timer is known exactly, and each of the remaining kinds adds at least 64 frames.
    EXPECT_GE(frames, firstTimer + 64 * (kind - 1));
}

INSTANTIATE_TEST_SUITE_P(Seeds, PrizeLifetimeTest, ::testing::Values(1u, 7u, 99u, 12345u, 777777u));

TEST_F(PrizeTest, HomesOnTheShipAgainstDrag)
{
    Entity* p = PlacePrize(-3000, 3000, PRIZE_POINTS);
    p->vx = -100;
    p->vy = 50;
    ship->x = -3000 + 40;
    ship->y = -3000;
    UpdatePrizes(dc);
    EXPECT_EQ(p->vx, -100 + 6 + 10);  // 40 → 20 → 10
    EXPECT_EQ(p->vy, 50 - 3 - 11);    // −6000 halved nine times
    // The position moves by the velocity already corrected in this frame, so homing comes before
    // the move: -3000 - 84 = -3084.
    EXPECT_EQ(p->x, -3000 + p->vx);
    EXPECT_EQ(p->y, 3000 + p->vy);
}

}  // namespace
