// The frame's fixed order of list updates, seen in the outcome: what is
// drawn after what, and which update sees which position.
#include <gtest/gtest.h>

#include <vector>

#include "core/hit_test.h"
#include "core/sys.h"
#include "game/frame.h"
#include "core/sys_record.h"
#include "game/chasers.h"
#include "game/gunships.h"
#include "game/prizes.h"
#include "game/ship.h"
#include "game/splitters.h"
#include "game/state.h"
#include "tests/unit/enemy_fixture.h"
#include "tests/unit/font_expect.h"

namespace {

class FrameOrder : public EnemyTest {
protected:
    void SetUp() override
    {
        EnemyTest::SetUp();
        // No spawn clock runs out during the test.
        chaserCountdown = gunshipCountdown = splitterCountdown = prizeCountdown = 5000;
    }

    // An entity of the given list and colour, far from everything else,
    // that lives through the frame without changing colour.
    Entity* Place(EntityList* list, int32_t x, int32_t y, uint8_t color)
    {
        Entity* e = MakeEntity(list, x, y, 2);
        e->color = color;
        e->counter = 20;
        e->timer = 100;
        return e;
    }

    // The colours the frame drew in, in order; erasing (pen 0) left out.
    static std::vector<int> PensDrawn()
    {
        std::vector<int> pens;
        for (int i = 0; i < recordLogCount; i++)
            if (recordLog[i].kind == RECORD_PEN && recordLog[i].index != 0)
                pens.push_back(recordLog[i].index);
        return pens;
    }
};

TEST_F(FrameOrder, EveryListIsDrawnInItsPlace)
{
    ShipInPlay(3);
    ship->color = 1;
    ship->x = -9000;
    ship->y = 9000;
    Place(&debrisList, -6000, 9000, 2);
    Place(&shotList, -3000, 9000, 3);
    Entity* asteroid = Place(&asteroidList, 0, 9000, 4);
    asteroid->counter = 300;
    Place(&chaserList, 3000, 9000, 5);
    Entity* splitter = Place(&splitterList, 6000, 9000, 6);
    splitter->counter = 1;  // size 1 never splits
    Place(&gunshipList, 9000, 9000, 7);
    Place(&enemyShotList, -9000, -9000, 8);
    Place(&glyphList, -3000, -9000, 9);
    Entity* prize = Place(&prizeList, 3000, -9000, 10);
    prize->counter = 4;
    prize->color = 10;
    enemyCount = 4;
    ClearRecordLog();
    const int dcsBefore = openFieldDCs;

    FrameTick();

    // ship, debris, shots, asteroids, chasers, splitters, gunships, enemy
    // shots, glyphs, prizes.
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(PensDrawn(), expected);
    EXPECT_EQ(openFieldDCs, dcsBefore) << "the frame releases its DC";
}

// The ship moves first: the chaser's ship test sees where it is now.
TEST_F(FrameOrder, TargetsTestTheShipWhereItsMoveLeftIt)
{
    ShipInPlay(3);
    ship->x = -170;
    ship->vx = 30;  // -140 after its move: inside the chaser's 150
    Entity* chaser = Place(&chaserList, 0, 0, 13);
    chaser->counter = 2;
    enemyCount = 1;
    FrameTick();
    EXPECT_EQ(ship->x, -140);
    EXPECT_EQ(chaser->counter, 1) << "the ram took one hit off the chaser";
    EXPECT_EQ(ship->counter, 2) << "and one life off the ship";
}

// The asteroids come before the chasers: a ship inside both squares
// crashes into the asteroid first, and the chaser's touch then finds no
// live ship to hurt. The other way round the touch would cost a life and
// the crash another.
TEST_F(FrameOrder, TheCrashIntoAnAsteroidComesBeforeAChasersTouch)
{
    ShipInPlay(3);
    Entity* asteroid = Place(&asteroidList, 0, 0, 1);
    asteroid->counter = 300;
    Entity* chaser = Place(&chaserList, 0, 0, 13);
    chaser->counter = 2;
    enemyCount = 2;
    FrameTick();
    EXPECT_EQ(asteroidList.head, nullptr) << "broken by the crash";
    EXPECT_EQ(ship->counter, -2) << "one life lost, two waiting for the restart";
    EXPECT_EQ(chaser->counter, 1) << "the touch still costs the chaser a hit";
    EXPECT_EQ(score, 300);
    EXPECT_EQ(transitionPending, 1);
    EXPECT_EQ(recordTimers[TIMER_LONG_MESSAGE].milliseconds, 4000);
    ASSERT_NE(glyphList.head, nullptr);
    ExpectGlyphOf(glyphList.head, 'G', 228);  // GET READY, not LEVEL
}

// The shot fired by the ship's update is moved by the shots' update and
// breaks an asteroid in the same frame.
TEST_F(FrameOrder, AShotFiredThisFrameCanHitThisFrame)
{
    ShipInPlay(3);
    ship->x = 0;
    ship->y = -5000;
    ship->heading = 0;
    shieldFrames = 0;
    SetKeyHeld(keyBindings.fire, true);
    // 216 to 223 ahead after the shot's first move; the ship stays outside.
    Entity* asteroid = Place(&asteroidList, 400, -5000, 1);
    asteroid->counter = 300;  // size class 3: breaks into debris
    asteroid->pointCount = 2;
    enemyCount = 2;           // another enemy stays: no level end
    FrameTick();
    EXPECT_EQ(asteroidList.head, nullptr);
    EXPECT_EQ(score, 300);
    ASSERT_NE(shotList.head, nullptr);
    EXPECT_EQ(shotList.head->counter, 1) << "marked by the asteroid";
}

// A prize's award text is made after the glyphs' update: it is first
// drawn in the next frame, with all its 40 frames still to come.
TEST_F(FrameOrder, AnAwardTextWaitsForTheNextFrame)
{
    ShipInPlay(3);
    level = 2;
    Entity* prize = Place(&prizeList, 0, 0, 5);
    prize->counter = 1;  // points
    enemyCount = 1;
    FrameTick();
    ASSERT_NE(glyphList.head, nullptr);
    for (const Entity* g = glyphList.head; g; g = g->next)
        EXPECT_EQ(g->counter, 40);
    EXPECT_EQ(score, 2000);
}

// The shots' update comes before every target: a shot's new position,
// not its old one, is what the asteroid sees.
TEST_F(FrameOrder, TargetsSeeTheShotsAfterTheirMove)
{
    ShipInPlay(3);
    ship->x = 9000;
    Entity* shot = Place(&shotList, -400, 0, 13);
    shot->vx = 200;  // -200 after its move, inside the asteroid's 300
    Entity* asteroid = Place(&asteroidList, 0, 0, 1);
    asteroid->counter = 300;
    asteroid->pointCount = 2;
    enemyCount = 2;
    FrameTick();
    EXPECT_EQ(shot->x, -200);
    EXPECT_EQ(asteroidList.head, nullptr);
    EXPECT_EQ(score, 300);
}

}  // namespace
