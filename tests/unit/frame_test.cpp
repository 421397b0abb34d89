// The half-open hit square, the shots' bounding box and the frame's DC.
#include <gtest/gtest.h>

#include "core/hit_test.h"
#include "core/motion.h"
#include "core/sys_record.h"
#include "game/asteroids.h"
#include "game/chasers.h"
#include "game/frame.h"
#include "game/state.h"
#include "tests/unit/sim_fixture.h"

struct InBoxCase {
    // This becomes part of the test's name, so it must be unique in its table and use only
    // letters, digits and underscores.
    const char* name;
    int32_t px, py;
    bool inside;
};

class InBoxTest : public ::testing::TestWithParam<InBoxCase> {};

TEST_P(InBoxTest, LeftAndBottomEdgesBelongToTheSquare)
{
    // With a half size of 150 the square takes x from 850 to 1149 and y from -650 to -351. Being
    // half-open, two squares side by side do not both claim a point on their shared edge.
    Entity e = {};
    e.x = 1000;
    e.y = -500;
    const InBoxCase& k = GetParam();
    EXPECT_EQ(InBox(k.px, k.py, &e, 150), k.inside);
}

INSTANTIATE_TEST_SUITE_P(Edges, InBoxTest, ::testing::Values(
    InBoxCase{"centre", 1000, -500, true},
    InBoxCase{"left_edge", 850, -500, true},
    InBoxCase{"right_edge", 1150, -500, false},
    InBoxCase{"just_inside_right", 1149, -500, true},
    InBoxCase{"bottom_edge", 1000, -650, true},
    InBoxCase{"top_edge", 1000, -350, false},
    InBoxCase{"just_inside_top", 1000, -351, true},
    InBoxCase{"bottom_left_corner", 850, -650, true},
    InBoxCase{"left_of_left", 849, -500, false},
    InBoxCase{"below_bottom", 1000, -651, false}),
    [](const ::testing::TestParamInfo<InBoxCase>& info) { return info.param.name; });

TEST(ShotBoxTouches, IsFalseForTheEmptyBox)
{
    // With no shots the box shrinks to a point far outside the field. The largest square tried
    // reaches 20480 + 2700 = 23180, still short of 32767, so no entity can touch it.
    shotBox = ShotBox{32767, 32767, 32767, 32767};
    Entity e = {};
    for (int32_t x : {-20480, 0, 20480}) {
        e.x = x;
        e.y = x;
        EXPECT_FALSE(ShotBoxTouches(&e, 10 * (255 + 15))) << x;
    }
}

TEST(ShotBoxTouches, FindsAShotOnTheSquaresLeftEdge)
{
    // The only shot sits exactly on the entity's left edge: maxX = e.x - r.
    Entity e = {};
    e.x = 1000;
    e.y = 0;
    // The members run left, bottom, right, top. The box must count its own edges as touching here,
    // because InBox accepts a shot at 850 and a false answer would lose that hit.
    shotBox = ShotBox{850, 0, 850, 0};
    EXPECT_TRUE(ShotBoxTouches(&e, 150));
    EXPECT_TRUE(InBox(850, 0, &e, 150));
    shotBox = ShotBox{849, 0, 849, 0};
    EXPECT_FALSE(ShotBoxTouches(&e, 150));
}

struct TouchCase {
    const char* name;
    // The box only says that a shot may be inside. A box starting at x = 100 touches, although
    // InBox would refuse a point at 100, and that error costs nothing but a closer look.
    ShotBox box;
    bool touches;
};

class ShotBoxTouchesTest : public ::testing::TestWithParam<TouchCase> {};

TEST_P(ShotBoxTouchesTest, ComparesTheSquareWithTheBox)
{
    Entity e = {};  // square -100..100 around the origin
    shotBox = GetParam().box;
    EXPECT_EQ(ShotBoxTouches(&e, 100), GetParam().touches);
}

INSTANTIATE_TEST_SUITE_P(Sides, ShotBoxTouchesTest, ::testing::Values(
    TouchCase{"overlapping", {-50, -50, 50, 50}, true},
    TouchCase{"box_inside_square", {-1, -1, 1, 1}, true},
    TouchCase{"square_inside_box", {-500, -500, 500, 500}, true},
    TouchCase{"left_touching", {-300, 0, -100, 0}, true},
    TouchCase{"left_apart", {-300, 0, -101, 0}, false},
    TouchCase{"right_touching", {100, 0, 300, 0}, true},
    TouchCase{"right_apart", {101, 0, 300, 0}, false},
    TouchCase{"below_apart", {0, -300, 0, -101}, false},
    TouchCase{"above_apart", {0, 101, 0, 300}, false}),
    [](const ::testing::TestParamInfo<TouchCase>& info) { return info.param.name; });

using Frame = SimTest;

TEST_F(Frame, TakesOneFieldDCAndReleasesIt)
{
    // The counter runs on across frames, so the frame's own use is the difference from this value.
    uint32_t before = fieldDCsTaken;
    FrameTick();
    EXPECT_EQ(fieldDCsTaken - before, 1u);
    EXPECT_EQ(openFieldDCs, 0);
}

// A shot marked by the asteroid it broke stays on shotList for the rest of
// the frame, so the chaser's update, later in the same frame, finds it too.
TEST_F(Frame, AShotThatBreaksAnAsteroidStillHitsAChaserInTheSameFrame)
{
    UpdateExtents(800, 600);
    // The ship is in play but far from both enemies, so no ram can take a hit from the chaser or
    // change the score.
    ship->counter = 3;
    ship->x = 10000;
    ship->y = 10000;
    level = 1;

    SpawnAsteroid(3, 10, 0, 0, 0, 0, 0, 0, 0);
    Entity* rock = asteroidList.head;
    // Everything is held still so that the shot stays inside both squares through both updates,
    // whatever the spawn functions chose.
    rock->spin = 0;
    rock->vx = rock->vy = 0;
    SpawnChaser();
    Entity* chaser = chaserList.head;
    chaser->x = 100;
    chaser->y = 100;
    chaser->vx = chaser->vy = 0;
    // Two hits let the chaser survive the shot, so its counter can be read after the frame.
    chaser->counter = 2;
    ASSERT_EQ(enemyCount, 2);

    // The shot is 50 units from each centre on both axes: the asteroid is at (0, 0) and the chaser
    // at (100, 100).
    Entity* shot = MakeEntity(&shotList, 50, 50);  // inside both squares
    shot->vx = shot->vy = 0;
    shot->counter = 12;

    FrameTick();

    for (const Entity* a = asteroidList.head; a; a = a->next)
        EXPECT_NE(a, rock) << "the asteroid should have broken";
    EXPECT_EQ(chaser->counter, 1) << "the same shot should have hit the chaser";
    // The asteroid gives 300, and the chaser 500 for each of the two hits it had before the shot,
    // 1300 in all.
    EXPECT_EQ(score, 300 + 500 * 2);
    // Both hits leave the counter at 1 and the shot on its list; it is taken off in a later frame.
    EXPECT_EQ(shot->counter, 1);
}
