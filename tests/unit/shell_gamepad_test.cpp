// A pad by the standard layout: each button and axis gives its control.
#include <gtest/gtest.h>

#include <string>

#include "shell/session/gamepad.h"
#include "tests/unit/case_name.h"

namespace {

// One row of the table: a pad state and the exact set of controls it must give.
struct PadCase {
    const char* name;
    PadState pad;
    uint8_t controls;  // bit c: control c (Shield, Clockwise, CtrClockwise, Thrust, RevThrust, Fire, Bomb)
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name when it fails, not
// the struct's raw bytes.
[[maybe_unused]] void PrintTo(const PadCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each mask is 1 shifted left by its control's number, so Fire, control 5, is 32.
const uint8_t SHIELD = 1, LEFT = 2, RIGHT = 4, THRUST = 8, REVERSE = 16, FIRE = 32, BOMB = 64;

class PadMapping : public ::testing::TestWithParam<PadCase> {};

}  // namespace

TEST_P(PadMapping, GivesItsControls)
{
    // The whole byte is compared, so a control held beyond the expected ones fails the case too.
    EXPECT_EQ(ControlsFromPad(GetParam().pad).bits, GetParam().controls);
}

// The pad's values are buttons, stick, left trigger, right trigger. An axis must pass the
// threshold, not just reach it. Opposite directions don't cancel: the last case expects all seven
// bits, 127.
INSTANTIATE_TEST_SUITE_P(StandardLayout, PadMapping, ::testing::Values(
    PadCase{"Nothing", {0, 0, 0, 0}, 0},
    PadCase{"A", {PAD_A, 0, 0, 0}, FIRE},
    PadCase{"B", {PAD_B, 0, 0, 0}, SHIELD},
    PadCase{"X", {PAD_X, 0, 0, 0}, BOMB},
    PadCase{"Y", {PAD_Y, 0, 0, 0}, BOMB},
    PadCase{"DpadLeft", {PAD_LEFT, 0, 0, 0}, LEFT},
    PadCase{"DpadRight", {PAD_RIGHT, 0, 0, 0}, RIGHT},
    PadCase{"DpadUp", {PAD_UP, 0, 0, 0}, THRUST},
    PadCase{"DpadDown", {PAD_DOWN, 0, 0, 0}, REVERSE},
    PadCase{"StickFarLeft", {0, -32768, 0, 0}, LEFT},
    PadCase{"StickFarRight", {0, 32767, 0, 0}, RIGHT},
    PadCase{"StickJustPastHalfLeft", {0, -PAD_THRESHOLD - 1, 0, 0}, LEFT},
    PadCase{"StickAtHalfLeftDoesNothing", {0, -PAD_THRESHOLD, 0, 0}, 0},
    PadCase{"StickAtHalfRightDoesNothing", {0, PAD_THRESHOLD, 0, 0}, 0},
    PadCase{"RightTriggerThrusts", {0, 0, 0, PAD_AXIS_MAX}, THRUST},
    PadCase{"LeftTriggerReverses", {0, 0, PAD_AXIS_MAX, 0}, REVERSE},
    PadCase{"TriggerAtHalfDoesNothing", {0, 0, PAD_THRESHOLD, PAD_THRESHOLD}, 0},
    PadCase{"StartAndBackAreNoControls", {PAD_START | PAD_BACK, 0, 0, 0}, 0},
    PadCase{"EverythingAtOnce",
            {PAD_A | PAD_B | PAD_X | PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT, 0, PAD_AXIS_MAX,
             PAD_AXIS_MAX},
            SHIELD | LEFT | RIGHT | THRUST | REVERSE | FIRE | BOMB}), CaseName());

TEST(PadPresses, AreTheButtonsDownNowAndNotBefore)
{
    PadState before = {PAD_A | PAD_START, 0, 0, 0};
    PadState now = {PAD_START | PAD_BACK, 0, 0, 0};
    // A was let go and Start stayed down, so only Back is new.
    EXPECT_EQ(PadPressed(before, now), PAD_BACK);
    // A button still held gives no second press.
    EXPECT_EQ(PadPressed(now, now), 0);
}
