// Asteroids: spawning, seeding, the split rule, shots and crashes.
#include <gtest/gtest.h>

#include <vector>

#include "core/hit_test.h"
#include "core/motion.h"
#include "core/random.h"
#include "core/sys_record.h"
#include "core/trig.h"
#include "game/asteroids.h"
#include "game/state.h"
#include "game/transition.h"
#include "tests/unit/sim_fixture.h"

// Checks asteroid spawning, seeding, breaking and the per-frame update against the real game code
// and its global state. Expected values mostly come from replay: a test saves rngState, makes the
// draws itself in the order the game must make them, puts the state back, calls the game and
// compares, so a draw added, dropped or moved in the game shows up as a mismatch. Break tests call
// BreakAsteroid directly, while the later ones go through UpdateAsteroids, which moves, draws and
// hit-tests. The fixture parks an unshielded ship out of reach, and tests raise enemyCount by hand
// where the end of a level would get in the way.
class AsteroidTest : public SimTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, so that nothing it does can overwrite the ship, shield
        // and level values chosen below.
        SimTest::SetUp();
        // The ship in play far from everything, unshielded.
        ship->counter = 3;
        ship->x = 10000;
        ship->y = 10000;
        ship->color = 3;
        shieldFrames = 0;
        level = 1;
    }

    // A still asteroid of sizeClass sc at (x, y), from the real spawner.
    Entity* Rock(int32_t sc, int32_t x, int32_t y, uint8_t color = 10)
    {
        // The spawner pushes at the head of asteroidList, raises enemyCount by one and uses up
        // random draws. A free record is needed: with an empty pool nothing is pushed and head
        // would not be the new rock.
        SpawnAsteroid(sc, color, x, y, 0, 0, 0, 0, 0);
        Entity* a = asteroidList.head;
        a->vx = a->vy = 0;
        // Passing spin 0 is not enough, because the spawner adds a jitter of -5 to 5.
        a->spin = 0;
        return a;
    }

    // Puts a live shot at the head of shotList and shrinks shotBox to that single point. A second
    // call therefore forgets the first shot's position, and a test that needs both must widen the
    // box itself.
    Entity* Shot(int32_t x, int32_t y)
    {
        Entity* s = MakeEntity(&shotList, x, y);
        s->counter = 12;
        shotBox = ShotBox{x, y, x, y};
        return s;
    }
};

// Compares addresses without reading through e, so it may be asked about an asteroid that has
// already been broken and freed.
static bool OnList(const EntityList& list, const Entity* e)
{
    for (const Entity* m = list.head; m; m = m->next)
        if (m == e)
            return true;
    return false;
}

TEST_F(AsteroidTest, SpawnSetsEveryFieldInTheDrawOrder)
{
    // Replays the spawner's draws: the spin jitter first, then an angle and a radius for each
    // corner. With sizeClass 7 the radii fall in 620 to 699 and the corners start from multiples
    // of 256 / 7.
    uint32_t start = rngState;
    int32_t spinJitter = Random(11) - 5;
    int32_t angles[7], radii[7];
    for (int i = 0; i < 7; i++) {
        angles[i] = i * 256 / 7 + Random(30);
        radii[i] = 700 - 80 + Random(80);
    }
    rngState = start;
    // Starting from 4 shows that the spawner adds to the count and does not set it.
    enemyCount = 4;

    // Heading 288 lies past one turn of 256. It must be stored as 288, while the table lookup uses
    // 288 & 255 = 32.
    SpawnAsteroid(7, 1, -500, 600, 3, -4, 256 + 32, 40, 2);

    Entity* a = asteroidList.head;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(enemyCount, 5);
    EXPECT_EQ(a->x, -500);
    EXPECT_EQ(a->y, 600);
    // The launch speed is added to the velocity passed in. The tables are scaled by 16384, so 40
    // along heading 32, an eighth of a turn, adds about 28 to each of 3 and -4.
    EXPECT_EQ(a->vx, 3 + 40 * cosTable[32] / 16384);
    EXPECT_EQ(a->vy, -4 + 40 * sinTable[32] / 16384);
    EXPECT_EQ(a->heading, 256 + 32);
    EXPECT_EQ(a->color, 1);
    EXPECT_EQ(a->mass, 7 * 128);
    EXPECT_EQ(a->counter, 700);
    // Seven corners take eight points, since the last repeats the first to close the outline.
    EXPECT_EQ(a->pointCount, 8);
    EXPECT_EQ(a->spin, 2 + spinJitter);
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(a->shape[i].angle, angles[i]);
        EXPECT_EQ(a->shape[i].radius, radii[i]);
    }
    EXPECT_EQ(a->shape[7].angle, a->shape[0].angle);
    EXPECT_EQ(a->shape[7].radius, a->shape[0].radius);
}

