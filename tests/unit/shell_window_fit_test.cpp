// The native window's stored placement against the displays: kept where it
// fits, given back to the system where no display shows it, made to fit a
// display it is too large for, frame included.
#include <gtest/gtest.h>

#include <ostream>

#include "shell/session/window_fit.h"

static const int32_t D = PLACEMENT_DEFAULT;

// A 1280x720 display; the same with a 30-pixel panel along its top; and a
// desk of a 1920x1080 display with a 1280x1024 one to its left, 200 pixels
// lower, whose panel takes its bottom 40.
static const DisplayArea SMALL[] = {{{0, 0, 1280, 720}, {0, 0, 1280, 720}}};
static const DisplayArea PANEL[] = {{{0, 0, 1280, 720}, {0, 30, 1280, 720}}};
static const DisplayArea DESK[] = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
                                   {{-1280, 200, 0, 1224}, {-1280, 200, 0, 1184}}};

static const FrameBorders NONE = {0, 0, 0, 0};
static const FrameBorders OPENBOX = {1, 20, 1, 5};

struct FitCase {
    const char* name;
    const DisplayArea* displays;
    int32_t count;
    FrameBorders borders;
    int32_t x, y, w, h;          // as stored
    int32_t fx, fy, fw, fh;      // as the window opens
};

[[maybe_unused]] void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, OpensOnADisplayThatHoldsIt)
{
    const FitCase& c = GetParam();
    WindowSettings s = {c.x, c.y, c.w, c.h, true, true, 77};
    FitPlacement(&s, 800, 620, c.displays, c.count, c.borders);
    EXPECT_EQ(s.x, c.fx);
    EXPECT_EQ(s.y, c.fy);
    EXPECT_EQ(s.width, c.fw);
    EXPECT_EQ(s.height, c.fh);
    EXPECT_TRUE(s.maximized);
    EXPECT_TRUE(s.licenseRead);
    EXPECT_EQ(s.highScore, 77);
}

INSTANTIATE_TEST_SUITE_P(Displays, Fit, ::testing::Values(
    FitCase{"Inside", SMALL, 1, NONE, 100, 50, 800, 620, 100, 50, 800, 620},
    FitCase{"InsideWithItsFrame", SMALL, 1, OPENBOX, 100, 50, 800, 620, 100, 50, 800, 620},
    FitCase{"NothingStored", SMALL, 1, NONE, D, D, D, D, D, D, 800, 620},
    FitCase{"FarLeft", SMALL, 1, NONE, -5000, 50, 800, 620, D, D, 800, 620},
    FitCase{"FarBelow", SMALL, 1, OPENBOX, 100, 9000, 640, 500, D, D, 800, 620},
    FitCase{"PartlyOffStaysAsStored", SMALL, 1, NONE, 1000, 500, 800, 620, 1000, 500, 800, 620},
    FitCase{"HugeWidth", SMALL, 1, NONE, 0, 0, 99999, 620, 0, 0, 1280, 620},
    FitCase{"HugeBoth", SMALL, 1, NONE, 200, 100, 99999, 99999, 0, 0, 1280, 720},
    FitCase{"FromALargerScreen", SMALL, 1, NONE, 100, 50, 1800, 1000, 0, 0, 1280, 720},
    FitCase{"FromALargerScreenFramed", SMALL, 1, OPENBOX, 100, 50, 1800, 1000, 0, 0, 1278, 695},
    FitCase{"OnlyTooHigh", SMALL, 1, OPENBOX, 300, 40, 800, 900, 300, 0, 800, 695},
    FitCase{"FullSizeButFramed", SMALL, 1, OPENBOX, 0, 0, 1280, 720, 0, 0, 1278, 695},
    FitCase{"NoPositionTooLarge", SMALL, 1, NONE, D, D, 1600, 900, D, D, 1280, 720},
    FitCase{"SizeMissing", SMALL, 1, NONE, 100, 100, D, D, 100, 100, 800, 620},
    FitCase{"SizeEmpty", SMALL, 1, NONE, 100, 100, 0, 620, D, D, 800, 620},
    FitCase{"SizeNegative", SMALL, 1, NONE, 100, 100, 700, -3, D, D, 800, 620},
    FitCase{"UnderAPanel", PANEL, 1, NONE, 0, 0, 1280, 720, 0, 30, 1280, 690},
    FitCase{"OnTheLeftDisplay", DESK, 2, NONE, -1200, 300, 1800, 1000, -1280, 200, 1280, 984},
    FitCase{"MostlyOnTheRightOne", DESK, 2, NONE, -100, 300, 1800, 1000, -100, 300, 1800, 1000},
    FitCase{"OnNeitherDisplay", DESK, 2, NONE, -1280, 0, 640, 150, D, D, 800, 620},
    FitCase{"NoDisplayKnown", SMALL, 0, NONE, -5000, 0, 99999, 620, -5000, 0, 99999, 620},
    FitCase{"NoDisplayNoSize", SMALL, 0, NONE, 10, 10, D, D, 10, 10, 800, 620},
    FitCase{"AtTheRangesEnd", SMALL, 1, OPENBOX, 2147483000, 0, 2147483000, 620, D, D, 800, 620}
), [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });
