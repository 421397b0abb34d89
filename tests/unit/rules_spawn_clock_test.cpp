// The spawn clocks of chasers, gunships, splitters and prizes, one table:
// the start value, the reload and its range, the level's share, and the
// clock standing still while no enemy is left.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/random.h"
#include "core/sys_record.h"
#include "game/chasers.h"
#include "game/gunships.h"
#include "game/prizes.h"
#include "game/splitters.h"
#include "game/state.h"
#include "tests/unit/enemy_fixture.h"
#include "tests/unit/rng_control.h"

namespace {

struct ClockCase {
    const char* name;
    void (*update)(FieldDC);
    int32_t* countdown;
    EntityList* list;
    bool enemy;             // counts in enemyCount
    int32_t start;          // the clock at program start
    int drawsBefore;        // the creator's draws before the reload's own
    int drawsBeforeDry;     // the same with no free record
    int32_t reloadBase;     // reload = base + Random(range) − perLevel × level
    int32_t reloadRange;    // 1: no draw, the reload is fixed
    int32_t perLevel;
};

void PrintTo(const ClockCase& k, std::ostream* os)
{
    *os << k.name;
}

const ClockCase kClocks[] = {
    {"chaser", UpdateChasers, &chaserCountdown, &chaserList, true, 1000, 3, 0, 100, 900, 2},
    {"gunship", UpdateGunships, &gunshipCountdown, &gunshipList, true, 200, 4, 0, 1000, 1000, 8},
    // x and heading for the spawn, then the creator's spin and timer; the
    // first two are drawn even when the pool is dry.
    {"splitter", UpdateSplitters, &splitterCountdown, &splitterList, true, 1000, 4, 2, 1000, 500, 4},
    {"prize", UpdatePrizes, &prizeCountdown, &prizeList, false, 1000, 5, 0, 1000, 1, 0},
};

class SpawnClock : public EnemyTest, public ::testing::WithParamInterface<ClockCase> {
protected:
    void SetUp() override
    {
        EnemyTest::SetUp();
        ShipInPlay(3);
        ship->x = 0;
        ship->y = 5000;  // far from the bottom edge where newcomers appear
    }

    // One frame of the kind's update with the clock at 0, the draw of the
    // reload (if any) giving `draw`: the reload left on the clock.
    int32_t ReloadAfterASpawn(int32_t lvl, int32_t draw, bool dry = false)
    {
        const ClockCase& k = GetParam();
        level = lvl;
        enemyCount = 1;
        *k.countdown = 0;
        rngState = StateBefore(dry ? k.drawsBeforeDry : k.drawsBefore, draw);
        k.update(dc);
        return *k.countdown;
    }
};

TEST_P(SpawnClock, FirstComesInTheFrameAfterItsStartRunsOut)
{
    const ClockCase& k = GetParam();
    EXPECT_EQ(*k.countdown, k.start);
    enemyCount = 1;
    level = 2;
    for (int frame = 1; frame <= k.start; frame++) {
        k.update(dc);
        ASSERT_EQ(k.list->head, nullptr) << "frame " << frame;
    }
    EXPECT_EQ(*k.countdown, 0);
    ClearRecordLog();
    k.update(dc);
    ASSERT_NE(k.list->head, nullptr);
    EXPECT_EQ(k.list->head->next, nullptr);
    EXPECT_EQ(enemyCount, k.enemy ? 2 : 1);
    // The newcomer is updated in the frame that made it: drawn in its colour.
    bool drawn = false;
    for (int i = 0; i < recordLogCount; i++)
        drawn |= recordLog[i].kind == RECORD_PEN && recordLog[i].index == k.list->head->color;
    EXPECT_TRUE(drawn);
}

TEST_P(SpawnClock, StandsStillWhileNoEnemyIsLeft)
{
    const ClockCase& k = GetParam();
    enemyCount = 0;
    const uint32_t before = rngState;
    for (int i = 0; i < 3000; i++)
        k.update(dc);
    EXPECT_EQ(*k.countdown, k.start);
    EXPECT_EQ(k.list->head, nullptr);
    EXPECT_EQ(rngState, before) << "no draws";
}

TEST_P(SpawnClock, ReloadSpansItsRangeLessTheLevelsShare)
{
    const ClockCase& k = GetParam();
    EXPECT_EQ(ReloadAfterASpawn(0, 0), k.reloadBase);
    ResetSimulation();
    EXPECT_EQ(ReloadAfterASpawn(0, 32767), k.reloadBase + k.reloadRange - 1);
    ResetSimulation();
    EXPECT_EQ(ReloadAfterASpawn(10, 0), k.reloadBase - 10 * k.perLevel);
    ResetSimulation();
    EXPECT_EQ(ReloadAfterASpawn(10, 32767), k.reloadBase + k.reloadRange - 1 - 10 * k.perLevel);
}

TEST_P(SpawnClock, ReloadsEvenWhenThePoolIsEmpty)
{
    const ClockCase& k = GetParam();
    LeaveFree(0);
    EXPECT_EQ(ReloadAfterASpawn(3, 0, true), k.reloadBase - 3 * k.perLevel);
    EXPECT_EQ(k.list->head, nullptr);
    EXPECT_EQ(enemyCount, 1) << "nothing made, nothing counted";
}

// A reload of R brings the next one R + 1 frames later; at a level high
// enough for a reload of 0 or less, on the very next frame.
TEST_P(SpawnClock, NextComesReloadPlusOneFramesLater)
{
    const ClockCase& k = GetParam();
    const int32_t reload = ReloadAfterASpawn(0, 0);
    ASSERT_EQ(reload, k.reloadBase);
    for (int frame = 1; frame <= reload; frame++)
        k.update(dc);
    EXPECT_EQ(*k.countdown, 0);
    const EntityList before = *k.list;
    k.update(dc);
    EXPECT_NE(k.list->head, before.head) << "a second one at the head";

    ResetSimulation();
    ShipInPlay(3);
    ship->y = 5000;
    const int32_t high = ReloadAfterASpawn(600, 0);
    EXPECT_EQ(high, k.reloadBase - 600 * k.perLevel);
    const Entity* first = k.list->head;
    k.update(dc);
    if (high <= 0)
        EXPECT_NE(k.list->head, first) << "another at once";
    else
        EXPECT_EQ(*k.countdown, high - 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpawnClock, ::testing::ValuesIn(kClocks),
                         [](const ::testing::TestParamInfo<ClockCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