TEST_F(AsteroidTest, SpawnWithAnEmptyPoolCountsNothing)
{
    // Moves every free record onto a local list, which leaves AllocEntity nothing to hand out.
    EntityList hold = {nullptr, nullptr};
    while (freeList.head)
        PushEntity(&hold, AllocEntity());
    uint32_t start = rngState;
    SpawnAsteroid(6, 10, 0, 0, 0, 0, 0, 40, 0);
    EXPECT_EQ(asteroidList.head, nullptr);
    EXPECT_EQ(enemyCount, 0);
    // An unchanged state means the pool is checked before the first draw, so a failed spawn does
    // not shift the random sequence.
    EXPECT_EQ(rngState, start);
}

TEST_F(AsteroidTest, SpawnRefusesOutlinesThatDoNotFit)
{
    // Size 14 would need 15 points with the closing one and is refused, as is size 0. Size 13,
    // with 14 points, is the largest accepted.
    SpawnAsteroid(14, 10, 0, 0, 0, 0, 0, 40, 0);
    SpawnAsteroid(0, 10, 0, 0, 0, 0, 0, 40, 0);
    EXPECT_EQ(asteroidList.head, nullptr);
    EXPECT_EQ(enemyCount, 0);
    SpawnAsteroid(13, 10, 0, 0, 0, 0, 0, 40, 0);
    ASSERT_NE(asteroidList.head, nullptr);
    EXPECT_EQ(asteroidList.head->pointCount, 14);
}

TEST_F(AsteroidTest, SeedingDrawsEachAsteroidInOrder)
{
    // Only the first asteroid is replayed. Its six seeding draws come before the spawner's own
    // draws for spin and outline, and changing their order changes every field that a seed
    // produces.
    uint32_t start = rngState;
    int32_t x = Random(2 * 12288) - 12288;
    int32_t y = Random(2 * 12288) - 12288;
    int32_t extra = Random(12);
    int32_t heading = Random(16384);
    uint8_t color = Random(2) == 1 ? 10 : 1;
    int32_t sc = 6 + Random(4);
    rngState = start;

    SeedAsteroidField();

    ASSERT_EQ(ListLength(asteroidList), 6);
    const Entity* first = asteroidList.tail;  // made first, pushed first
    EXPECT_EQ(first->x, x);
    EXPECT_EQ(first->y, y);
    EXPECT_EQ(first->heading, heading);
    EXPECT_EQ(first->color, color);
    EXPECT_EQ(first->pointCount, sc + 1);
    // The heading is drawn from 0 to 16383 and kept whole; only its low eight bits select the
    // direction.
    int h = heading & 255;
    int32_t speed = 2 * 12 + 14 + extra;
    EXPECT_EQ(first->vx, speed * cosTable[h] / 16384);
    EXPECT_EQ(first->vy, speed * sinTable[h] / 16384);
}

