// At exit a game that is over counts as the next round would count it: its
// score lifts the high score; a game in play, or one brought back by an
// extra life, leaves the high score as it was.
#include <gtest/gtest.h>

#include "core/entity.h"
#include "game/flow.h"
#include "game/state.h"
#include "tests/unit/sim_fixture.h"

using GameOverScore = SimTest;

TEST_F(GameOverScore, OnlyAGameThatIsOverLiftsTheHighScore)
{
    struct Case {
        const char* what;
        int32_t counter, score, high, expected;
    };
    const Case cases[] = {
        {"game over, a better score", 0, 9050, 100, 9050},
        {"game over, a worse score", 0, 50, 100, 100},
        {"game over, no high score yet", 0, 3700, 0, 3700},
        {"in play", 2, 9050, 100, 100},
        {"waiting to restart", -2, 9050, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ship->counter = c.counter;
        score = c.score;
        highScore = c.high;
        KeepScoreOfGameOver();
        EXPECT_EQ(highScore, c.expected);
        EXPECT_EQ(score, c.score);
        EXPECT_EQ(ship->counter, c.counter);
    }
}

TEST_F(GameOverScore, NewGameThenExitKeepsTheScoreTheRoundWouldHaveTaken)
{
    BeginRound();
    score = 12000;
    highScore = 100;
    NewGame();
    KeepScoreOfGameOver();
    EXPECT_EQ(highScore, 12000);
    EXPECT_EQ(score, 12000);
}
