// The About box's high-score line.
#include <gtest/gtest.h>

#include <ostream>

#include <stdint.h>
#include <string.h>

#include "app/hiscore_text.h"
#include "tests/unit/case_name.h"

namespace {

// One row pairs a score with the return value and the exact text FormatHighScore must give for it.
// Zero is the one row that expects false and an empty string.
struct HighScoreCase {
    int32_t highScore;
    bool shown;
    const char* text;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// HighScoreCase.
[[maybe_unused]] void PrintTo(const HighScoreCase& k, std::ostream* os)
{
    *os << "score" << k.highScore;
}

class HighScoreTextTest : public ::testing::TestWithParam<HighScoreCase> {};

TEST_P(HighScoreTextTest, FormatsWithinItsBuffer)
{
    // Both members are char arrays, so no padding separates them and the first byte written too
    // far lands in after.
    struct {
        char text[HIGH_SCORE_TEXT_SIZE];
        char after[16];
    } g;
    // The fill leaves no terminator anywhere, so the text compares equal only if the formatter
    // wrote its own.
    memset(&g, 'x', sizeof g);
    EXPECT_EQ(FormatHighScore(g.text, GetParam().highScore), GetParam().shown);
    EXPECT_STREQ(g.text, GetParam().text);
    for (char c : g.after)
        EXPECT_EQ(c, 'x') << "written past the buffer";
}

INSTANTIATE_TEST_SUITE_P(
    Scores, HighScoreTextTest,
    ::testing::Values(HighScoreCase{0, false, ""},
                      HighScoreCase{42, true, "High Score: 0000042"},
                      HighScoreCase{1, true, "High Score: 0000001"},
                      HighScoreCase{9999999, true, "High Score: 9999999"},
                      HighScoreCase{10000000, true, "High Score: 10000000"},
                      HighScoreCase{INT32_MAX, true, "High Score: 2147483647"},
                      // Read as unsigned, as the line always has.
                      HighScoreCase{-1, true, "High Score: 4294967295"},
                      HighScoreCase{INT32_MIN, true, "High Score: 2147483648"}), CaseName());

TEST(HighScoreText, AZeroScoreLeavesEarlierTextCleared)
{
    char text[HIGH_SCORE_TEXT_SIZE];
    // Leaves "High Score: 0000005" behind, so the empty string below can only come from the second
    // call.
    FormatHighScore(text, 5);
    EXPECT_FALSE(FormatHighScore(text, 0));
    EXPECT_STREQ(text, "");
}

}  // namespace