TEST_F(AsteroidTest, DefaultFirstFieldStaysInItsRanges)
{
    for (uint32_t seed = 1; seed <= 40; seed++) {
        // The reset comes before level is set, because the number seeded depends on the level.
        ResetSimulation(seed);
        level = 1;
        SeedAsteroidField();
        ASSERT_EQ(enemyCount, 6);
        for (const Entity* a = asteroidList.head; a; a = a->next) {
            // Sizes 6 to 9 plus the closing point give 7 to 10 points.
            EXPECT_GE(a->pointCount, 7);
            EXPECT_LE(a->pointCount, 10);
            EXPECT_GE(a->x, -12288);
            EXPECT_LT(a->x, 12288);
            EXPECT_GE(a->y, -12288);
            EXPECT_LT(a->y, 12288);
            EXPECT_TRUE(a->color == 10 || a->color == 1);
            // Launch speed 38..49, seen through the velocity it made.
            int64_t v2 = (int64_t)a->vx * a->vx + (int64_t)a->vy * a->vy;
            EXPECT_LE(v2, 49 * 49);
            // The lower bound is 36, not 38, because each velocity component is truncated toward
            // zero and may lose almost 1. The length can then shrink by up to about 1.41, from 38
            // to roughly 36.6.
            EXPECT_GE(v2, 36 * 36);
        }
    }
}

// The cases fit 5 + level + (field / 1024 - 12) / 3. For field 20480 at level 1 that is 5 + 1 + 8
// / 3 = 8.
struct FieldCountCase {
    int32_t field, level, count;
};

class SeedCount : public ::testing::TestWithParam<FieldCountCase> {
protected:
    // Resets the simulation itself, as this class does not derive from the fixture above.
    void SetUp() override { ResetSimulation(); }
};

TEST_P(SeedCount, CountFollowsLevelAndFieldSize)
{
    const FieldCountCase& k = GetParam();
    fieldSize = k.field;
    level = k.level;
    SeedAsteroidField();
    EXPECT_EQ(enemyCount, k.count);
    EXPECT_EQ(ListLength(asteroidList), k.count);
    if (k.field == 4096) {
        for (const Entity* a = asteroidList.head; a; a = a->next) {
            EXPECT_EQ(a->pointCount, 7);  // sizeClass 6 only
        }
    }
}

// Field 4096 gives -8 / 3 = -2 and so 4 asteroids. Rounding down in place of truncating would give
// 3 there, and 5 for field 11264.
INSTANTIATE_TEST_SUITE_P(Cases, SeedCount, ::testing::Values(
    FieldCountCase{12288, 1, 6},
    FieldCountCase{12288, 2, 7},
    FieldCountCase{4096, 1, 4},
    FieldCountCase{20480, 1, 8},
    FieldCountCase{11264, 1, 6},    // -1 / 3 truncates to 0
    FieldCountCase{9216, 1, 5},     // -3 / 3
    FieldCountCase{15360, 3, 9}));  // 3 / 3

// --- The split rule ---

struct SplitCase {
    int32_t sizeClass;
    // Smallest and largest number of fragments, both inclusive; 0 means the asteroid leaves only
    // debris.
    int32_t minB, maxB;
};

class SplitRule : public ::testing::TestWithParam<SplitCase> {
protected:
    void SetUp() override { ResetSimulation(); }
};

