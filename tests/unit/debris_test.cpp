// Sparks, shards and their fading.
#include <gtest/gtest.h>

#include <vector>

#include "core/motion.h"
#include "core/random.h"
#include "core/sys_record.h"
#include "core/trig.h"
#include "game/debris.h"
#include "tests/unit/sim_fixture.h"

using Debris = SimTest;

// Takes records off freeList until only `left` remain; they wait on `hold`.
static void DrainPoolTo(EntityList* hold, int left)
{
    // AllocEntity shortens freeList by one each round, which ends the loop. If no more than `left`
    // records are free at the start, nothing is taken.
    while (ListLength(freeList) > left)
        PushEntity(hold, AllocEntity());
}

static std::vector<Entity*> Members(const EntityList& list)
{
    // Pushes go to the head, so the vector runs from newest to oldest: the record made j-th,
    // counted from 0, sits at size - 1 - j.
    std::vector<Entity*> v;
    for (Entity* e = list.head; e; e = e->next)
        v.push_back(e);
    return v;
}

TEST_F(Debris, SparksFlyOutInSixDirectionsWithTheirOwnLifetimes)
{
    Entity* src = MakeEntity(&asteroidList, 1000, -2000);
    src->vx = 7;
    src->vy = -3;
    src->heading = 300;  // only its low 8 bits matter
    // 55 is far from the spark lifetimes, so a spark that copied the source's counter would stand
    // out.
    src->counter = 55;

    // The draws, in order: one lifetime per spark.
    uint32_t start = rngState;
    int32_t counters[6];
    for (int k = 0; k < 6; k++)
        counters[k] = 10 + Random(8);
    // Rewinding the generator makes Sparks draw the same six numbers, so the lifetimes can be
    // compared exactly.
    rngState = start;

    Sparks(src);

    std::vector<Entity*> sparks = Members(debrisList);
    ASSERT_EQ(sparks.size(), 6u);
    // These are k x 256 / 6 in whole numbers: k = 1 gives 42 and k = 5 gives 213.
    const int offsets[6] = {0, 42, 85, 128, 170, 213};
    for (int k = 0; k < 6; k++) {
        const Entity* s = sparks[5 - k];  // the last one made is the head
        // The stored heading is not wrapped: the last spark holds 300 + 213 = 513. Only the table
        // index is cut to 8 bits, here to 1.
        EXPECT_EQ(s->heading, 300 + offsets[k]);
        EXPECT_EQ(s->counter, counters[k]);
        int a = (300 + offsets[k]) & 255;
        // Sparks that live shorter fly faster: a counter of 10 gives a kick of 40, one of 17 a
        // kick of 33.
        int32_t kick = 50 - counters[k];
        // The product comes before the division, as cosTable is scaled by 16384 and dividing it
        // first would lose nearly every fraction. The quotient is cut toward zero before the
        // source's speed is added; adding first could round differently.
        EXPECT_EQ(s->vx, 7 + kick * cosTable[a] / 16384);
        EXPECT_EQ(s->vy, -3 + kick * sinTable[a] / 16384);
        EXPECT_EQ(s->x, 1000);
        EXPECT_EQ(s->y, -2000);
        EXPECT_EQ(s->spin, 0);
        EXPECT_EQ(s->color, 11);
        // A spark is one point at radius 0, so it is a dot at its own position.
        EXPECT_EQ(s->pointCount, 1);
        EXPECT_EQ(s->shape[0].angle, 0);
        EXPECT_EQ(s->shape[0].radius, 0);
    }
    EXPECT_EQ(src->counter, 55);  // the source is only read
    EXPECT_EQ(src->heading, 300);
}

TEST_F(Debris, SparksWithThreeFreeRecordsMakeTheFirstThreeDirections)
{
    Entity* src = MakeEntity(&asteroidList, 0, 0);
    src->heading = 0;
    EntityList hold = {nullptr, nullptr};
    // The source is taken first, so the three records left are all there for sparks.
    DrainPoolTo(&hold, 3);

    Sparks(src);

    std::vector<Entity*> sparks = Members(debrisList);
    ASSERT_EQ(sparks.size(), 3u);
    // The newest spark is at index 0, so headings 0, 42 and 85 show that the pool ran out after
    // the third direction, with no gaps.
    EXPECT_EQ(sparks[2]->heading, 0);
    EXPECT_EQ(sparks[1]->heading, 42);
    EXPECT_EQ(sparks[0]->heading, 85);
    EXPECT_EQ(freeList.head, nullptr);
}

