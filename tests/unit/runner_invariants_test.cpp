// The runner's invariant check: each kind of damage is found and named.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "core/motion.h"
#include "core/sys.h"
#include "core/sys_record.h"
#include "game/state.h"
#include "sim/invariants.h"
#include "tests/unit/case_name.h"
#include "tests/unit/sim_fixture.h"

// Breaks one rule of the game state at a time and checks that CheckInvariants notices and names
// it. Check turns the answer into a string, empty for a pass, so a test can compare the whole
// message or search for a part of it. Many tests first call MakeField for a small valid field,
// then damage its records, list ends or counts by hand. The state under test is global: the entity
// pool and its lists, enemyCount, fieldSize, transitionPending, the recorded timers and the count
// of open field DCs.
class InvariantsTest : public SimTest {
protected:
    // Passes, or gives the reason.
    std::string Check()
    {
        char message[256];
        // The timers are the recording backend's here, the loop's in the runner.
        bool timer = recordTimers[TIMER_LONG_MESSAGE].running ||
                     recordTimers[TIMER_SHORT_MESSAGE].running;
        // The message is read only after a failure; a pass gives the empty string whatever the
        // buffer holds.
        return CheckInvariants(timer, message, sizeof message) ? std::string()
                                                               : std::string(message);
    }

    // Two asteroids counted as enemies, a shot and a glyph: a small live field.
    void MakeField()
    {
        // New records go in at the head, so a2 ends up as the asteroid list's head and a1 as its
        // tail. The link tests rely on this order.
        a1 = MakeEntity(&asteroidList, 100, 200);
        a2 = MakeEntity(&asteroidList, -300, 50);
        shot = MakeEntity(&shotList, 0, 0);
        glyph = MakeEntity(&glyphList, 10, 10);
        // Set by hand to match the two asteroids; the shot and the glyph do not count as enemies.
        enemyCount = 2;
    }

    // These stay null until MakeField has run, so a test that uses them has to call it first.
    Entity* a1 = nullptr;
    Entity* a2 = nullptr;
    Entity* shot = nullptr;
    Entity* glyph = nullptr;
};

TEST_F(InvariantsTest, FreshPoolAndSmallFieldPass)
{
    EXPECT_EQ(Check(), "");
    MakeField();
    EXPECT_EQ(Check(), "");
}

TEST_F(InvariantsTest, PrevLinkThatDisagreesIsFound)
{
    MakeField();
    a1->prev = glyph;  // a1 was pushed first, so it is the tail; its prev is a2
    EXPECT_NE(Check().find("asteroid list, record"), std::string::npos) << Check();
    EXPECT_NE(Check().find("prev link"), std::string::npos);
}

TEST_F(InvariantsTest, HeadWithAPrevIsFound)
{
    MakeField();
    // The head is a2. The shot is a real pool record, so the link is wrong only because a head
    // must have no prev.
    asteroidList.head->prev = shot;
    EXPECT_NE(Check().find("prev link"), std::string::npos) << Check();
}

TEST_F(InvariantsTest, TailWithANextIsFound)
{
    MakeField();
    asteroidList.tail = asteroidList.head;  // the walk goes on past the named tail
    EXPECT_NE(Check().find("asteroid list's tail"), std::string::npos) << Check();
}

TEST_F(InvariantsTest, HeadWithoutTailIsFound)
{
    MakeField();
    prizeList.head = nullptr;
    prizeList.tail = a1;
    EXPECT_NE(Check().find("prize list has a head or a tail"), std::string::npos) << Check();
}

TEST_F(InvariantsTest, CycleIsFoundWithoutWalkingForEver)
{
    MakeField();
    // The walk would now go a2, a1, a2 and so on; the check has to stop at the first record it
    // meets again.
    asteroidList.tail->next = asteroidList.head;
    EXPECT_NE(Check().find("reaches record"), std::string::npos) << Check();
}

TEST_F(InvariantsTest, RecordOnTwoListsIsFound)
{
    MakeField();
    // As the only shot, its prev and next are both null, which is right for a one-record debris
    // list too. Only the double membership is left to find.
    debrisList.head = debrisList.tail = shot;  // shot is also the whole shot list
    EXPECT_NE(Check().find("on the shot list and the debris list"), std::string::npos) << Check();
}

TEST_F(InvariantsTest, RecordOnNoListIsFound)
{
    // Taken off the free list and pushed nowhere, the record belongs to no list. Its distance from
    // entityPool is the index that the message prints.
    Entity* lost = AllocEntity();
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(Check(), "list links: record " + std::to_string(lost - entityPool) + " is on no list");
}

TEST_F(InvariantsTest, ShipOnAListIsFound)
{
    PushEntity(&debrisList, ship);
    EXPECT_EQ(Check(), "list links: the ship is on the debris list");
}

TEST_F(InvariantsTest, LinkOutOfThePoolIsFound)
{
    static Entity stray;
    // A static keeps its links between runs of the test, so it is cleared each time.
    stray = Entity{};
    MakeField();
    a1->next = &stray;  // a1 is the tail
    EXPECT_EQ(Check(), "list links: asteroid list links to a record outside the pool");
}

