// How a broken asteroid splits, by its size class and the first draw of
// the break: debris, one fragment a size smaller, or several smaller ones.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/random.h"
#include "game/asteroids.h"
#include "game/state.h"
#include "tests/unit/enemy_fixture.h"
#include "tests/unit/rng_control.h"

namespace {

struct SplitCase {
    int32_t sizeClass;
    int32_t draw;       // the first draw's Random15() result
    int32_t fragments;  // 0: the outline explodes into debris
    int32_t fragmentClass;
};

void PrintTo(const SplitCase& k, std::ostream* os)
{
    *os << "class" << k.sizeClass << "_draw" << k.draw;
}

class AsteroidSplit : public EnemyTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(AsteroidSplit, FragmentsFollowTheSizeAndTheDraw)
{
    const SplitCase& k = GetParam();
    level = 2;
    enemyCount = 5;  // others are left: no level end
    SpawnAsteroid(k.sizeClass, 10, 3000, 3000, 0, 0, 0, 0, 0);
    Entity* a = asteroidList.head;
    rngState = StateBefore(0, k.draw);
    BreakAsteroid(dc, a, nullptr);

    EXPECT_EQ(score, 100 * k.sizeClass);
    EXPECT_EQ(ListLength(asteroidList), k.fragments);
    EXPECT_EQ(enemyCount, 5 + k.fragments);
    for (const Entity* f = asteroidList.head; f; f = f->next) {
        EXPECT_EQ(f->counter, 100 * k.fragmentClass);
        EXPECT_EQ(f->pointCount, k.fragmentClass + 1);
        EXPECT_EQ(f->mass, 128 * k.fragmentClass);
        EXPECT_EQ(f->color, 10) << "the parent's colour before its break";
    }
    // Debris only: shards of the brightened outline; fragments: six sparks.
    if (k.fragments == 0) {
        EXPECT_EQ(CountDebris(2), CountDebris(2, 11));
    } else {
        EXPECT_EQ(CountDebris(2), 0);
        EXPECT_EQ(CountDebris(1), 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, AsteroidSplit, ::testing::Values(
    SplitCase{3, 0, 0, 0},          // always debris, whatever is drawn
    SplitCase{3, 32767, 0, 0},
    SplitCase{4, 0, 0, 0},          // debris or one of class 3
    SplitCase{4, 32767, 1, 3},
    SplitCase{5, 0, 1, 4},          // one of class 4 or two of class 3
    SplitCase{5, 32767, 2, 3},
    SplitCase{6, 0, 1, 5},          // one of 5, two of 4 or three of 3
    SplitCase{6, 16384, 2, 4},
    SplitCase{6, 32767, 3, 3},
    SplitCase{9, 0, 2, 7},          // two of 7 up to five of 4
    SplitCase{9, 32767, 5, 4},
    SplitCase{13, 0, 3, 10},        // three of 10 up to eight of 5
    SplitCase{13, 32767, 8, 5}),
    [](const ::testing::TestParamInfo<SplitCase>& info) {
        return "class" + std::to_string(info.param.sizeClass) + "_draw" +
               std::to_string(info.param.draw);
    });

}  // namespace
