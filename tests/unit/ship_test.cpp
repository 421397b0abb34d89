// The ship: controls, shield, thrust and the collision response.
#include <gtest/gtest.h>

#include <vector>

#include "core/motion.h"
#include "core/random.h"
#include "core/sys.h"
#include "core/sys_record.h"
#include "core/trig.h"
#include "game/ship.h"
#include "game/state.h"
#include "game/transition.h"
#include "tests/unit/sim_fixture.h"

// A ship in play at the centre, facing up, no shield.
static void PlaceShip(int32_t lives)
{
    ship->x = ship->y = 0;
    ship->vx = ship->vy = 0;
    // A full turn is 256 steps, so 64 is a quarter, where the sine is at its largest and thrust
    // goes wholly into vy.
    ship->heading = 64;
    ship->spin = 0;
    ship->counter = lives;
    // Below 3 the colour is the number of lives, as HitShip leaves it after a hit.
    ship->color = (uint8_t)(lives < 3 ? lives : 3);
    // A raised shield would make HitShip return without touching either body.
    shieldFrames = 0;
}

class ShipTest : public SimTest {
protected:
    void SetUp() override
    {
        // The base goes first, so that nothing it sets can overwrite the ship placed here.
        SimTest::SetUp();
        PlaceShip(3);
    }
};

// The state before one hit and the state HitShip must leave. The ship's mass has no column; the
// expected numbers rest on it being 256.
struct MomentumCase {
    int32_t otherMass;
    int32_t shipVx, shipVy, otherVx, otherVy;
    int32_t shipSpin, otherSpin;
    int32_t wantShipVx, wantShipVy, wantOtherVx, wantOtherVy;
    int32_t wantShipSpin, wantOtherSpin;
};

// Value-parameterized tests need their own base class, so this repeats by hand the reset and the
// placing of the ship.
class HitShipMomentum : public ::testing::TestWithParam<MomentumCase> {
protected:
    void SetUp() override
    {
        ResetSimulation();
        PlaceShip(3);
    }
};

// Each body gets its own rounded change of speed, so the two results can differ by one. With equal
// masses and the other body at 3, both changes are 1.5, rounded to 2: the ship ends at 2 and the
// other at 3 - 2 = 1.
TEST_P(HitShipMomentum, BringsBothBodiesToTheirCommonVelocity)
{
    const MomentumCase& k = GetParam();
    Entity* other = MakeEntity(&chaserList, 0, 0, 3);
    other->mass = k.otherMass;
    ship->vx = k.shipVx;
    ship->vy = k.shipVy;
    ship->spin = k.shipSpin;
    other->vx = k.otherVx;
    other->vy = k.otherVy;
    other->spin = k.otherSpin;

    // The result is 1 when the ship was hit and lives on; a fatal hit, a shield or no live ship
    // all give 0.
    EXPECT_EQ(HitShip(GetFieldDC(), other), 1);

    EXPECT_EQ(ship->vx, k.wantShipVx);
    EXPECT_EQ(ship->vy, k.wantShipVy);
    EXPECT_EQ(other->vx, k.wantOtherVx);
    EXPECT_EQ(other->vy, k.wantOtherVy);
    EXPECT_EQ(ship->spin, k.wantShipSpin);
    EXPECT_EQ(other->spin, k.wantOtherSpin);
}

INSTANTIATE_TEST_SUITE_P(Cases, HitShipMomentum, ::testing::Values(
    // Equal masses, the other at rest: both end at half the speed.
    MomentumCase{256, 100, 0, 0, 0, 0, 0, 50, 0, 50, 0, 0, 0},
    // Rounded to nearest, not truncated: 100 x 256 / 384 = 66.7 -> 67,
    // 100 x 128 / 384 = 33.3 -> 33.
    MomentumCase{128, 100, -100, 0, 0, 0, 0, 67, -67, 67, -67, 0, 0},
    // Halves round away from zero: -3 x 256 / 512 = -1.5 -> -2.
    MomentumCase{256, 0, 0, 3, -3, 0, 0, 2, -2, 1, -1, 0, 0},
    // Spins: the sum, weighted by the other body's share, off each:
    // s = 12 - 5 = 7; other -= 7 x 256 / 288 = 6.2 -> 6; ship -= 7 x 32 / 288 = 0.8 -> 1.
    MomentumCase{32, 0, 0, 0, 0, 12, -5, 0, 0, 0, 0, 11, -11}));