// Works out the fragment count b from the first draw after the spawn, then checks count, size,
// colour and score. For sizeClass 9, pc is 10, so b is Random(4) + 2, from 2 to 5.
TEST_P(SplitRule, FragmentsFollowTheFirstDraw)
{
    const SplitCase& k = GetParam();
    int32_t pc = k.sizeClass + 1;
    bool seen[20] = {};
    for (uint32_t n = 1; n <= 100; n++) {
        // Seeds spread over the range: neighbouring seeds draw alike.
        ResetSimulation(n * 2654435761u);
        level = 2;
        SpawnAsteroid(k.sizeClass, 10, 0, 0, 0, 0, 0, 0, 0);
        Entity* a = asteroidList.head;
        // Saved after the spawn, which has used draws of its own; the break starts from this
        // state.
        uint32_t start = rngState;
        int32_t b = 0;
        // Below five points there is no draw for the count and b stays 0.
        if (pc >= 5)
            b = Random((pc - 1) / 2) + (pc > 5 ? pc / 4 : 0);
        rngState = start;

        BreakAsteroid(GetFieldDC(), a, nullptr);

        ASSERT_GE(b, k.minB);
        ASSERT_LE(b, k.maxB);
        seen[b] = true;
        EXPECT_EQ(ListLength(asteroidList), b);
        EXPECT_EQ(enemyCount, b);
        // A single fragment is one size smaller than the parent, while several shrink with their
        // number. From sizeClass 6 (pc 7), b of 1, 2 or 3 gives size 5, 4 or 3.
        int32_t want = b == 1 ? pc - 2 : pc - b - 1;
        for (const Entity* f = asteroidList.head; f; f = f->next) {
            EXPECT_EQ(f->pointCount, want + 1);
            EXPECT_GE(want, 3);  // never smaller than sizeClass 3
            EXPECT_EQ(f->color, 10);  // the parent's colour before its break
        }
        EXPECT_EQ(score, k.sizeClass * 100);
    }
    // Every count in the range has to turn up within the 100 seeds, so a range given too wide
    // fails as well as one too narrow.
    for (int32_t b = k.minB; b <= k.maxB; b++)
        EXPECT_TRUE(seen[b]) << "b = " << b;
}

INSTANTIATE_TEST_SUITE_P(Sizes, SplitRule, ::testing::Values(
    SplitCase{3, 0, 0},     // always debris
    SplitCase{4, 0, 1},     // debris or one of size 3
    SplitCase{5, 1, 2},
    SplitCase{6, 1, 3},     // one of 5, two of 4 or three of 3
    SplitCase{9, 2, 5},
    SplitCase{13, 3, 8}));  // three of 10 to eight of 5

TEST_F(AsteroidTest, SmallAsteroidHitByAShotScoresAndExplodes)
{
    Entity* a = Rock(3, 0, 0);
    Entity* s = Shot(50, -50);
    // With a second enemy on the count, this break cannot end the level, which transitionPending
    // confirms below.
    enemyCount = 2;
    uint8_t color = a->color;
    // Drops whatever set-up drew, so the log holds the break's own drawing and nothing else.
    ClearRecordLog();

    BreakAsteroid(GetFieldDC(), a, s);

    EXPECT_EQ(score, 300);
    EXPECT_EQ(s->counter, 1);
    EXPECT_TRUE(OnList(shotList, s));  // the shot stays until the next shots update
    EXPECT_EQ(enemyCount, 1);
    EXPECT_EQ(asteroidList.head, nullptr);
    EXPECT_EQ(transitionPending, 0);
    // Shards in the brighter shade, plus six sparks.
    int shards = 0, sparks = 0;
    // Debris is told apart by its points: a shard is a line of two, and the rest are counted as
    // sparks.
    for (const Entity* d = debrisList.head; d; d = d->next) {
        if (d->pointCount == 2) {
            EXPECT_EQ(d->color, color + 1);
            shards++;
        } else {
            sparks++;
        }
    }
    EXPECT_EQ(sparks, 6);
    EXPECT_LE(shards, 4);
    // Erased once, never drawn.
    ASSERT_GE(recordLogCount, 2);
    EXPECT_EQ(recordLog[0].kind, RECORD_PEN);
    EXPECT_EQ(recordLog[0].index, 0);
    EXPECT_EQ(recordLogCount, 2);
}

