// The ship's own rules, case by case: the halving of its spin and the
// frames in which it has no life and does nothing.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "core/sys_record.h"
#include "game/ship.h"
#include "game/shots.h"
#include "game/state.h"
#include "tests/unit/sim_fixture.h"

namespace {

// Runs UpdateShip by itself, without the rest of the frame, and checks what it leaves in the ship
// and the shared game state. SpinDecay sets a spin and runs one frame; SpinDecayAfterRelease
// builds the spin up with a held key and then lets it run down; NoLiveShip expects frames without
// a live ship to change nothing. Ship, countdowns, keys and lists are globals, so each test starts
// from ResetSimulation and then sets ship->counter, above zero where the ship is to act.
struct SpinCase {
    const char* label;
    int32_t spin;      // before the frame, no turn key held
    int32_t turned;    // what the frame adds to the heading
    int32_t spinAfter; // halved toward zero
};

void PrintTo(const SpinCase& k, std::ostream* os)
{
    *os << k.label;
}

class SpinDecay : public ::testing::TestWithParam<SpinCase> {
protected:
    // The counter must be above zero here: with no life left UpdateShip would skip the turn and
    // leave the spin as it was.
    void SetUp() override
    {
        ResetSimulation();
        ship->counter = 3;
        ship->color = 3;
        ship->heading = 64;
    }
};

TEST_P(SpinDecay, TurnsByTheSpinThenHalvesItTowardZero)
{
    const SpinCase& k = GetParam();
    ship->spin = k.spin;
    UpdateShip(GetFieldDC());
    // The heading takes the whole old spin, before the halving, and is not wrapped: a spin of -101
    // leaves 64 - 101 = -37.
    EXPECT_EQ(ship->heading, 64 + k.turned);
    // Division drops the fraction toward zero, so -7 gives -3; an arithmetic right shift would
    // give -4 and would hold a spin of -1 at -1 for ever.
    EXPECT_EQ(ship->spin, k.spinAfter);
}

INSTANTIATE_TEST_SUITE_P(Spins, SpinDecay, ::testing::Values(
    SpinCase{"zero", 0, 0, 0},
    SpinCase{"one", 1, 1, 0},
    SpinCase{"minus_one", -1, -1, 0},
    SpinCase{"three", 3, 3, 1},
    SpinCase{"minus_three", -3, -3, -1},
    SpinCase{"seven", 7, 7, 3},
    SpinCase{"minus_seven", -7, -7, -3},
    SpinCase{"minus_eight", -8, -8, -4},
    SpinCase{"minus_fifteen", -15, -15, -7},
    SpinCase{"minus_hundred_one", -101, -101, -50}),
    [](const ::testing::TestParamInfo<SpinCase>& info) { return std::string(info.param.label); });

TEST(SpinDecayAfterRelease, ACounterClockwiseTurnDiesAwayAsSevenThreeOneZero)
{
    ResetSimulation();
    ship->counter = 3;
    ship->heading = 64;
    SetKeyHeld(keyBindings.ctrClockwise, true);
    // Each held frame takes 8 off the spin, turns by the result and halves it: -8 leaves -4, -12
    // leaves -6, -14 leaves -7, and from then on -7 - 8 = -15 leaves -7 again. A longer hold turns
    // no faster.
    for (int i = 0; i < 5; i++)
        UpdateShip(GetFieldDC());
    // -8, -12, -14, -15, -15: the spin left is -15 / 2 = -7.
    EXPECT_EQ(ship->heading, 64 - 8 - 12 - 14 - 15 - 15);
    EXPECT_EQ(ship->spin, -7);
    SetKeyHeld(keyBindings.ctrClockwise, false);
    int32_t turns[4];
    // The turn is measured as the change in heading, since the spin read after a frame is already
    // halved.
    for (int32_t& t : turns) {
        int32_t before = ship->heading;
        UpdateShip(GetFieldDC());
        t = ship->heading - before;
    }
    EXPECT_EQ(turns[0], -7);
    EXPECT_EQ(turns[1], -3);
    EXPECT_EQ(turns[2], -1);
    EXPECT_EQ(turns[3], 0);
}

class NoLiveShip : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override { ResetSimulation(); }
};

// Game over (0) and a ship waiting to restart (below 0) alike: every key is
// ignored, every countdown waits, nothing moves and nothing is drawn.
TEST_P(NoLiveShip, TheShipsUpdateDoesNothing)
{
    ship->counter = GetParam();
    ship->x = 100;
    ship->y = -200;
    ship->vx = 7;
    ship->vy = -9;
    ship->heading = 64;
    ship->spin = 5;
    ship->color = 3;
    // The countdowns stand at 1, so a single step taken by mistake would already show.
    shieldFrames = 1;
    shieldsLeft = 3;
    fireCooldown = 1;
    bombFrames = 1;
    bombsLeft = 3;
    for (int key : {keyBindings.shield, keyBindings.clockwise, keyBindings.thrust,
                    keyBindings.revThrust, keyBindings.fire, keyBindings.bomb})
        SetKeyHeld(key, true);
    // A target for the running smartbomb, with enemyCount set to match it.
    Entity* chaser = MakeEntity(&chaserList, 5000, 5000);
    enemyCount = 1;
    // Cleared last, so that the count checked below holds only what the ship's updates record.
    ClearRecordLog();
    for (int frame = 0; frame < 3; frame++)
        UpdateShip(GetFieldDC());
    EXPECT_EQ(ship->counter, GetParam());
    EXPECT_EQ(ship->x, 100);
    EXPECT_EQ(ship->y, -200);
    EXPECT_EQ(ship->vx, 7);
    EXPECT_EQ(ship->vy, -9);
    EXPECT_EQ(ship->heading, 64);
    EXPECT_EQ(ship->spin, 5);
    EXPECT_EQ(ship->color, 3);
    EXPECT_EQ(shieldFrames, 1);
    EXPECT_EQ(shieldsLeft, 3);
    EXPECT_EQ(fireCooldown, 1);
    EXPECT_EQ(bombFrames, 1);
    EXPECT_EQ(bombsLeft, 3);
    EXPECT_EQ(chaserList.head, chaser) << "a running smartbomb waits too";
    EXPECT_EQ(enemyCount, 1);
    EXPECT_EQ(shotList.head, nullptr);
    EXPECT_EQ(debrisList.head, nullptr);
    EXPECT_EQ(recordLogCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Counters, NoLiveShip, ::testing::Values(0, -1, -3),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             // A test name may not hold a minus sign, so -3 becomes waiting_3.
                             return info.param == 0 ? std::string("game_over")
                                                    : "waiting_" + std::to_string(-info.param);
                         });

}  // namespace
