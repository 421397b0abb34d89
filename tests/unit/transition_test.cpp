// Timed messages, the level-end rule and clearing enemy lists.
#include <gtest/gtest.h>

#include <ostream>

#include "core/sys_record.h"
#include "game/state.h"
#include "game/transition.h"
#include "tests/unit/case_name.h"
#include "tests/unit/sim_fixture.h"

struct TimerCase {
    int kind;
    int timerId;
    // Game over, get ready and level messages run 4000 ms on the long timer; restart and resize
    // run 2500 ms on the short one.
    int milliseconds;
};

[[maybe_unused]] void PrintTo(const TimerCase& k, std::ostream* os)
{
    *os << "kind" << k.kind;
}

class TransitionTimer : public ::testing::TestWithParam<TimerCase> {
protected:
    // Clears any message still pending from the case before, which would make StartTransition
    // refuse this one.
    void SetUp() override { ResetSimulation(); }
};

TEST_P(TransitionTimer, StartsTheKindsTimerOnce)
{
    const TimerCase& k = GetParam();
    StartTransition(k.kind);
    EXPECT_EQ(transitionPending, 1);
    EXPECT_TRUE(recordTimers[k.timerId].running);
    EXPECT_EQ(recordTimers[k.timerId].milliseconds, k.milliseconds);
    EXPECT_EQ(recordTimers[k.timerId].starts, 1u);
    // Picks the message timer this kind should not use. A mix-up that started both, or touched the
    // frame timer, would fail here.
    int other = k.timerId == TIMER_LONG_MESSAGE ? TIMER_SHORT_MESSAGE : TIMER_LONG_MESSAGE;
    EXPECT_EQ(recordTimers[other].starts, 0u);
    EXPECT_EQ(recordTimers[TIMER_FRAME].starts, 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TransitionTimer, ::testing::Values(
    TimerCase{TRANSITION_GAME_OVER, TIMER_LONG_MESSAGE, 4000},
    TimerCase{TRANSITION_GET_READY, TIMER_LONG_MESSAGE, 4000},
    TimerCase{TRANSITION_LEVEL, TIMER_LONG_MESSAGE, 4000},
    TimerCase{TRANSITION_RESTART, TIMER_SHORT_MESSAGE, 2500},
    TimerCase{TRANSITION_RESIZE, TIMER_SHORT_MESSAGE, 2500}), CaseName());

using Transition = SimTest;

TEST_F(Transition, PendingMessageRefusesEveryLaterRequest)
{
    StartTransition(TRANSITION_GET_READY);
    int glyphs = ListLength(glyphList);
    // Walks the kinds as consecutive numbers, including the one already pending. A refused request
    // must have no effect at all: no timer start and no second row of glyphs.
    for (int kind = TRANSITION_GAME_OVER; kind <= TRANSITION_RESIZE; kind++)
        StartTransition(kind);
    EXPECT_EQ(recordTimers[TIMER_LONG_MESSAGE].starts, 1u);
    EXPECT_EQ(recordTimers[TIMER_SHORT_MESSAGE].starts, 0u);
    EXPECT_EQ(ListLength(glyphList), glyphs);
    EXPECT_EQ(transitionPending, 1);
}

TEST_F(Transition, LevelEndsWhenTheCountReachesZeroOrBelow)
{
    enemyCount = 2;
    CountOffEnemy();
    EXPECT_EQ(enemyCount, 1);
    EXPECT_EQ(transitionPending, 0);
    // The count is lowered first and tested afterwards, so the message starts on the call that
    // takes it from 1 to 0.
    CountOffEnemy();
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(transitionPending, 1);
    EXPECT_EQ(recordTimers[TIMER_LONG_MESSAGE].starts, 1u);

    // Needed before the second half, because the pending message would refuse another one.
    // Starting from 0, the count goes to -1 and must still end the level, so the test cannot be
    // for exactly zero.
    ResetSimulation();
    enemyCount = 0;
    CountOffEnemy();
    EXPECT_EQ(enemyCount, -1);
    EXPECT_EQ(transitionPending, 1);
}

TEST_F(Transition, DestroyAllExplodesEveryMemberAndAnnouncesOnce)
{
    for (int32_t x : {100, 200, 300})
        MakeEntity(&chaserList, x, 0, 3);
    // The count is set by hand to match the three enemies just made. DestroyAll then brings it to
    // 0 on the last one, which is why the message starts once.
    enemyCount = 3;
    int32_t before = score;

    DestroyAll(GetFieldDC(), &chaserList);

    EXPECT_EQ(chaserList.head, nullptr);
    // Both ends must be cleared, or the list would still point at a record that has been freed.
    EXPECT_EQ(chaserList.tail, nullptr);
    EXPECT_EQ(enemyCount, 0);
    // Enemies cleared this way earn no points.
    EXPECT_EQ(score, before);
    EXPECT_EQ(transitionPending, 1);
    EXPECT_EQ(recordTimers[TIMER_LONG_MESSAGE].starts, 1u);
    // LEVEL 1 shown once: six glyphs.
    EXPECT_EQ(ListLength(glyphList), 6);
    // The freed records are taken again at once by the shards that follow,
    // so every record is now free, debris or a glyph.
    EXPECT_EQ(ListLength(freeList) + ListLength(debrisList) + ListLength(glyphList),
              ENTITY_POOL_SIZE - 1);
    // Each was erased with pen 0 and never drawn again.
    int erases = 0;
    // A pen 0 entry followed by a three-point outline is one enemy erased. The loop stops one
    // short because it looks at the entry after the pen.
    for (int i = 0; i + 1 < recordLogCount; i++)
        if (recordLog[i].kind == RECORD_PEN && recordLog[i].index == 0 &&
            recordLog[i + 1].kind == RECORD_POLYLINE && recordLog[i + 1].count == 3)
            erases++;
    EXPECT_EQ(erases, 3);
    EXPECT_GT(ListLength(debrisList), 0);
}

TEST_F(Transition, DestroyAllOnAnEmptyListDoesNothing)
{
    // A count of 0 would end the level if DestroyAll called CountOffEnemy even once, so this also
    // shows that an empty list counts nothing off.
    enemyCount = 0;
    DestroyAll(GetFieldDC(), &gunshipList);
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(transitionPending, 0);
    EXPECT_EQ(recordLogCount, 0);
    EXPECT_EQ(ListLength(freeList), ENTITY_POOL_SIZE - 1);
}

TEST_F(Transition, DestroyAllWithEnemiesLeftElsewhereShowsNoLevelEnd)
{
    MakeEntity(&splitterList, 0, 0);
    MakeEntity(&splitterList, 0, 0);
    // Set after the two enemies are made, so the expected remainder is 5 - 2 = 3. An empty list is
    // not enough to end the level; the total count decides.
    enemyCount = 5;  // three more on other lists
    DestroyAll(GetFieldDC(), &splitterList);
    EXPECT_EQ(enemyCount, 3);
    EXPECT_EQ(transitionPending, 0);
}