TEST_F(InvariantsTest, EnemyCountMustMatchTheFourEnemyLists)
{
    MakeField();
    MakeEntity(&chaserList, 0, 0);
    MakeEntity(&splitterList, 0, 0);
    MakeEntity(&gunshipList, 0, 0);
    MakeEntity(&prizeList, 0, 0);      // not an enemy
    MakeEntity(&enemyShotList, 0, 0);  // nor this
    // Two asteroids, a chaser, a splitter and a gunship make five.
    enemyCount = 5;
    EXPECT_EQ(Check(), "");
    enemyCount = 6;
    EXPECT_EQ(Check(), "enemy count: enemyCount is 6 but the enemy lists hold 5 records");
    enemyCount = 4;
    EXPECT_NE(Check(), "");
}

// One pair of values for the glyph and whether it may pass: colours 0 to 15 and point counts 1 to
// 14 are accepted, and the failing rows lie just outside or at the end of a byte.
struct LiveFieldsCase {
    const char* name;
    int color;
    int pointCount;
    bool ok;
};

[[maybe_unused]] void PrintTo(const LiveFieldsCase& k, std::ostream* os)
{
    *os << k.name;
}

class LiveFieldsTest : public InvariantsTest,
                       public ::testing::WithParamInterface<LiveFieldsCase> {};

TEST_P(LiveFieldsTest, ColorAndPointCountOfLiveEntities)
{
    MakeField();
    const LiveFieldsCase& k = GetParam();
    glyph->color = (uint8_t)k.color;
    glyph->pointCount = (uint8_t)k.pointCount;
    if (k.ok)
        EXPECT_EQ(Check(), "");
    else
        EXPECT_NE(Check().find("live entity: glyph list"), std::string::npos) << Check();
}

INSTANTIATE_TEST_SUITE_P(Edges, LiveFieldsTest, ::testing::Values(
    LiveFieldsCase{"black_pixel", 0, 1, true},
    LiveFieldsCase{"magenta_largest", 15, 14, true},
    LiveFieldsCase{"color_16", 16, 2, false},
    LiveFieldsCase{"color_255", 255, 2, false},
    LiveFieldsCase{"no_points", 3, 0, false},
    LiveFieldsCase{"fifteen_points", 3, 15, false}),
    [](const ::testing::TestParamInfo<LiveFieldsCase>& info) { return info.param.name; });

TEST_F(InvariantsTest, FreeRecordsAreNotLive)
{
    // Either value would fail on a live entity, as the table above shows; on the free list both
    // are ignored.
    freeList.head->color = 200;
    freeList.head->pointCount = 0;
    EXPECT_EQ(Check(), "");
}

TEST_F(InvariantsTest, ShipFieldsAreChecked)
{
    // The ship is on no list, so the check has to look at it separately from the list walks.
    ship->pointCount = 20;
    EXPECT_NE(Check().find("live entity: the ship"), std::string::npos) << Check();
}

TEST_F(InvariantsTest, FieldSizeWithinItsLimits)
{
    fieldSize = FIELD_SIZE_MIN;
    EXPECT_EQ(Check(), "");
    fieldSize = FIELD_SIZE_MAX;
    EXPECT_EQ(Check(), "");
    fieldSize = FIELD_SIZE_MIN - 1;
    EXPECT_EQ(Check(), "field size: fieldSize 4095 is outside 4096..20480");
    fieldSize = FIELD_SIZE_MAX + 1;
    EXPECT_NE(Check(), "");
}

TEST_F(InvariantsTest, PendingExactlyWhileAMessageTimerRuns)
{
    // The rule holds in both directions: pending without a running timer fails, and so does a
    // running timer without pending. Either of the two message timers is enough.
    transitionPending = 1;
    EXPECT_EQ(Check(), "transition: transitionPending is 1 while no message timer runs");
    SysStartTimer(TIMER_LONG_MESSAGE, 4000);
    EXPECT_EQ(Check(), "");
    SysStopTimer(TIMER_LONG_MESSAGE);
    SysStartTimer(TIMER_SHORT_MESSAGE, 2500);
    EXPECT_EQ(Check(), "");
    transitionPending = 0;
    EXPECT_EQ(Check(), "transition: transitionPending is 0 while a message timer runs");
    // The short timer still runs here, so 2 is refused for its own sake: it does not pass as
    // another way of saying pending.
    transitionPending = 2;
    EXPECT_NE(Check(), "");
    SysStopTimer(TIMER_SHORT_MESSAGE);
    transitionPending = 0;
    EXPECT_EQ(Check(), "");
}

TEST_F(InvariantsTest, FieldDCLeftOpenIsFound)
{
    FieldDC dc = GetFieldDC();
    EXPECT_EQ(Check(), "field DCs: 1 taken and not released");
    ReleaseFieldDC(dc);
    EXPECT_EQ(Check(), "");
}