TEST_F(AsteroidTest, OneFragmentInheritsVelocityAndSpin)
{
    // sizeClass 4 breaks into one fragment on an odd first draw.
    for (uint32_t seed = 1; seed < 200; seed++) {
        ResetSimulation(seed);
        level = 1;
        SpawnAsteroid(4, 1, 1000, 2000, 30, -20, 64, 0, 4);
        Entity* a = asteroidList.head;
        // Overwrites the jittered spin, so that the fragment's spin can be predicted from exactly
        // 4.
        a->spin = 4;
        uint32_t start = rngState;
        if (Random(2) != 1)
            continue;
        // A lone fragment draws only its offset, -150 to 150 on each axis, before the spawner's
        // jitter. It has no draws for speed or heading, since it keeps the parent's heading.
        int32_t x = 1000 - 150 + Random(301);
        int32_t y = 2000 - 150 + Random(301);
        int32_t jitter = Random(11) - 5;
        rngState = start;
        BreakAsteroid(GetFieldDC(), a, nullptr);
        const Entity* f = asteroidList.head;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->pointCount, 4);
        EXPECT_EQ(f->x, x);
        EXPECT_EQ(f->y, y);
        // The fragment keeps the parent's velocity plus a push of 8 along heading 64. That is a
        // quarter turn, so the push goes almost wholly into vy.
        EXPECT_EQ(f->vx, 30 + 8 * cosTable[64] / 16384);
        EXPECT_EQ(f->vy, -20 + 8 * sinTable[64] / 16384);
        EXPECT_EQ(f->heading, 64);
        EXPECT_EQ(f->spin, 4 + jitter);
        // Made a fragment: sparks only, no shards.
        for (const Entity* d = debrisList.head; d; d = d->next)
            EXPECT_EQ(d->pointCount, 1);
        EXPECT_EQ(ListLength(debrisList), 6);
        return;
    }
    FAIL() << "no seed gave one fragment";
}

TEST_F(AsteroidTest, SeveralFragmentsFanOutWithTheSpinHalved)
{
    for (uint32_t seed = 1; seed < 200; seed++) {
        ResetSimulation(seed);
        level = 3;
        SpawnAsteroid(8, 10, -400, 300, 5, 6, 200, 0, 0);
        Entity* a = asteroidList.head;
        // An odd negative spin shows how halving rounds: truncation gives -2, a shift would give
        // -3.
        a->spin = -5;
        uint32_t start = rngState;
        int32_t b = Random(4) + 2;
        if (b < 3)
            continue;
        struct F { int32_t x, y, speed, heading, jitter; };
        std::vector<F> want;
        for (int32_t i = 0; i < b; i++) {
            F f;
            f.x = -400 - 300 + Random(601);
            f.y = 300 - 300 + Random(601);
            // More fragments fly apart faster: three get 91 to 102, five get 141 to 152.
            f.speed = 25 * b + 16 + Random(12);
            // Directions are spread evenly over the turn with up to 31 of jitter. Four fragments
            // start from 200, 264, 328 and 392, and values above 255 are stored without wrapping.
            f.heading = 200 + i * 256 / b + Random(32);
            f.jitter = Random(11) - 5;
            // Skips two draws per corner of the fragment just made, 10 when b is 3 and the size is
            // 5. This relies on Random moving its state the same way whatever its bound.
            for (int k = 0; k < 2 * (9 - b - 1); k++)
                Random(1);  // the fragment's outline draws
            want.push_back(f);
        }
        rngState = start;

        BreakAsteroid(GetFieldDC(), a, nullptr);

        ASSERT_EQ(ListLength(asteroidList), b);
        const Entity* f = asteroidList.tail;  // the first made
        for (int32_t i = 0; i < b; i++, f = f->prev) {
            SCOPED_TRACE(i);
            EXPECT_EQ(f->pointCount, 9 - b);
            EXPECT_EQ(f->x, want[i].x);
            EXPECT_EQ(f->y, want[i].y);
            EXPECT_EQ(f->heading, want[i].heading);
            int h = want[i].heading & 255;
            EXPECT_EQ(f->vx, 5 + want[i].speed * cosTable[h] / 16384);
            EXPECT_EQ(f->vy, 6 + want[i].speed * sinTable[h] / 16384);
            EXPECT_EQ(f->spin, -2 + want[i].jitter);  // -5 / 2 truncates to -2
        }
        EXPECT_EQ(enemyCount, b);
        return;
    }
    FAIL() << "no seed gave three or more fragments";
}

// A break takes the parent off enemyCount and adds the fragments. Size 3 leaves none, so the count
// reaches 0 and the transition starts; size 6 leaves at least one, so it must not.
TEST_F(AsteroidTest, LastAsteroidEndsTheLevelOnlyWithoutFragments)
{
    Entity* a = Rock(3, 0, 0);
    EXPECT_EQ(enemyCount, 1);
    BreakAsteroid(GetFieldDC(), a, nullptr);
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(transitionPending, 1);

    ResetSimulation();
    level = 1;
    SpawnAsteroid(6, 10, 0, 0, 0, 0, 0, 0, 0);  // always one fragment or more
    BreakAsteroid(GetFieldDC(), asteroidList.head, nullptr);
    EXPECT_GT(enemyCount, 0);
    EXPECT_EQ(transitionPending, 0);
}

// --- The frame's update ---

TEST_F(AsteroidTest, OneShotBreaksTwoAsteroidsInTheSameFrame)
{
    Entity* a = Rock(3, 0, 0);
    Entity* b = Rock(3, 100, 100);
    // Keeps enemies on the count after both breaks, so no level end mixes into the result.
    enemyCount = 5;
    Entity* s = Shot(50, 50);  // inside both squares
    UpdateAsteroids(GetFieldDC());
    EXPECT_FALSE(OnList(asteroidList, a));
    EXPECT_FALSE(OnList(asteroidList, b));
    EXPECT_EQ(score, 600);
    EXPECT_EQ(s->counter, 1);  // marked, but still tested by later targets
}

TEST_F(AsteroidTest, OnlyTheFirstShotInsideIsCharged)
{
    Rock(3, 0, 0);
    enemyCount = 3;
    Entity* older = Shot(10, 10);
    Entity* newer = Shot(-10, -10);
    // Widened by hand to cover both shots, since the second Shot call left only its own point in
    // the box.
    shotBox = ShotBox{-10, -10, 10, 10};
    UpdateAsteroids(GetFieldDC());
    EXPECT_EQ(newer->counter, 1);  // the head of shotList is found first
    EXPECT_EQ(older->counter, 12);
    EXPECT_EQ(score, 300);
}

TEST_F(AsteroidTest, SquareIsHalfOpenAroundTheMovedPosition)
{
    Entity* a = Rock(3, 0, 0);
    a->vx = 10;  // the square is taken after the move, around x 10
    enemyCount = 2;
    Entity* outside = Shot(310, 0);  // x + r is outside
    UpdateAsteroids(GetFieldDC());
    EXPECT_TRUE(OnList(asteroidList, a));
    EXPECT_EQ(outside->counter, 12);
    // The rock now stands at 10 and will move to 20, so its left edge will be -280, exactly where
    // this shot lies.
    Entity* edge = Shot(a->x + 10 - 300, a->y);  // next move: x - r is inside
    UpdateAsteroids(GetFieldDC());
    EXPECT_FALSE(OnList(asteroidList, a));
    EXPECT_EQ(edge->counter, 1);
}

TEST_F(AsteroidTest, ShotBoxFarAwaySkipsTheWalk)
{
    Rock(3, 0, 0);
    enemyCount = 2;
    Entity* s = MakeEntity(&shotList, 50, 50);
    s->counter = 12;
    // The shot lies inside the rock's square, yet the box hides it. UpdateAsteroids goes by
    // shotBox before walking shotList, so code that adds or moves shots must keep the box covering
    // them.
    shotBox = ShotBox{32767, 32767, 32767, 32767};  // stale: says no shots
    UpdateAsteroids(GetFieldDC());
    EXPECT_EQ(s->counter, 12);
    EXPECT_EQ(ListLength(asteroidList), 1);
}

TEST_F(AsteroidTest, FragmentsWaitForTheNextFrame)
{
    Entity* a = Rock(9, 0, 0);
    a->vx = 4;
    enemyCount = 1;
    Shot(0, 0);
    ClearRecordLog();
    UpdateAsteroids(GetFieldDC());
    ASSERT_GE(ListLength(asteroidList), 2);
    // Only the parent's outlines were drawn: its move (erase and draw) and
    // its last erase; no fragment was moved or drawn yet.
    int polylines = 0;
    for (int i = 0; i < recordLogCount; i++)
        if (recordLog[i].kind == RECORD_POLYLINE) {
            // Ten points identify the parent; its fragments would have 5 to 8.
            EXPECT_EQ(recordLog[i].count, 10);
            polylines++;
        }
    EXPECT_EQ(polylines, 3);
}