TEST_F(Debris, EmptyPoolSparksNothingAndExplodeOnlyErases)
{
    Entity* src = MakeEntity(&asteroidList, 500, 500, 4);
    // Four distinct points let the log show that the erasing line runs through the positions drawn
    // last, not through ones worked out anew from the shape.
    src->drawn[0] = FieldPoint{1, 2};
    src->drawn[1] = FieldPoint{3, 4};
    src->drawn[2] = FieldPoint{5, 6};
    src->drawn[3] = FieldPoint{7, 8};
    EntityList hold = {nullptr, nullptr};
    DrainPoolTo(&hold, 0);

    Sparks(src);
    EXPECT_EQ(debrisList.head, nullptr);
    EXPECT_EQ(recordLogCount, 0);

    src->counter = 0;
    Explode(GetFieldDC(), src);
    EXPECT_EQ(debrisList.head, nullptr);
    // Exactly two records: the black pen and one line through the old points. A third would mean
    // the outline was drawn again.
    ASSERT_EQ(recordLogCount, 2);
    EXPECT_EQ(recordLog[0].kind, RECORD_PEN);
    EXPECT_EQ(recordLog[0].index, 0);
    EXPECT_EQ(recordLog[1].kind, RECORD_POLYLINE);
    ASSERT_EQ(recordLog[1].count, 4);
    EXPECT_EQ(recordLog[1].points[3].x, 7);
    EXPECT_EQ(recordLog[1].points[3].y, 8);
}

TEST_F(Debris, ExplodeBreaksEdgesIntoShardsInTheDrawOrder)
{
    // A closed outline of five vertices: the last repeats the first.
    Entity* src = MakeEntity(&asteroidList, -300, 400, 5);
    for (int i = 0; i < 4; i++)
        src->shape[i] = ShapePoint{i * 60 + 3, 200 + i};
    src->shape[4] = src->shape[0];
    src->vx = 11;
    src->vy = 13;
    // A negative heading checks the 8-bit wrap: the step turns it to -38, and -38 & 255 is 218.
    src->heading = -40;
    src->spin = 2;
    src->color = 10;
    src->counter = 0;

    for (uint32_t seed : {1u, 2u, 3u, 77u, 12345u}) {
        SCOPED_TRACE(seed);
        rngState = seed;
        // The expected sequence: a coin per edge, and for each shard its
        // heading offset, spin and counter.
        struct Shard { int edge, offset, spin, counter; };
        std::vector<Shard> expected;
        for (int i = 0; i < 5; i++) {
            // An edge that loses the coin toss uses one draw and a kept edge four. Skipping a draw
            // or changing the order would shift every number after it.
            if (Random(2) == 1)
                continue;
            Shard s;
            s.edge = i;
            s.offset = Random(32);
            s.spin = Random(31) - 15;
            s.counter = 25 + Random(16);
            expected.push_back(s);
        }
        int32_t sparkCounters[6];
        // The spark lifetimes are drawn after all the shards, so this loop must follow the edge
        // loop.
        for (int k = 0; k < 6; k++)
            sparkCounters[k] = 10 + Random(8);
        uint32_t after = rngState;

        int32_t headingBefore = src->heading;
        rngState = seed;
        Explode(GetFieldDC(), src);
        // Equal generator states show that Explode drew exactly as many numbers as the model, even
        // where a value is not compared.
        EXPECT_EQ(rngState, after);
        // Shards take the heading after the turn by spin, so the expected values must be built
        // from this one and not from headingBefore.
        int32_t h = src->heading;  // the explosion's own step turned it
        EXPECT_EQ(h, headingBefore + 2);

        std::vector<Entity*> made = Members(debrisList);
        ASSERT_EQ(made.size(), expected.size() + 6);
        // Edge i of five turns its shard by i x 256 / 5 before the jitter.
        const int32_t edgeTurn[5] = {0, 51, 102, 153, 204};
        // Sparks are made last and so fill the first six places, newest first; the shards come
        // behind them, with the first one made at the tail.
        for (int k = 0; k < 6; k++)
            EXPECT_EQ(made[5 - k]->counter, sparkCounters[k]);
        for (size_t j = 0; j < expected.size(); j++) {
            const Shard& x = expected[j];
            const Entity* s = made[made.size() - 1 - j];
            EXPECT_EQ(s->pointCount, 2);
            EXPECT_EQ(s->color, 10);
            EXPECT_EQ(s->heading, h + edgeTurn[x.edge] + x.offset);
            EXPECT_EQ(s->spin, x.spin);
            EXPECT_EQ(s->counter, x.counter);
            EXPECT_EQ(s->shape[0].angle, src->shape[x.edge].angle);
            // The end vertex wraps to 0 after the last edge. Edge 4 runs from vertex 4 to vertex
            // 0, which are the same point in this closed outline.
            EXPECT_EQ(s->shape[1].radius, src->shape[x.edge + 1 < 5 ? x.edge + 1 : 0].radius);
            int a = (h + edgeTurn[x.edge] + x.offset) & 255;
            // The kick is 60 minus the counter, so a shard with counter 25 gets 35 and one with 40
            // gets 20.
            EXPECT_EQ(s->vx, 11 + (60 - x.counter) * cosTable[a] / 16384);
            EXPECT_EQ(s->vy, 13 + (60 - x.counter) * sinTable[a] / 16384);
            EXPECT_EQ(s->x, src->x);
            EXPECT_EQ(s->y, src->y);
        }
        // Back to a clean list for the next seed.
        while (debrisList.head) {
            Entity* d = debrisList.head;
            // Unlinking must come before freeing, because FreeEntity puts the record on freeList
            // and rewrites its links.
            UnlinkEntity(&debrisList, d);
            FreeEntity(d);
        }
    }
}

