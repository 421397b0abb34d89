// The trigonometry tables and the shared generator.
#include <gtest/gtest.h>

#include <ostream>

#include <math.h>
#include <string>
#include <stdint.h>

#include "core/random.h"
#include "core/trig.h"
#include "tests/unit/case_name.h"

// Checks the 256-step sine and cosine tables, where 16384 stands for one, and the random generator
// whose state is the global rngState. The table tests call InitTrigTables before they read an
// entry, either in SetUp or in their own body. The generator tests seed first, because rngState
// carries over from one test to the next. StateBefore runs the generator's step backwards, which
// lets one test force each of the 32768 possible draws.
struct TableCase {
    const char* table;
    int index;
    int32_t expected;
};

[[maybe_unused]] void PrintTo(const TableCase& k, std::ostream* os)
{
    *os << k.table << k.index;
}

class TrigTableTest : public ::testing::TestWithParam<TableCase> {
protected:
    void SetUp() override { InitTrigTables(); }
};

TEST_P(TrigTableTest, HoldsTheTruncatedValue)
{
    const TableCase& k = GetParam();
    const int32_t* table = k.table[0] == 's' ? sinTable : cosTable;
    EXPECT_EQ(table[k.index], k.expected) << k.table << "[" << k.index << "]";
}

INSTANTIATE_TEST_SUITE_P(QuarterTurnsAndSmallAngles, TrigTableTest, ::testing::Values(
    TableCase{"cos", 0, 16384}, TableCase{"sin", 0, 0},
    TableCase{"sin", 64, 16383}, TableCase{"cos", 64, 0},
    TableCase{"cos", 128, -16383}, TableCase{"sin", 128, 0},
    TableCase{"sin", 192, -16383}, TableCase{"cos", 192, 0},
    TableCase{"sin", 1, 402}, TableCase{"sin", 2, 803}),
    [](const ::testing::TestParamInfo<TableCase>& info) {
        return std::string(info.param.table) + std::to_string(info.param.index);
    });

TEST(TrigTables, AreTruncatedNotRounded)
{
    InitTrigTables();
    // Truncation leaves 243 of the 512 entries one below the nearest integer.
    int smaller = 0;
    for (int i = 0; i < 256; i++) {
        // 6.2831855 is slightly more than a full turn in radians, so at i = 64 the scaled sine
        // falls just short of 16384: truncation gives 16383 while lround gives 16384, and the
        // entry is counted.
        double a = i * 6.2831855 * 0.00390625;
        for (int which = 0; which < 2; which++) {
            double exact = (which ? sin(a) : cos(a)) * 16384.0;
            int32_t entry = which ? sinTable[i] : cosTable[i];
            EXPECT_LE(fabs((double)entry), fabs(exact) + 1e-9);
            if (entry != (int32_t)lround(exact))
                smaller++;
        }
    }
    EXPECT_EQ(smaller, 243);
}

TEST(TrigScale, TruncatesTowardZero)
{
    InitTrigTables();
    // -100 * 16383 / 16384 is about -99.99; dropping the fraction gives -99, where an arithmetic
    // right shift would give -100.
    EXPECT_EQ(TrigScale(-100, sinTable[64]), -99);
    EXPECT_EQ(TrigScale(100, sinTable[64]), 99);
    EXPECT_EQ(TrigScale(150, sinTable[64]), 149);
    EXPECT_EQ(TrigScale(-1, cosTable[0]), -1);
}

TEST(Random15, GivesThePublishedSequences)
{
    SeedRandom(1);
    const int32_t fromOne[] = {41, 18467, 6334, 26500, 19169};
    for (int32_t v : fromOne)
        EXPECT_EQ(Random15(), v);

    SeedRandom(0);
    const int32_t fromZero[] = {38, 7719, 21238, 2437};
    for (int32_t v : fromZero)
        EXPECT_EQ(Random15(), v);
}

TEST(Random15, AdvancesTheStateByTheLinearStep)
{
    SeedRandom(0xFFFFFFFFu);
    Random15();
    EXPECT_EQ(rngState, 0xFFFFFFFFu * 214013u + 2531011u);
}

TEST(Random, ZeroAndOneReturnZeroAndStillDraw)
{
    for (int32_t n : {0, 1}) {
        SeedRandom(1);
        EXPECT_EQ(Random(n), 0);
        EXPECT_EQ(rngState, 1u * 214013u + 2531011u) << "n = " << n;
    }
}

TEST(Random, ScalesOneDrawByN)
{
    SeedRandom(1);
    // (41 * 256) >> 15 = 0, (18467 * 256) >> 15 = 144
    EXPECT_EQ(Random(256), 0);
    EXPECT_EQ(Random(256), 144);
    SeedRandom(1);
    EXPECT_EQ(Random(2), 0);
    EXPECT_EQ(Random(2), 1);  // 18467 >= 16384
}

// The state whose next Random15() returns v (the multiplier is odd, so it
// has an inverse modulo 2^32).
static uint32_t StateBefore(uint32_t v)
{
    // Newton's iteration: 1 is the inverse of an odd number modulo 2, and each pass doubles the
    // correct low bits, so five passes reach all 32.
    uint32_t inverse = 1;
    for (int i = 0; i < 5; i++)
        inverse *= 2u - 214013u * inverse;
    // The step from this state lands on v << 16, and Random15 takes its result from bits 16 to 30,
    // which then hold v.
    return ((v << 16) - 2531011u) * inverse;
}

TEST(Random, SmallSpinCoversMinusFiveToFiveOverEveryDraw)
{
    int seen[11] = {};
    for (uint32_t v = 0; v < 32768; v++) {
        SeedRandom(StateBefore(v));
        int32_t spin = Random(11) - 5;
        ASSERT_GE(spin, -5) << v;
        ASSERT_LE(spin, 5) << v;
        seen[spin + 5]++;
    }
    for (int i = 0; i < 11; i++)
        EXPECT_GT(seen[i], 0) << "spin " << i - 5;
}

TEST(Random, WideFieldProductWrapsButStaysBelowN)
{
    // A window over three times wider than high: n beyond 2^17.
    const int32_t n = 300000;
    SeedRandom(12345);
    for (int i = 0; i < 10000; i++) {
        // The largest draw gives 32767 * 300000 = 9830100000, which does not fit in 32 bits. A
        // wrapped unsigned product shifted right by 15 is at most 131071, still below n.
        int32_t r = Random(n);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, n);
    }
}