TEST_F(ShipTest, HitWithLivesLeftCostsOneAndSparks)
{
    Entity* other = MakeEntity(&chaserList, 0, 0, 3);
    other->mass = 64;
    EXPECT_EQ(HitShip(GetFieldDC(), other), 1);
    EXPECT_EQ(ship->counter, 2);
    EXPECT_EQ(ship->color, 2);
    EXPECT_EQ(ListLength(debrisList), 6);
    EXPECT_EQ(transitionPending, 0);

    EXPECT_EQ(HitShip(GetFieldDC(), other), 1);  // no grace period
    EXPECT_EQ(ship->counter, 1);
    EXPECT_EQ(ship->color, 1);
}

TEST_F(ShipTest, LastLifeExplodesTheShipAndShowsGameOverOnce)
{
    PlaceShip(1);
    // Stands for an outline already on the field, which the hit then has to erase.
    ship->drawn[0] = FieldPoint{0, 0};
    Entity* other = MakeEntity(&gunshipList, 0, 0, 3);
    other->mass = 256;
    // Emptied here so that entry 0 is the first thing HitShip itself draws.
    ClearRecordLog();

    EXPECT_EQ(HitShip(GetFieldDC(), other), 0);
    EXPECT_EQ(ship->counter, 0);
    EXPECT_EQ(ship->color, 3);
    EXPECT_EQ(transitionPending, 1);
    EXPECT_EQ(recordTimers[TIMER_LONG_MESSAGE].starts, 1u);
    EXPECT_EQ(recordTimers[TIMER_LONG_MESSAGE].milliseconds, 4000);
    // The ship's outline was erased, never redrawn.
    ASSERT_GE(recordLogCount, 2);
    // Pen 0 followed by a line of 5 points is the erasing of the ship's outline. The loop starts
    // after that pair, so another line of 5 points would be a redraw.
    EXPECT_EQ(recordLog[0].kind, RECORD_PEN);
    EXPECT_EQ(recordLog[0].index, 0);
    EXPECT_EQ(recordLog[1].count, 5);
    for (int i = 2; i < recordLogCount; i++)
        EXPECT_FALSE(recordLog[i].kind == RECORD_POLYLINE && recordLog[i].count == 5);

    // A further hit in the same frame finds no live ship.
    int32_t vx = other->vx;
    int debris = ListLength(debrisList);
    // The counter is already 0, so HitShip stops before the momentum, the debris and the message;
    // the values saved above must come out the same.
    EXPECT_EQ(HitShip(GetFieldDC(), other), 0);
    EXPECT_EQ(ship->counter, 0);
    EXPECT_EQ(other->vx, vx);
    EXPECT_EQ(ListLength(debrisList), debris);
    EXPECT_EQ(recordTimers[TIMER_LONG_MESSAGE].starts, 1u);
}

TEST_F(ShipTest, ShieldLeavesBothBodiesUntouched)
{
    shieldFrames = 4;
    ship->vx = 100;
    ship->spin = 8;
    Entity* other = MakeEntity(&chaserList, 0, 0, 3);
    other->mass = 256;
    other->vx = -20;
    other->spin = 3;
    // The return value alone does not tell a shield from a dead ship, hence the checks that
    // neither speed, spin nor lives changed.
    EXPECT_EQ(HitShip(GetFieldDC(), other), 0);
    EXPECT_EQ(ship->vx, 100);
    EXPECT_EQ(ship->spin, 8);
    EXPECT_EQ(other->vx, -20);
    EXPECT_EQ(other->spin, 3);
    EXPECT_EQ(ship->counter, 3);
    EXPECT_EQ(ListLength(debrisList), 0);
}

