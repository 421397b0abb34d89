// The stored window placement against the monitors: used where a monitor
// shows it, else left to the system.
#include <gtest/gtest.h>

#include <ostream>

#include "app/placement.h"
#include "tests/unit/case_name.h"

static const int32_t D = PLACEMENT_DEFAULT;

// One 1024x768 monitor, and a desk of two: 1920x1080 with a 1280x1024 to
// its left whose top is 200 pixels lower.
static const ScreenRect SINGLE[] = {{0, 0, 1024, 768}};
static const ScreenRect PAIR[] = {{0, 0, 1920, 1080}, {-1280, 200, 0, 1224}};

struct PlacementCase {
    const char* name;
    const ScreenRect* monitors;
    int32_t monitorCount;
    int32_t x, y, width, height;  // as stored
    bool kept;                    // else all four become the system's choice
};

[[maybe_unused]] void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, IsKeptOnlyWhereAMonitorShowsIt)
{
    const PlacementCase& c = GetParam();
    WindowSettings s = {c.x, c.y, c.width, c.height, true, true, 0};
    KeepPlacementOnScreen(&s, c.monitors, c.monitorCount);
    if (c.kept) {
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, c.y);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
    } else {
        EXPECT_EQ(s.x, D);
        EXPECT_EQ(s.y, D);
        EXPECT_EQ(s.width, D);
        EXPECT_EQ(s.height, D);
    }
    // The show state and the first-run flag are not the rule's business.
    EXPECT_TRUE(s.maximized);
    EXPECT_TRUE(s.licenseRead);
}

INSTANTIATE_TEST_SUITE_P(Monitors, Placement, ::testing::Values(
    PlacementCase{"Inside", SINGLE, 1, 37, 45, 700, 520, true},
    PlacementCase{"WholeScreen", SINGLE, 1, 0, 0, 1024, 768, true},
    PlacementCase{"HandEditFarRight", SINGLE, 1, 100000, 45, 700, 520, false},
    PlacementCase{"FarLeft", SINGLE, 1, -5000, 45, 700, 520, false},
    PlacementCase{"FarBelow", SINGLE, 1, 37, 9000, 700, 520, false},
    PlacementCase{"FarAbove", SINGLE, 1, 37, -9000, 700, 520, false},
    // Partly visible: kept as stored, down to a one-pixel overlap.
    PlacementCase{"HangingOffTheLeft", SINGLE, 1, -300, 45, 700, 520, true},
    PlacementCase{"HangingOffTheBottomRight", SINGLE, 1, 900, 700, 700, 520, true},
    PlacementCase{"LastColumn", SINGLE, 1, 1023, 45, 700, 520, true},
    PlacementCase{"LastRow", SINGLE, 1, 37, 767, 700, 520, true},
    PlacementCase{"FirstColumn", SINGLE, 1, -699, 45, 700, 520, true},
    // Touching an edge from outside shows nothing.
    PlacementCase{"JustRightOfTheScreen", SINGLE, 1, 1024, 45, 700, 520, false},
    PlacementCase{"JustBelowTheScreen", SINGLE, 1, 37, 768, 700, 520, false},
    PlacementCase{"JustLeftOfTheScreen", SINGLE, 1, -700, 45, 700, 520, false},
    PlacementCase{"JustAboveTheScreen", SINGLE, 1, 37, -520, 700, 520, false},
    // A second monitor: shown on it, or lost with it.
    PlacementCase{"OnTheLeftMonitor", PAIR, 2, -1000, 300, 700, 520, true},
    PlacementCase{"LeftMonitorUnplugged", SINGLE, 1, -1000, 300, 700, 520, false},
    PlacementCase{"InTheGapAboveTheLeftMonitor", PAIR, 2, -1000, -400, 700, 520, false},
    PlacementCase{"AcrossBothMonitors", PAIR, 2, -300, 100, 700, 520, true},
    // A resolution lowered from 1920x1080 to 1024x768.
    PlacementCase{"BeyondALoweredResolution", SINGLE, 1, 1200, 800, 700, 250, false},
    // No room at all is nowhere: a window of no size would hide the game.
    PlacementCase{"ZeroWidth", SINGLE, 1, 37, 45, 0, 520, false},
    PlacementCase{"ZeroHeight", SINGLE, 1, 37, 45, 700, 0, false},
    PlacementCase{"ZeroBoth", SINGLE, 1, 37, 45, 0, 0, false},
    PlacementCase{"NegativeWidth", SINGLE, 1, 37, 45, -700, 520, false},
    PlacementCase{"NegativeHeight", SINGLE, 1, 37, 45, 700, -520, false},
    // Nor without a position to go with it, nor without monitors.
    PlacementCase{"ZeroWidthWithoutPosition", SINGLE, 1, D, D, 0, 520, false},
    PlacementCase{"NegativeBothWithoutPosition", SINGLE, 1, D, D, -700, -520, false},
    PlacementCase{"ZeroHeightWithoutMonitors", SINGLE, 0, 37, 45, 700, 0, false},
    PlacementCase{"NegativeWidthOffScreen", SINGLE, 1, 100000, 45, -700, 520, false},
    // The smallest size is a size: the system makes the window as small
    // as it allows.
    PlacementCase{"OnePixel", SINGLE, 1, 37, 45, 1, 1, true},
    // Sums past the 32-bit range must not wrap onto the screen.
    PlacementCase{"SizeWrappingAround", SINGLE, 1, 2147483000, 45, 2147483000, 520, false},
    PlacementCase{"PositionAtTheLowestValue", SINGLE, 1, -2147483647, 45, 2147483000, 520,
                  false},
    // A position without a size counts by its top left corner.
    PlacementCase{"PositionOnlyOnScreen", SINGLE, 1, 37, 45, D, D, true},
    PlacementCase{"PositionOnlyOffScreen", SINGLE, 1, 100000, 45, D, D, false},
    // Nothing stored, or only a size: the system places the window anyway.
    PlacementCase{"NothingStored", SINGLE, 1, D, D, D, D, true},
    PlacementCase{"SizeOnly", SINGLE, 1, D, D, 700, 520, true},
    // No monitor to go by: the stored placement stays.
    PlacementCase{"NoMonitors", SINGLE, 0, 100000, 45, 700, 520, true}),
    CaseName());