TEST_F(AsteroidTest, CrashWithLivesLeftDestroysShipAndAsteroid)
{
    Rock(6, 0, 0);
    Entity* a = Rock(3, 5000, 5000);
    enemyCount = 2;
    // The ship sits in a corner of the square: 5299 is the last x inside and 4700 the first y
    // inside.
    ship->x = 5000 + 299;
    ship->y = 5000 - 300;
    ship->vx = 20;
    UpdateAsteroids(GetFieldDC());
    EXPECT_EQ(ship->counter, -2);  // one life lost, the other two wait
    EXPECT_EQ(ship->color, 3);
    EXPECT_FALSE(OnList(asteroidList, a));
    EXPECT_EQ(score, 300);
    EXPECT_EQ(enemyCount, 1);
    EXPECT_EQ(transitionPending, 1);
    EXPECT_EQ(recordTimers[TIMER_LONG_MESSAGE].starts, 1u);
    // GET READY: eight glyphs.
    EXPECT_EQ(ListLength(glyphList), 8);
}

// Both the lost ship and the emptied field call for a message, but just one may start. Six glyphs
// and a single timer start show that the level announcement is the one shown.
TEST_F(AsteroidTest, CrashIntoTheLastAsteroidAnnouncesTheLevel)
{
    Rock(3, 0, 0);
    enemyCount = 1;
    level = 2;
    ship->x = 0;
    ship->y = 0;
    UpdateAsteroids(GetFieldDC());
    EXPECT_EQ(ship->counter, -2);
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(ListLength(glyphList), 6);  // LEVEL 3, once
    EXPECT_EQ(recordTimers[TIMER_LONG_MESSAGE].starts, 1u);
}

TEST_F(AsteroidTest, CrashOnTheLastLifeLeavesTheAsteroidsAlone)
{
    Entity* a = Rock(5, 0, 0);
    Entity* b = Rock(5, 100, 0);  // the ship is in both squares
    enemyCount = 2;
    ship->counter = 1;
    ship->x = 50;
    ship->y = 0;
    UpdateAsteroids(GetFieldDC());
    // The life count tells this end from a crash with lives left, since GET READY has eight glyphs
    // too.
    EXPECT_EQ(ship->counter, 0);
    EXPECT_TRUE(OnList(asteroidList, a));
    EXPECT_TRUE(OnList(asteroidList, b));
    EXPECT_EQ(score, 0);
    EXPECT_EQ(ListLength(glyphList), 8);  // GAME OVER
}

TEST_F(AsteroidTest, ShieldedShipPassesThroughAndShotsStillCount)
{
    Entity* a = Rock(4, 0, 0);
    a->vx = 3;
    a->spin = 1;
    enemyCount = 2;
    shieldFrames = 5;
    ship->x = 0;
    ship->y = 0;
    // A moving ship would show a push in either direction; both velocities must come through the
    // overlap unchanged.
    ship->vx = 50;
    UpdateAsteroids(GetFieldDC());
    EXPECT_TRUE(OnList(asteroidList, a));
    EXPECT_EQ(a->vx, 3);
    EXPECT_EQ(a->spin, 1);
    EXPECT_EQ(ship->vx, 50);
    EXPECT_EQ(ship->counter, 3);

    // The rock moved to x 3 and will be at 6 when tested, so this shot is at its centre. The
    // shield stops only the ship's collision, not the shot's.
    Entity* s = Shot(a->x + 3, a->y);
    UpdateAsteroids(GetFieldDC());
    EXPECT_FALSE(OnList(asteroidList, a));
    EXPECT_EQ(s->counter, 1);
}