TEST_F(Debris, LastEdgeShardOfAClosedOutlineIsADot)
{
    Entity* src = MakeEntity(&asteroidList, 0, 0, 3);
    src->shape[0] = ShapePoint{10, 100};
    src->shape[1] = ShapePoint{100, 120};
    src->shape[2] = src->shape[0];
    src->counter = 0;
    // Find a seed whose coin makes the last edge's shard.
    for (uint32_t seed = 1;; seed++) {
        // Setting the seed makes each try repeatable.
        rngState = seed;
        Explode(GetFieldDC(), src);
        // Edges 0 and 1 have distinct ends; only the last edge can be a dot.
        Entity* dot = nullptr;
        for (Entity* d = debrisList.head; d; d = d->next)
            if (d->pointCount == 2 && d->shape[0].angle == d->shape[1].angle &&
                d->shape[0].radius == d->shape[1].radius)
                dot = d;
        if (dot) {
            EXPECT_EQ(dot->shape[0].angle, 10);
            EXPECT_EQ(dot->shape[0].radius, 100);
            break;
        }
        // Shards and sparks of a failed try go back to the pool, so the next search sees only its
        // own debris.
        while (debrisList.head) {
            Entity* d = debrisList.head;
            UnlinkEntity(&debrisList, d);
            FreeEntity(d);
        }
        // The loop header has no end condition; this bound stops it if no seed gives a dot.
        ASSERT_LT(seed, 100u);
    }
}

TEST_F(Debris, PoolRunningDryMidExplosionStopsBeforeTheSparks)
{
    Entity* src = MakeEntity(&asteroidList, 0, 0, 14);
    for (int i = 0; i < 14; i++)
        src->shape[i] = ShapePoint{i * 18, 300};
    src->counter = 0;
    EntityList hold = {nullptr, nullptr};
    DrainPoolTo(&hold, 2);

    Explode(GetFieldDC(), src);

    // With 14 edges at even odds, two shards take the last records and no
    // spark follows.
    std::vector<Entity*> made = Members(debrisList);
    ASSERT_EQ(made.size(), 2u);
    // Two points mean a shard and one point a spark, so these checks show that shards took both
    // records.
    EXPECT_EQ(made[0]->pointCount, 2);
    EXPECT_EQ(made[1]->pointCount, 2);
}

TEST_F(Debris, SparkFromCounterTenFadesYellowRedDarkRed)
{
    Entity* s = MakeEntity(&debrisList, 100, 100, 1);
    s->counter = 10;
    s->color = 11;
    int yellow = 0, red = 0, dkRed = 0, other = 0;
    for (int frame = 0; frame < 10; frame++) {
        // Clearing each frame means that the log holds only the tenth frame after the loop, as the
        // last checks need.
        ClearRecordLog();
        UpdateDebris(GetFieldDC());
        for (int i = 0; i < recordLogCount; i++) {
            // Index 0 is the black pixel that erases the old spot, so it is left out of the colour
            // counts.
            if (recordLog[i].kind != RECORD_PIXEL || recordLog[i].index == 0)
                continue;
            switch (recordLog[i].index) {
            case 11: yellow++; break;
            case 5: red++; break;
            case 4: dkRed++; break;
            default: other++; break;
            }
        }
        if (frame < 9) {
            EXPECT_EQ(debrisList.head, s) << "frame " << frame;
        }
    }
    // Nine frames are drawn in colour: yellow at counters 9 and 8, red from 7 to 4, dark red from
    // 3 to 1. At 0 the spark is only erased.
    EXPECT_EQ(yellow, 2);
    EXPECT_EQ(red, 4);
    EXPECT_EQ(dkRed, 3);
    EXPECT_EQ(other, 0);
    // Erased (one black pixel) and freed in the tenth.
    ASSERT_EQ(recordLogCount, 1);
    EXPECT_EQ(recordLog[0].index, 0);
    EXPECT_EQ(debrisList.head, nullptr);
    EXPECT_EQ(freeList.head, s);
}

TEST_F(Debris, ShardLosesItsColourAtSeven)
{
    Entity* s = MakeEntity(&debrisList, 0, 0, 2);
    s->counter = 9;
    s->color = 13;
    UpdateDebris(GetFieldDC());
    EXPECT_EQ(s->color, 13);  // counter 8
    UpdateDebris(GetFieldDC());
    EXPECT_EQ(s->color, 5);   // counter 7
}

TEST_F(Debris, UpdateWalksPastRecordsFreedOnTheWay)
{
    Entity* a = MakeEntity(&debrisList, 0, 0, 1);
    Entity* b = MakeEntity(&debrisList, 0, 0, 1);
    Entity* c = MakeEntity(&debrisList, 0, 0, 1);
    // Both a and c reach 0 in this one update, so the walk frees records on either side of b. It
    // must get the next record before freeing, since a freed one's link leads into freeList.
    a->counter = 1;
    b->counter = 5;
    c->counter = 1;
    UpdateDebris(GetFieldDC());
    EXPECT_EQ(debrisList.head, b);
    EXPECT_EQ(debrisList.tail, b);
    EXPECT_EQ(b->counter, 4);
}
