// Extents, wrap-around and erase-then-draw.
#include <gtest/gtest.h>

#include "core/motion.h"
#include "core/sys_record.h"
#include "core/trig.h"
#include "tests/unit/sim_fixture.h"

using Motion = SimTest;

// The half height takes fieldSize whatever the window's shape, and the half width follows as width
// * fieldSize / height. A tall window therefore narrows the field: 600 * 4096 / 800 = 3072.
TEST_F(Motion, ExtentsFollowTheClientArea)
{
    UpdateExtents(800, 600);
    EXPECT_EQ(halfWidth, 16384);
    EXPECT_EQ(halfHeight, 12288);
    UpdateExtents(641, 480);  // 641 * 12288 / 480 = 16409.6, truncated
    EXPECT_EQ(halfWidth, 16409);
    fieldSize = 4096;
    UpdateExtents(600, 800);
    EXPECT_EQ(halfHeight, 4096);
    EXPECT_EQ(halfWidth, 3072);
}

TEST_F(Motion, ZeroHeightKeepsTheOldExtents)
{
    UpdateExtents(800, 600);
    // The height is the divisor for the half width, so a height of zero must leave both values of
    // the call before untouched.
    UpdateExtents(800, 0);
    EXPECT_EQ(halfWidth, 16384);
    EXPECT_EQ(halfHeight, 12288);
}

