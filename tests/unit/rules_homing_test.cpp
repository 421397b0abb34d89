// The homing of chasers and prizes: the difference to the ship halved
// until it is within -16..16, added to the velocity less a sixteenth.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <tuple>

#include "game/chasers.h"
#include "game/prizes.h"
#include "game/state.h"
#include "tests/unit/enemy_fixture.h"

namespace {

enum HomingKind { HOMING_CHASER, HOMING_PRIZE };

struct StepCase {
    const char* label;
    int32_t vx;       // before the frame
    int32_t dx;       // ship x less the entity's x
    int32_t vxAfter;  // vx − vx / 16 + the step
};

void PrintTo(const StepCase& k, std::ostream* os)
{
    *os << k.label;
}

const StepCase kSteps[] = {
    {"same_x", 0, 0, 0},
    {"one", 0, 1, 1},
    {"sixteen", 0, 16, 16},
    {"minus_sixteen", 0, -16, -16},
    {"seventeen", 0, 17, 8},
    {"minus_seventeen", 0, -17, -8},
    {"thirty_two", 0, 32, 16},
    {"minus_thirty_three", 0, -33, -16},
    {"thirty_four", 0, 34, 8},
    {"far", 0, 1000, 15},
    {"far_left", 0, -1000, -15},
    {"drag", 160, 16, 150 + 16},
    {"drag_negative", -17, 0, -16},
    {"drag_below_sixteen", 15, 0, 15},
    {"drag_minus_fifteen", -15, -17, -15 - 8},
};

class Homing : public EnemyTest,
               public ::testing::WithParamInterface<std::tuple<HomingKind, StepCase>> {};

// The ship stays 1000 above, out of every box: dy gives a step of 15.
TEST_P(Homing, StepsTowardTheShip)
{
    const HomingKind kind = std::get<0>(GetParam());
    const StepCase& k = std::get<1>(GetParam());
    ShipInPlay(3);
    ship->x = 0;
    ship->y = 1000;
    Entity* e = MakeEntity(kind == HOMING_CHASER ? &chaserList : &prizeList, -k.dx, 0, 2);
    e->vx = k.vx;
    e->vy = 0;
    e->counter = 2;
    e->timer = 100;
    enemyCount = 1;
    chaserCountdown = prizeCountdown = 5000;
    if (kind == HOMING_CHASER)
        UpdateChasers(dc);
    else
        UpdatePrizes(dc);
    EXPECT_EQ(e->vx, k.vxAfter);
    EXPECT_EQ(e->vy, 15);
    EXPECT_EQ(e->x, -k.dx + k.vxAfter) << "moved by the new velocity";
    EXPECT_EQ(e->counter, 2) << "untouched";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Homing,
    ::testing::Combine(::testing::Values(HOMING_CHASER, HOMING_PRIZE), ::testing::ValuesIn(kSteps)),
    [](const ::testing::TestParamInfo<std::tuple<HomingKind, StepCase>>& info) {
        return std::string(std::get<0>(info.param) == HOMING_CHASER ? "chaser_" : "prize_") +
               std::get<1>(info.param).label;
    });

}  // namespace
