// Windows' MulDiv semantics.
#include <gtest/gtest.h>

#include <stdint.h>

#include "core/muldiv.h"

// Each row states a * b / c rounded to the nearest integer, with halves going away from zero. The
// result -1 also reports a zero divisor or a quotient outside 32 bits, so the value alone does not
// tell a failure from a true -1.
struct MulDivCase {
    int32_t a, b, c, expected;
};

class MulDivTest : public ::testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivTest, RoundsHalvesAwayFromZero)
{
    const MulDivCase& k = GetParam();
    EXPECT_EQ(MulDivRound(k.a, k.b, k.c), k.expected) << k.a << " * " << k.b << " / " << k.c;
}

// INT32_MIN * -1 is 2147483648, one more than fits, hence -1. In the last row 250 * 1200 / 1024 is
// 292.97 and rounds up to 293.
INSTANTIATE_TEST_SUITE_P(Cases, MulDivTest, ::testing::Values(
    MulDivCase{10, 10, 4, 25},
    MulDivCase{5, 1, 2, 3},            // 2.5 rounds up
    MulDivCase{-5, 1, 2, -3},          // -2.5 rounds away from zero
    MulDivCase{5, -1, 2, -3},
    MulDivCase{-5, -1, 2, 3},
    MulDivCase{5, 1, -2, -3},
    MulDivCase{7, 1, 3, 2},            // 2.33 rounds down
    MulDivCase{8, 1, 3, 3},            // 2.67 rounds up
    MulDivCase{-7, 1, 3, -2},
    MulDivCase{1, 1, 3, 0},
    MulDivCase{0, 12345, 7, 0},
    MulDivCase{100000, 100000, 100000, 100000},  // the product needs 64 bits
    MulDivCase{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
    MulDivCase{INT32_MIN, 1, 1, INT32_MIN},
    MulDivCase{1, 1, 0, -1},           // zero divisor
    MulDivCase{0, 0, 0, -1},
    MulDivCase{INT32_MAX, 2, 1, -1},   // overflowing result
    MulDivCase{INT32_MIN, -1, 1, -1},
    MulDivCase{INT32_MIN, 2, 1, -1},
    MulDivCase{150, 16383, 16384, 150},
    MulDivCase{250, 1200, 1024, 293}));