struct WrapCase {
    int32_t x, vx, expectedX;
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {
protected:
    // WrapTest does not derive from SimTest, so it has to reset the shared simulation state itself
    // before each case.
    void SetUp() override { ResetSimulation(); }
};

TEST_P(WrapTest, LandsOnTheOppositeEdgeOnlyPastIt)
{
    const WrapCase& k = GetParam();
    // The cases are written against an edge at 16384. With any other half width their expected
    // positions would mean nothing, so the test stops here.
    ASSERT_EQ(halfWidth, 16384);
    Entity* e = MakeEntity(&asteroidList, k.x, 0);
    e->vx = k.vx;
    MoveAndDraw(GetFieldDC(), e);
    EXPECT_EQ(e->x, k.expectedX);
}

// A wrap sets the position to the opposite edge and drops the excess: 16300 + 100 = 16400 is 16
// past the edge, yet lands on -16384 and not 16 further in. The edge itself still belongs to the
// field on both sides.
INSTANTIATE_TEST_SUITE_P(Edges, WrapTest, ::testing::Values(
    WrapCase{16384 - 84, 100, -16384},   // past the right edge
    WrapCase{16384 - 100, 100, 16384},   // exactly on it: stays
    WrapCase{16384, 0, 16384},
    WrapCase{16384, 1, -16384},
    WrapCase{-16384 + 100, -100, -16384},
    WrapCase{-16384 + 99, -100, 16384},
    WrapCase{0, 5, 5}));

TEST_F(Motion, WrapsVerticallyWithTheHalfHeight)
{
    Entity* e = MakeEntity(&asteroidList, 0, 12288 - 10);
    e->vy = 11;
    MoveAndDraw(GetFieldDC(), e);
    EXPECT_EQ(e->y, -12288);
    // The entity now sits exactly on -12288, so a single step is enough to cross back.
    e->vy = -1;
    MoveAndDraw(GetFieldDC(), e);
    EXPECT_EQ(e->y, 12288);  // -12289 is past the bottom edge
}

TEST_F(Motion, ErasesTheOldOutlineThenDrawsTheNew)
{
    Entity* e = MakeEntity(&asteroidList, 1000, 2000, 2);
    // Angles count 256 to a turn, so 64 is a quarter turn. The first point extends along x (1000 +
    // 10 + 100 = 1110), the second along y (2000 + 149 = 2149).
    e->shape[0] = ShapePoint{0, 100};
    e->shape[1] = ShapePoint{64, 150};
    e->color = 13;
    // These points do not fit the shape at all. Finding them in the log proves that the erase uses
    // the stored outline and does not recompute it from the shape.
    e->drawn[0] = FieldPoint{1, 2};
    e->drawn[1] = FieldPoint{3, 4};
    e->vx = 10;

    // The indexes below count from zero, so anything logged during the setup has to go first.
    ClearRecordLog();
    MoveAndDraw(GetFieldDC(), e);

    ASSERT_EQ(recordLogCount, 4);
    EXPECT_EQ(recordLog[0].kind, RECORD_PEN);
    EXPECT_EQ(recordLog[0].index, 0);
    EXPECT_EQ(recordLog[1].kind, RECORD_POLYLINE);
    EXPECT_EQ(recordLog[1].count, 2);
    EXPECT_EQ(recordLog[1].points[0].x, 1);  // the previous outline, in the background
    EXPECT_EQ(recordLog[1].points[1].y, 4);
    EXPECT_EQ(recordLog[2].kind, RECORD_PEN);
    EXPECT_EQ(recordLog[2].index, 13);
    EXPECT_EQ(recordLog[3].kind, RECORD_POLYLINE);
    EXPECT_EQ(recordLog[3].points[0].x, 1110);
    EXPECT_EQ(recordLog[3].points[0].y, 2000);
    EXPECT_EQ(recordLog[3].points[1].x, 1010);
    EXPECT_EQ(recordLog[3].points[1].y, 2149);  // 150 * 16383 / 16384 truncates
    EXPECT_EQ(e->drawn[1].y, 2149);
}

TEST_F(Motion, AReusedRecordFirstErasesItsPreviousOccupant)
{
    Entity* old = MakeEntity(&asteroidList, 500, 500, 2);
    MoveAndDraw(GetFieldDC(), old);
    FieldPoint left = old->drawn[0];
    UnlinkEntity(&asteroidList, old);
    FreeEntity(old);

    Entity* reused = MakeEntity(&shotList, -3000, -3000, 2);
    // The test only makes sense if the pool hands back the record freed last, so a different
    // record ends it here.
    ASSERT_EQ(reused, old);
    ClearRecordLog();
    MoveAndDraw(GetFieldDC(), reused);
    ASSERT_GE(recordLogCount, 2);
    // The drawn points survive both FreeEntity and the next allocation. The new owner's first draw
    // then removes the outline still on screen; clearing them on reuse would leave that outline
    // behind.
    EXPECT_EQ(recordLog[1].points[0].x, left.x);
    EXPECT_EQ(recordLog[1].points[0].y, left.y);
}

TEST_F(Motion, ACounterOfZeroOnlyErases)
{
    Entity* e = MakeEntity(&asteroidList, 0, 0, 3);
    MoveAndDraw(GetFieldDC(), e);
    FieldPoint before[3] = {e->drawn[0], e->drawn[1], e->drawn[2]};
    e->counter = 0;
    e->vx = 40;
    e->spin = 3;

    ClearRecordLog();
    MoveAndDraw(GetFieldDC(), e);

    EXPECT_EQ(e->x, 40);        // it still moves
    EXPECT_EQ(e->heading, 3);   // and turns
    // Just the pen and the polyline of the erase: the second pair, which would draw the new
    // outline, is missing.
    ASSERT_EQ(recordLogCount, 2);
    EXPECT_EQ(recordLog[0].index, 0);
    EXPECT_EQ(recordLog[1].points[2].x, before[2].x);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(e->drawn[i].x, before[i].x);
        EXPECT_EQ(e->drawn[i].y, before[i].y);
    }
}

TEST_F(Motion, APixelIsErasedThenSetAtItsNewPosition)
{
    // An entity with a single point is drawn as a pixel. It takes one log record for the erase and
    // one for the set, with no pen records between them.
    Entity* e = MakeEntity(&debrisList, 100, 200, 1);
    e->drawn[0] = FieldPoint{7, 8};
    e->color = 11;
    e->vx = -5;
    e->vy = 5;
    ClearRecordLog();
    uint32_t pixelsBefore = drawTally.pixels;
    MoveAndDraw(GetFieldDC(), e);
    ASSERT_EQ(recordLogCount, 2);
    EXPECT_EQ(recordLog[0].kind, RECORD_PIXEL);
    EXPECT_EQ(recordLog[0].index, 0);
    EXPECT_EQ(recordLog[0].points[0].x, 7);
    EXPECT_EQ(recordLog[1].index, 11);
    EXPECT_EQ(recordLog[1].points[0].x, 95);
    EXPECT_EQ(recordLog[1].points[0].y, 205);
    EXPECT_EQ(drawTally.pixels - pixelsBefore, 2u);

    e->counter = 0;
    ClearRecordLog();
    MoveAndDraw(GetFieldDC(), e);
    ASSERT_EQ(recordLogCount, 1);
    // The erase hits 95, where the last call drew, although the velocity of -5 is still set.
    // Nothing new is drawn, so the stored point stays as it was.
    EXPECT_EQ(recordLog[0].points[0].x, 95);
    EXPECT_EQ(e->drawn[0].x, 95);
}

TEST_F(Motion, TheHeadingAccumulatesAndOnlyItsLowBitsTurnTheOutline)
{
    Entity* e = MakeEntity(&asteroidList, 0, 0, 2);
    e->shape[0] = ShapePoint{0, 1000};
    e->shape[1] = ShapePoint{0, 0};
    // 1000 frames of 12 make 12000, which is 46 whole turns of 256 plus 224. The stored heading
    // keeps the full sum, while the tables are read at 224.
    e->spin = 12;
    for (int i = 0; i < 1000; i++)
        MoveAndDraw(GetFieldDC(), e);
    EXPECT_EQ(e->heading, 12000);
    EXPECT_EQ(e->drawn[0].x, TrigScale(1000, cosTable[224]));
    EXPECT_EQ(e->drawn[0].y, TrigScale(1000, sinTable[224]));
}

TEST_F(Motion, HeadingsThatDifferByWholeTurnsDrawAlike)
{
    FieldPoint first = {};
    bool haveFirst = false;
    // All three have the same low eight bits: -1, 255 and 511 each give 255 when masked, the
    // negative one included.
    for (int32_t heading : {-1, 255, 511}) {
        Entity* e = MakeEntity(&asteroidList, 0, 0, 2);
        e->shape[0] = ShapePoint{0, 1000};
        e->heading = heading;
        MoveAndDraw(GetFieldDC(), e);
        if (!haveFirst) {
            first = e->drawn[0];
            haveFirst = true;
        }
        EXPECT_EQ(e->drawn[0].x, first.x) << heading;
        EXPECT_EQ(e->drawn[0].y, first.y) << heading;
    }
    EXPECT_EQ(first.x, TrigScale(1000, cosTable[255]));
}

TEST_F(Motion, TheHeadingWrapsWithoutOverflowing)
{
    Entity* e = MakeEntity(&asteroidList, 0, 0, 2);
    e->heading = INT32_MAX;
    // Plain signed addition would overflow here, which C++ leaves undefined, so the step has to
    // wrap explicitly. The last check covers the other direction.
    e->spin = 1;
    MoveAndDraw(GetFieldDC(), e);
    EXPECT_EQ(e->heading, INT32_MIN);
    EXPECT_EQ(AddHeading(INT32_MIN, -1), INT32_MAX);
}

struct HomingCase {
    int32_t difference, step;
};

class HomingStepTest : public ::testing::TestWithParam<HomingCase> {};

// A difference of 16 is returned whole but 17 already becomes 8, so a larger distance can give a
// smaller step. Both signs behave alike.
TEST_P(HomingStepTest, HalvesUntilWithinSixteen)
{
    const HomingCase& k = GetParam();
    EXPECT_EQ(HomingStep(k.difference), k.step) << k.difference;
}

INSTANTIATE_TEST_SUITE_P(Boundaries, HomingStepTest, ::testing::Values(
    HomingCase{0, 0},
    HomingCase{16, 16},
    HomingCase{17, 8},
    HomingCase{-16, -16},
    HomingCase{-17, -8},   // halving truncates toward zero
    HomingCase{33, 16},
    HomingCase{34, 8},     // 17 is still too far
    HomingCase{1000, 15},  // 500, 250, 125, 62, 31, 15
    HomingCase{-1000, -15},
    HomingCase{-33, -16}));

TEST_F(Motion, HomingDragsASixteenthAndStepsTowardTheTarget)
{
    Entity* e = MakeEntity(&chaserList, 500, 20);
    e->vx = 100;
    e->vy = -33;
    // Each axis is handled by itself: a sixteenth of the velocity is taken off, then the homing
    // step is added. That gives 100 - 6 + 15 = 109 and -33 + 2 - 8 = -39.
    HomeOn(e, 1500, 3);  // differences 1000 and -17
    EXPECT_EQ(e->vx, 100 - 6 + 15);
    EXPECT_EQ(e->vy, -33 + 2 - 8);  // -33 / 16 truncates to -2
    EXPECT_EQ(e->x, 500);  // only the velocity changes
    EXPECT_EQ(e->y, 20);
}