TEST_F(ShipTest, NoLiveShipMeansNoHit)
{
    // 0 is what a fatal hit leaves; a negative counter has to count as no live ship as well.
    for (int32_t c : {0, -2}) {
        ship->counter = c;
        ship->vx = 40;
        Entity* other = MakeEntity(&chaserList, 0, 0, 3);
        other->mass = 256;
        other->vx = 0;
        EXPECT_EQ(HitShip(GetFieldDC(), other), 0);
        EXPECT_EQ(ship->counter, c);
        EXPECT_EQ(ship->vx, 40);
        EXPECT_EQ(other->vx, 0);
    }
    EXPECT_EQ(transitionPending, 0);
}

TEST_F(ShipTest, LastLifeWhileAMessageIsPendingStartsNoOtherMessage)
{
    // The level message starts the long timer once and puts its glyphs on the list. The fatal hit
    // below still takes the life but must leave both as they are.
    StartTransition(TRANSITION_LEVEL);
    int glyphs = ListLength(glyphList);
    PlaceShip(1);
    Entity* other = MakeEntity(&chaserList, 0, 0, 3);
    other->mass = 32;
    EXPECT_EQ(HitShip(GetFieldDC(), other), 0);
    EXPECT_EQ(ship->counter, 0);
    EXPECT_EQ(recordTimers[TIMER_LONG_MESSAGE].starts, 1u);
    int gameOverGlyphs = 0;
    // Game over glyphs are told by their spin; those of the level message have none.
    for (Entity* g = glyphList.head; g; g = g->next)
        gameOverGlyphs += g->spin != 0;
    EXPECT_EQ(gameOverGlyphs, 0);
    EXPECT_EQ(ListLength(glyphList), glyphs);
}

// --- The frame's update ---

TEST_F(ShipTest, NothingRunsWithoutALiveShip)
{
    ship->counter = -2;
    // The counters and the spin start away from zero and two keys are held, so a part of
    // UpdateShip that ran anyway would change something checked below.
    shieldFrames = 5;
    fireCooldown = 2;
    bombFrames = 3;
    ship->spin = 8;
    SetKeyHeld(keyBindings.fire, true);
    SetKeyHeld(keyBindings.thrust, true);
    UpdateShip(GetFieldDC());
    EXPECT_EQ(shieldFrames, 5);
    EXPECT_EQ(fireCooldown, 2);
    EXPECT_EQ(bombFrames, 3);
    EXPECT_EQ(ship->spin, 8);
    EXPECT_EQ(ship->vy, 0);
    EXPECT_EQ(recordLogCount, 0);
    EXPECT_EQ(shotList.head, nullptr);
}

TEST_F(ShipTest, HeldShieldRaisesShieldsBackToBackWithOneGap)
{
    shieldsLeft = 3;
    SetKeyHeld(keyBindings.shield, true);
    std::vector<int> unshielded;
    for (int frame = 1; frame <= 48; frame++) {
        // The count is read after the update: 15 in frame 1, 1 in frame 15 and 0 in frame 16. A
        // new shield goes up in an update that begins at 0, so frame 17 is the next, and 48 frames
        // use up exactly the three in stock.
        UpdateShip(GetFieldDC());
        if (shieldFrames == 0)
            unshielded.push_back(frame);
    }
    // Raised in 1, 17 and 33; each lasts its frame and 14 more.
    EXPECT_EQ(unshielded, (std::vector<int>{16, 32, 48}));
    EXPECT_EQ(shieldsLeft, 0);
    EXPECT_EQ(ship->color, 3);
}

TEST_F(ShipTest, ShieldColoursAndTheLastShield)
{
    // Two in stock, so the first shield is not the last one and shows colour 7 and not 6.
    shieldsLeft = 2;
    SetKeyHeld(keyBindings.shield, true);
    UpdateShip(GetFieldDC());
    EXPECT_EQ(ship->color, 7);
    EXPECT_EQ(shieldFrames, 15);
    SetKeyHeld(keyBindings.shield, false);
    // Fifteen updates with the key released bring the count from 15 down to 0, after which the
    // colour is that of the lives again.
    for (int i = 0; i < 15; i++)
        UpdateShip(GetFieldDC());
    EXPECT_EQ(shieldFrames, 0);
    EXPECT_EQ(ship->color, 3);
    SetKeyHeld(keyBindings.shield, true);
    UpdateShip(GetFieldDC());
    EXPECT_EQ(ship->color, 6);  // raised with the last of the stock
    EXPECT_EQ(shieldsLeft, 0);
}

TEST_F(ShipTest, TurningBuildsUpAndDiesAway)
{
    SetKeyHeld(keyBindings.clockwise, true);
    std::vector<int32_t> turns;
    for (int i = 0; i < 5; i++) {
        int32_t before = ship->heading;
        // A held key adds 8 to the spin, the heading turns by the sum, and the spin is then halved
        // toward zero: 8 leaves 4, 4 + 8 = 12 leaves 6, 14 leaves 7, and 15 leaves 7 again, so the
        // turn settles at 15.
        UpdateShip(GetFieldDC());
        turns.push_back(ship->heading - before);
    }
    EXPECT_EQ(turns, (std::vector<int32_t>{8, 12, 14, 15, 15}));
    // With nothing added the remaining 7 is turned and halved each frame: 7, 3, 1, 0.
    SetKeyHeld(keyBindings.clockwise, false);
    turns.clear();
    for (int i = 0; i < 4; i++) {
        int32_t before = ship->heading;
        UpdateShip(GetFieldDC());
        turns.push_back(ship->heading - before);
    }
    EXPECT_EQ(turns, (std::vector<int32_t>{7, 3, 1, 0}));

    PlaceShip(3);
    SetKeyHeld(keyBindings.ctrClockwise, true);
    UpdateShip(GetFieldDC());
    EXPECT_EQ(ship->heading, 64 - 8);
    EXPECT_EQ(ship->spin, -4);
    SetKeyHeld(keyBindings.clockwise, true);  // both held cancel
    UpdateShip(GetFieldDC());
    EXPECT_EQ(ship->heading, 64 - 8 - 4);
    EXPECT_EQ(ship->spin, -2);
}

TEST_F(ShipTest, HeldFireShootsEveryThirdFrame)
{
    SetKeyHeld(keyBindings.fire, true);
    std::vector<int> fired;
    for (int frame = 1; frame <= 10; frame++) {
        int before = ListLength(shotList);
        UpdateShip(GetFieldDC());
        // Nothing but UpdateShip runs here, so a longer list means a shot in this frame. The
        // cooldown stands at 2, 1 and 0 after the first three frames, and the fourth fires again.
        if (ListLength(shotList) > before)
            fired.push_back(frame);
    }
    EXPECT_EQ(fired, (std::vector<int>{1, 4, 7, 10}));
}

TEST_F(ShipTest, FireCooldownRunsEvenWhenThePoolIsDry)
{
    // Takes every free record and parks it on a list of its own, so the shot finds none to use.
    EntityList hold = {nullptr, nullptr};
    while (freeList.head)
        PushEntity(&hold, AllocEntity());
    SetKeyHeld(keyBindings.fire, true);
    UpdateShip(GetFieldDC());
    EXPECT_EQ(shotList.head, nullptr);
    EXPECT_EQ(fireCooldown, 2);
}

TEST_F(ShipTest, ThrustAcceleratesAndEmitsExhaustInTheDrawOrder)
{
    ship->heading = 64 + 256;  // any heading counts by its low 8 bits
    ship->vx = 5;
    uint32_t start = rngState;
    // Draws the numbers ahead of the call and then rewinds the generator, so ApplyThrust meets the
    // same ones. The order matters: direction, life, then the x and y speeds. Declarators are
    // evaluated from left to right, which keeps it fixed.
    int32_t off = Random(57), life = 12 + Random(7), sx = 50 + Random(10), sy = 50 + Random(10);
    rngState = start;

    ApplyThrust(0);

    EXPECT_EQ(ship->vx, 5 + 12 * cosTable[64] / 16384);
    EXPECT_EQ(ship->vy, 12 * sinTable[64] / 16384);  // 11: 12 x 16383 / 16384
    Entity* s = debrisList.head;
    ASSERT_NE(s, nullptr);
    // The spark's heading is kept whole and cut to 8 bits just for the table lookup. A drawn
    // offset of 28 makes 100 + 28 = 128, half a turn, straight behind the ship.
    EXPECT_EQ(s->heading, 64 + 256 + 100 + off);
    EXPECT_EQ(s->counter, life);
    int j = (64 + 100 + off) & 255;
    // The exhaust starts from the ship's velocity after the push, not before it.
    EXPECT_EQ(s->vx, ship->vx + sx * cosTable[j] / 16384);
    EXPECT_EQ(s->vy, ship->vy + sy * sinTable[j] / 16384);
    EXPECT_EQ(s->color, 11);
    EXPECT_EQ(s->pointCount, 1);
    EXPECT_EQ(s->spin, 0);
}

TEST_F(ShipTest, ReverseThrustPushesAgainstTheHeading)
{
    ship->heading = 0;
    // The argument is an angle added to the heading, so 128 pushes a ship facing 0 the opposite
    // way.
    ApplyThrust(128);
    EXPECT_EQ(ship->vx, 12 * cosTable[128] / 16384);  // -11, truncated toward zero
    // The division has to truncate: -11.99 gives -11, where a right shift would give -12.
    EXPECT_EQ(ship->vx, -11);
}

TEST_F(ShipTest, BothThrustKeysApplyBothAndEmitTwoSparks)
{
    SetKeyHeld(keyBindings.thrust, true);
    SetKeyHeld(keyBindings.revThrust, true);
    UpdateShip(GetFieldDC());
    // Each of the two pushes emits a spark of its own, although their speeds cancel.
    EXPECT_EQ(ListLength(debrisList), 2);
    EXPECT_EQ(ship->vy, 11 + 12 * sinTable[192] / 16384);  // 11 - 11
}

TEST_F(ShipTest, ThrustWithoutARecordStillAccelerates)
{
    EntityList hold = {nullptr, nullptr};
    while (freeList.head)
        PushEntity(&hold, AllocEntity());
    uint32_t start = rngState;
    ApplyThrust(0);
    // The push does not depend on getting a record for the spark: 12 x 16383 / 16384 is still 11.
    EXPECT_EQ(ship->vy, 11);
    EXPECT_EQ(rngState, start);  // no spark, no draws
}

TEST_F(ShipTest, ShipIsMovedAndDrawnInItsColour)
{
    ship->vx = 30;
    ship->color = 3;
    UpdateShip(GetFieldDC());
    EXPECT_EQ(ship->x, 30);
    bool drawn = false;
    // Looks for the ship's pen directly followed by its outline of 5 points. Facing up, the first
    // point lies at the ship's own x, so 30 there shows that it was drawn after the move.
    for (int i = 0; i + 1 < recordLogCount; i++)
        if (recordLog[i].kind == RECORD_PEN && recordLog[i].index == 3 &&
            recordLog[i + 1].kind == RECORD_POLYLINE && recordLog[i + 1].count == 5)
            drawn = recordLog[i + 1].points[0].x == 30;
    EXPECT_TRUE(drawn);
}
