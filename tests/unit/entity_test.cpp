// The entity pool and the list operations.
#include <gtest/gtest.h>

#include <ostream>

#include "core/entity.h"
#include "tests/unit/case_name.h"
#include "tests/unit/sim_fixture.h"

// Walks a list both ways and checks that the links agree.
static void ExpectConsistent(const EntityList& list, int expectedLength)
{
    int forward = 0;
    const Entity* last = nullptr;
    // Each record's prev must be the record just visited, which is null for the head.
    for (const Entity* e = list.head; e; e = e->next) {
        EXPECT_EQ(e->prev, last);
        last = e;
        forward++;
    }
    // This holds for an empty list too: nothing was visited, so last is null and the tail must be
    // null as well.
    EXPECT_EQ(list.tail, last);
    EXPECT_EQ(forward, expectedLength);
    if (list.head) {
        EXPECT_EQ(list.head->prev, nullptr);
    }
    if (list.tail) {
        EXPECT_EQ(list.tail->next, nullptr);
    }
}

using EntityPool = SimTest;

TEST_F(EntityPool, StartsWithEveryRecordButTheShipFree)
{
    EXPECT_EQ(ship, &entityPool[ENTITY_POOL_SIZE - 1]);
    // The highest free record is at the head and record 0 at the tail, so allocation starts from
    // the top of the pool.
    EXPECT_EQ(freeList.head, &entityPool[ENTITY_POOL_SIZE - 2]);
    EXPECT_EQ(freeList.tail, &entityPool[0]);
    ExpectConsistent(freeList, ENTITY_POOL_SIZE - 1);
}

TEST_F(EntityPool, ShipHasItsOutline)
{
    // The fifth point repeats the first to close the outline; at radius 0 it is the ship's own
    // position.
    const ShapePoint expected[5] = {{0, 0}, {160, 150}, {0, 250}, {96, 150}, {0, 0}};
    EXPECT_EQ(ship->pointCount, 5);
    EXPECT_EQ(ship->mass, 256);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(ship->shape[i].angle, expected[i].angle) << i;
        EXPECT_EQ(ship->shape[i].radius, expected[i].radius) << i;
    }
    EXPECT_EQ(ship->counter, 0);
    EXPECT_EQ(ship->x, 0);
}

TEST_F(EntityPool, ExhaustedPoolGivesNothing)
{
    // The ship already holds one record, so one fewer than the pool size can be taken.
    for (int i = 0; i < ENTITY_POOL_SIZE - 1; i++)
        ASSERT_NE(AllocEntity(), nullptr) << i;
    // An empty pool gives null and leaves both ends null, so a caller must check the result before
    // using it.
    EXPECT_EQ(AllocEntity(), nullptr);
    EXPECT_EQ(freeList.head, nullptr);
    EXPECT_EQ(freeList.tail, nullptr);
}

TEST(EntityList, TakingTheOnlyRecordEmptiesTheList)
{
    // Static storage starts the record zeroed.
    static Entity a;
    // This test has no fixture, so it empties the shared freeList itself; otherwise the tail check
    // would find another record.
    freeList = EntityList{nullptr, nullptr};
    FreeEntity(&a);
    EXPECT_EQ(freeList.head, &a);
    EXPECT_EQ(freeList.tail, &a);
    EXPECT_EQ(a.next, nullptr);
    EXPECT_EQ(a.prev, nullptr);
    EXPECT_EQ(AllocEntity(), &a);
    EXPECT_EQ(freeList.head, nullptr);
    EXPECT_EQ(freeList.tail, nullptr);
}

TEST(EntityList, PushGoesToTheHead)
{
    static Entity a, b, c;
    EntityList list = {nullptr, nullptr};
    PushEntity(&list, &a);
    PushEntity(&list, &b);
    PushEntity(&list, &c);
    EXPECT_EQ(list.head, &c);
    EXPECT_EQ(list.tail, &a);
    EXPECT_EQ(c.next, &b);
    EXPECT_EQ(b.next, &a);
    ExpectConsistent(list, 3);
}

// Unlinking each position of a three-record list, and the only member.
struct UnlinkCase {
    const char* name;
    int listLength;
    int position;  // 0 is the head
};

[[maybe_unused]] void PrintTo(const UnlinkCase& k, std::ostream* os)
{
    *os << k.name;
}

class UnlinkTest : public ::testing::TestWithParam<UnlinkCase> {};

TEST_P(UnlinkTest, LeavesTheListConsistent)
{
    static Entity records[3];
    EntityList list = {nullptr, nullptr};
    const UnlinkCase& k = GetParam();
    // Pushing in reverse makes the index equal the position from the head, so k.position picks the
    // victim directly.
    for (int i = k.listLength - 1; i >= 0; i--)
        PushEntity(&list, &records[i]);  // records[0] ends at the head
    Entity* victim = &records[k.position];
    Entity* oldNext = victim->next;
    Entity* oldPrev = victim->prev;

    UnlinkEntity(&list, victim);

    ExpectConsistent(list, k.listLength - 1);
    for (const Entity* e = list.head; e; e = e->next)
        EXPECT_NE(e, victim);
    // The record's own links are left as they were.
    EXPECT_EQ(victim->next, oldNext);
    // A walk can still step on from an unlinked record, but only until it is pushed or freed,
    // which rewrites the links. The records are static, so old links can also carry over to the
    // next case, and PushEntity has to set both.
    EXPECT_EQ(victim->prev, oldPrev);
}

// The four cases cover each mix of neighbours: only a next, both, only a prev, and none, where
// head and tail must both become null.
INSTANTIATE_TEST_SUITE_P(Positions, UnlinkTest, ::testing::Values(
    UnlinkCase{"head", 3, 0}, UnlinkCase{"middle", 3, 1}, UnlinkCase{"tail", 3, 2},
    UnlinkCase{"only", 1, 0}),
    [](const ::testing::TestParamInfo<UnlinkCase>& info) { return info.param.name; });

TEST_F(EntityPool, AFreedRecordComesBackNextWithItsOldFields)
{
    // The fields set below are marks to look for after the record has gone through asteroidList
    // and back to the pool.
    Entity* e = AllocEntity();
    e->x = 1234;
    e->timer = 77;
    e->color = 9;
    e->drawn[3] = FieldPoint{5, 6};
    PushEntity(&asteroidList, e);
    UnlinkEntity(&asteroidList, e);
    FreeEntity(e);

    Entity* again = AllocEntity();
    // The pool works last in, first out: the record just freed is the next one handed out.
    EXPECT_EQ(again, e);
    // AllocEntity clears nothing here, so whoever takes a record must set each field it relies on.
    EXPECT_EQ(again->x, 1234);
    EXPECT_EQ(again->timer, 77);
    EXPECT_EQ(again->color, 9);
    EXPECT_EQ(again->drawn[3].x, 5);
}
