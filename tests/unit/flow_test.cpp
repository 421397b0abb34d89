// Rounds, levels, lives, extra lives and the restart commands.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "core/motion.h"
#include "core/sys.h"
#include "core/sys_record.h"
#include "game/flow.h"
#include "game/font.h"
#include "game/state.h"
#include "game/transition.h"
#include "tests/unit/sim_fixture.h"

using Flow = SimTest;

// The characters of the text on glyphList, recognised by their strokes.
static std::string GlyphText()
{
    // The walk starts at the head, which holds the first character of the text. A space makes no
    // glyph, so "LEVEL 3" reads back as LEVEL3, and a glyph that matches no stroke becomes '?'.
    std::string s;
    for (const Entity* g = glyphList.head; g; g = g->next) {
        char found = '?';
        for (const GlyphStroke& k : glyphStrokes) {
            // The lengths must agree before any point is compared; otherwise the loop below could
            // index past the end of k.points.
            if ((int)strlen(k.points) != g->pointCount)
                continue;
            bool same = true;
            // Only the angles are compared. The radii grow with the size of the text, so leaving
            // them out lets one lookup serve messages of every size.
            for (int j = 0; j < g->pointCount; j++)
                same = same && g->shape[j].angle == fontPoints[k.points[j] - 'a'].angle;
            if (same) {
                found = k.character;
                break;
            }
        }
        s += found;
    }
    return s;
}

static void ClearGlyphs()
{
    // The head is read afresh on each pass because unlinking changes it. The entity has to leave
    // glyphList before it goes back to the pool, or the list would still lead to a freed entity.
    while (Entity* g = glyphList.head) {
        UnlinkEntity(&glyphList, g);
        FreeEntity(g);
    }
}

// A ship in play, away from the centre, with some state to restore.
static void ShipInPlay(int32_t lives)
{
    // The sign carries the ship's state: above zero it is in play, zero means game over, and a
    // negative count is a ship waiting to restart with that many lives held back, so -2 comes back
    // as 2.
    ship->counter = lives;
    // Each value from here down differs from the one ExpectShipAtTheStart asks for, so a field
    // that BeginRound forgets to reset fails the test.
    ship->x = 1234;
    ship->y = -567;
    ship->vx = 40;
    ship->vy = -9;
    ship->heading = 300;
    ship->spin = 6;
    ship->color = 2;
    shieldFrames = 0;
}

static void ExpectShipAtTheStart()
{
    // All three branches of BeginRound (new game, restart, ship still in play) must end in this
    // state; the lives are left out because they differ between the branches.
    EXPECT_EQ(ship->x, 0);
    EXPECT_EQ(ship->y, 0);
    EXPECT_EQ(ship->vx, 0);
    EXPECT_EQ(ship->vy, 0);
    EXPECT_EQ(ship->heading, 64);
    EXPECT_EQ(ship->spin, 0);
    EXPECT_EQ(ship->color, 7);
    EXPECT_EQ(shieldFrames, 30);
}

TEST_F(Flow, FirstRoundShowsTheTitleAndSeedsLevelOne)
{
    // A best score above the current score must survive the start of a new game.
    highScore = 777;
    BeginRound();
    EXPECT_EQ(ship->counter, 3);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(highScore, 777);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(shieldsLeft, 3);
    EXPECT_EQ(bombsLeft, 3);
    EXPECT_EQ(extraLifeMark, 0);
    // A level seeds its number plus 5 enemies at the normal field size, so level 1 has 1 + 5 = 6,
    // all of them asteroids at first.
    EXPECT_EQ(enemyCount, 6);
    EXPECT_EQ(ListLength(asteroidList), 6);
    ExpectShipAtTheStart();

    // "Kravolt" in capitals, yellow, rising from half-way down.
    EXPECT_EQ(GlyphText(), "KRAVOLT");
    // size 1200: step 1800, seven cells centred on 0.
    EXPECT_EQ(glyphList.head->x, -3 * 1800);
    // The whole word moves as one: every glyph has the same colour, height and velocity, and only
    // x differs from cell to cell.
    for (const Entity* g = glyphList.head; g; g = g->next) {
        EXPECT_EQ(g->color, 11);
        EXPECT_EQ(g->y, -6144);
        EXPECT_EQ(g->vx, 0);
        EXPECT_EQ(g->vy, 150);
    }
}

TEST_F(Flow, NewGameBranchKeepsTheBestScoreAndPlaysOnAmongOldEnemies)
{
    score = 4500;
    highScore = 3000;
    level = 0;
    extraLifeMark = 200;
    // A count above zero keeps BeginRound from seeding a field, which is why level stays at 0
    // below.
    enemyCount = 2;  // left over from the lost game
    // Zero lives select the new-game branch, which raises highScore from 3000 to 4500 before it
    // clears the score.
    ship->counter = 0;
    BeginRound();
    EXPECT_EQ(highScore, 4500);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(extraLifeMark, 0);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(ship->counter, 3);
    EXPECT_EQ(asteroidList.head, nullptr);  // no new field yet
    EXPECT_EQ(GlyphText(), "KRAVOLT");
}

TEST_F(Flow, RestartGivesBackTheLivesAndRefillsTheStock)
{
    // A negative count selects the restart branch: the sign is turned round and both stocks are
    // refilled to 3. With four enemies left, the level and the score carry on.
    ShipInPlay(-2);
    shieldsLeft = 0;
    bombsLeft = 1;
    level = 3;
    enemyCount = 4;
    score = 900;
    BeginRound();
    EXPECT_EQ(ship->counter, 2);
    EXPECT_EQ(shieldsLeft, 3);
    EXPECT_EQ(bombsLeft, 3);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(score, 900);
    ExpectShipAtTheStart();
    EXPECT_EQ(glyphList.head, nullptr);
}

TEST_F(Flow, ClearedLevelKeepsLivesAndStockAndSeedsTheNext)
{
    // A positive count with no enemies left is a cleared level. The lives and the partly used
    // stocks must pass through untouched, unlike in the restart branch.
    ShipInPlay(2);
    shieldsLeft = 1;
    bombsLeft = 0;
    level = 3;
    enemyCount = 0;
    score = 5000;
    // A shot still in flight must not reach into the next level, so BeginRound cuts its counter
    // from 15 to 1.
    Entity* shot = MakeEntity(&shotList, 0, 0);
    shot->counter = 15;

    BeginRound();

    EXPECT_EQ(ship->counter, 2);
    EXPECT_EQ(shieldsLeft, 1);
    EXPECT_EQ(bombsLeft, 0);
    EXPECT_EQ(level, 4);
    EXPECT_EQ(score, 5000);
    EXPECT_EQ(enemyCount, 4 + 5);
    EXPECT_EQ(shot->counter, 1);  // vanishes in the next frame
    ExpectShipAtTheStart();
}

TEST_F(Flow, TimerExpiryKillsItsTimerAndBeginsTheRound)
{
    ShipInPlay(3);
    level = 2;
    // The message announces the level to come, level + 1 = 3, while level itself goes up only when
    // the timer runs out and BeginRound finds no enemies.
    enemyCount = 1;
    CountOffEnemy();  // the last enemy: LEVEL 3
    EXPECT_EQ(GlyphText(), "LEVEL3");
    ASSERT_TRUE(recordTimers[TIMER_LONG_MESSAGE].running);

    MessageTimerExpired(TIMER_LONG_MESSAGE);
    EXPECT_FALSE(recordTimers[TIMER_LONG_MESSAGE].running);
    // The flag has to be clear again before the next message, because a transition requested while
    // one is pending is not shown.
    EXPECT_EQ(transitionPending, 0);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(enemyCount, 3 + 5);
    ExpectShipAtTheStart();

    // A new message may start again.
    StartTransition(TRANSITION_GET_READY);
    EXPECT_EQ(recordTimers[TIMER_LONG_MESSAGE].starts, 2u);
}

TEST_F(Flow, LastEnemyDyingDuringGetReadyShowsNoLevelText)
{
    ShipInPlay(-2);
    level = 1;
    enemyCount = 1;
    // This sets the pending flag, so the death of the last enemy below cannot start a second
    // message or timer.
    StartTransition(TRANSITION_GET_READY);
    ClearGlyphs();
    CountOffEnemy();
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(glyphList.head, nullptr);
    EXPECT_EQ(recordTimers[TIMER_LONG_MESSAGE].starts, 1u);

    // One expiry settles both events: BeginRound gives back the two lives and, finding no enemies,
    // also moves on to level 2 with 2 + 5 = 7.
    MessageTimerExpired(TIMER_LONG_MESSAGE);
    EXPECT_EQ(ship->counter, 2);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(enemyCount, 7);
}

TEST_F(Flow, NewGameClearsTheFieldUnderGameOver)
{
    BeginRound();
    ShipInPlay(2);
    score = 12000;
    highScore = 100;
    MakeEntity(&chaserList, 0, 0, 3);
    MakeEntity(&gunshipList, 0, 0, 3);
    MakeEntity(&splitterList, 0, 0, 3);
    // MakeEntity does not count enemies, so the three are added by hand. The total is then 6
    // asteroids + 3 = 9, in step with the lists.
    enemyCount += 3;
    ClearGlyphs();
    // The log is emptied here so that its first entries below come from NewGame and not from the
    // setup.
    ClearRecordLog();

    NewGame();

    EXPECT_EQ(openFieldDCs, 0);
    EXPECT_EQ(ship->counter, 0);
    EXPECT_EQ(ship->color, 3);
    // Emptying the field takes the count to zero without announcing a cleared level; the text
    // check below would show a LEVEL message if it did.
    EXPECT_EQ(enemyCount, 0);
    for (EntityList* l : {&asteroidList, &chaserList, &splitterList, &gunshipList})
        EXPECT_EQ(l->head, nullptr);
    EXPECT_EQ(GlyphText(), "GAMEOVER");  // and no LEVEL after it
    EXPECT_EQ(recordTimers[TIMER_LONG_MESSAGE].starts, 1u);
    // The score stays in place while GAMEOVER is shown; it is compared with highScore and cleared
    // only when the timer runs out.
    EXPECT_EQ(score, 12000);
    // The ship's outline was erased first, never redrawn.
    ASSERT_GE(recordLogCount, 2);
    // Pen 0 is the background colour, and the five-point line after it is the ship's outline.
    EXPECT_EQ(recordLog[0].index, 0);
    EXPECT_EQ(recordLog[1].count, 5);

    ClearGlyphs();
    MessageTimerExpired(TIMER_LONG_MESSAGE);
    EXPECT_EQ(highScore, 12000);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(ship->counter, 3);
    EXPECT_EQ(enemyCount, 6);
    EXPECT_EQ(GlyphText(), "KRAVOLT");
}

TEST_F(Flow, FunctionKeyRestartsAtTheChosenLevel)
{
    BeginRound();
    ShipInPlay(1);
    score = 54321;
    highScore = 100;
    // A mark other than zero shows whether the restart touches it.
    extraLifeMark = 50000;
    shieldsLeft = 0;
    bombsLeft = 0;
    ClearGlyphs();

    RestartAtLevel(4);  // F5

    // The score is dropped at once, so the 54321 points do not reach highScore, which is still 100
    // after the timer.
    EXPECT_EQ(score, 0);
    // Three lives in waiting form: the timer's end takes the restart branch, which refills the
    // stocks, and not the new-game branch, which would show the title.
    EXPECT_EQ(ship->counter, -3);
    EXPECT_EQ(ship->color, 2);  // unchanged; it is not drawn while waiting
    EXPECT_EQ(enemyCount, 0);
    // The argument is one below the level played: 4 announces LEVEL 5, and BeginRound steps up to
    // 5 because the field is empty.
    EXPECT_EQ(GlyphText(), "LEVEL5");
    EXPECT_TRUE(recordTimers[TIMER_SHORT_MESSAGE].running);
    EXPECT_EQ(recordTimers[TIMER_SHORT_MESSAGE].milliseconds, 2500);
    EXPECT_EQ(recordTimers[TIMER_LONG_MESSAGE].starts, 0u);

    MessageTimerExpired(TIMER_SHORT_MESSAGE);
    EXPECT_FALSE(recordTimers[TIMER_SHORT_MESSAGE].running);
    EXPECT_EQ(ship->counter, 3);
    EXPECT_EQ(shieldsLeft, 3);
    EXPECT_EQ(bombsLeft, 3);
    EXPECT_EQ(level, 5);
    EXPECT_EQ(enemyCount, 5 + 5);
    EXPECT_EQ(highScore, 100);
    // The mark survives while the score is back at 0, so the next extra life needs more than
    // 150000 points.
    EXPECT_EQ(extraLifeMark, 50000);
    EXPECT_EQ(score, 0);
}

TEST_F(Flow, SizeChangeAtTheLimitStillRestartsTheGame)
{
    BeginRound();
    fieldSize = 4096;  // "+" at the smallest size leaves it there
    // The extents depend on fieldSize and must be worked out again after it is set by hand.
    UpdateExtents(800, 600);
    ClearGlyphs();
    ResizeField();
    EXPECT_EQ(GlyphText(), "SIZE8");
    // Zero lives make the timer's end start a new game.
    EXPECT_EQ(ship->counter, 0);
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(recordTimers[TIMER_SHORT_MESSAGE].milliseconds, 2500);
    MessageTimerExpired(TIMER_SHORT_MESSAGE);
    EXPECT_EQ(ship->counter, 3);
    // The first BeginRound had already reached level 1, so another 1 shows that the resize took
    // the level back and did not just clear the field.
    EXPECT_EQ(level, 1);
    EXPECT_EQ(enemyCount, 1 + 5 - 2);  // the smallest field has two fewer
}

TEST_F(Flow, SizeChangeDuringAMessageClearsTheFieldSilently)
{
    BeginRound();
    ShipInPlay(-2);
    // The pending GET READY keeps ResizeField from showing its SIZE text and from starting the
    // short timer.
    StartTransition(TRANSITION_GET_READY);
    ClearGlyphs();
    ResizeField();
    EXPECT_EQ(glyphList.head, nullptr);
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(ship->counter, 0);  // the pending timer's end starts a new game
    EXPECT_EQ(recordTimers[TIMER_SHORT_MESSAGE].starts, 0u);
    MessageTimerExpired(TIMER_LONG_MESSAGE);
    EXPECT_EQ(ship->counter, 3);
    EXPECT_EQ(GlyphText(), "KRAVOLT");
}

// One check of the extra-life rule: the life is due when score - mark is greater than 100000, so
// exactly 100000 is not enough.
struct ExtraLifeCase {
    int32_t score, mark;
    bool awarded;
};

class ExtraLifeByPoints : public ::testing::TestWithParam<ExtraLifeCase> {
protected:
    void SetUp() override { ResetSimulation(); }
};

TEST_P(ExtraLifeByPoints, NeedsMoreThanAHundredThousandSinceTheMark)
{
    const ExtraLifeCase& k = GetParam();
    ship->counter = 2;
    score = k.score;
    extraLifeMark = k.mark;
    CheckExtraLife();
    EXPECT_EQ(ship->counter, k.awarded ? 3 : 2);
    // The mark moves to the score itself, not on by 100000: from 0 with 380000 points it becomes
    // 380000, so one check gives one life and none are owed.
    EXPECT_EQ(extraLifeMark, k.awarded ? k.score : k.mark);
    EXPECT_EQ(GlyphText(), k.awarded ? "EXTRALIFE" : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtraLifeByPoints, ::testing::Values(
    ExtraLifeCase{100000, 0, false},
    ExtraLifeCase{100001, 0, true},
    ExtraLifeCase{250000, 150000, false},
    ExtraLifeCase{250001, 150000, true},
    ExtraLifeCase{380000, 0, true}));  // one life, however far past

TEST_F(Flow, NextExtraLifeCountsFromTheScoreAtTheLastOne)
{
    ship->counter = 1;
    score = 130000;
    CheckExtraLife();
    EXPECT_EQ(ship->counter, 2);
    // The mark is 130000 by now, and 230000 - 130000 is exactly 100000, which is one point short.
    score = 230000;
    CheckExtraLife();
    EXPECT_EQ(ship->counter, 2);  // not the next multiple of 100000
    score = 230001;
    CheckExtraLife();
    EXPECT_EQ(ship->counter, 3);
}

// What the frame-timer step's status refresh saw when it was called.
static int refreshCalls;
static int32_t livesAtRefresh;
static uint32_t fieldDCsAtRefresh;

static void NoteRefresh()
{
    // FrameTimerFired takes a plain function without arguments, so what it saw is left in statics,
    // which the fixture or the next call overwrites.
    refreshCalls++;
    livesAtRefresh = ship->counter;
    fieldDCsAtRefresh = fieldDCsTaken;
}

// A score just past the mark, two lives, and the field DCs counted from here.
class FrameTimerTick : public SimTest {
protected:
    uint32_t before = 0;

    void SetUp() override
    {
        SimTest::SetUp();
        ship->counter = 2;
        // With the mark at 0 this is one point past the limit, so the first tick that checks for
        // an extra life gives one.
        score = 100001;
        refreshCalls = 0;
        // The counter of field DCs only grows, so the tests look at its difference from this
        // value.
        before = fieldDCsTaken;
    }
};

TEST_F(FrameTimerTick, AwardsThenRefreshesThenRunsTheFrame)
{
    // The order matters: a refresh before the award would show the old number of lives for a whole
    // tick.
    FrameTimerFired(false, NoteRefresh);
    EXPECT_EQ(refreshCalls, 1);
    EXPECT_EQ(livesAtRefresh, 3);           // the status line shows the new life
    EXPECT_EQ(fieldDCsAtRefresh, before);  // the frame had not run yet
    EXPECT_EQ(fieldDCsTaken - before, 1u);
    EXPECT_EQ(ship->counter, 3);
    EXPECT_EQ(extraLifeMark, 100001);
}

TEST_F(FrameTimerTick, WhileMinimisedRunsOnlyTheFrame)
{
    FrameTimerFired(true, NoteRefresh);
    // Neither the award nor the refresh runs while minimised, but the game itself still advances
    // by one frame.
    EXPECT_EQ(refreshCalls, 0);
    EXPECT_EQ(ship->counter, 2);
    EXPECT_EQ(extraLifeMark, 0);
    EXPECT_EQ(fieldDCsTaken - before, 1u);

    FrameTimerFired(false, nullptr);  // shown again: the life comes at the next tick
    EXPECT_EQ(ship->counter, 3);
    EXPECT_EQ(fieldDCsTaken - before, 2u);
}

TEST_F(Flow, ExtraLifeWhileWaitingIsGivenBackAtTheRestart)
{
    // A waiting ship gains a life by moving further from zero, -2 to -3; adding one would take a
    // life away.
    ship->counter = -2;
    enemyCount = 1;
    score = 100001;
    CheckExtraLife();
    EXPECT_EQ(ship->counter, -3);
    EXPECT_EQ(ship->color, 3);  // low byte 253 is above 3
    BeginRound();
    EXPECT_EQ(ship->counter, 3);
}

TEST_F(Flow, ExtraLifeDuringGameOverPutsTheShipBackInPlay)
{
    // Adding a life to a count of zero leaves it positive, so the pending end of the game is no
    // longer recognised by BeginRound, and score, highScore and level all stay.
    ship->counter = 0;
    enemyCount = 3;
    level = 2;
    score = 100001;
    highScore = 5;
    CheckExtraLife();
    EXPECT_EQ(ship->counter, 1);
    EXPECT_EQ(ship->color, 1);
    BeginRound();  // the branch for a ship in play, not a new game
    EXPECT_EQ(ship->counter, 1);
    EXPECT_EQ(score, 100001);
    EXPECT_EQ(highScore, 5);
    EXPECT_EQ(level, 2);
}

// The colour is the low byte of the new count, capped at 3: 4 gives 3, -2 has low byte 254 and
// gives 3, and 258 has low byte 2 and gives 2.
struct AwardColourCase {
    int32_t before, after;
    uint8_t color;
};

class ExtraLifeColour : public ::testing::TestWithParam<AwardColourCase> {
protected:
    void SetUp() override { ResetSimulation(); }
};

TEST_P(ExtraLifeColour, ShipColourFollowsTheNewCount)
{
    const AwardColourCase& k = GetParam();
    ship->counter = k.before;
    // Colour 7 is expected in none of the cases, so an award that leaves the colour alone fails.
    ship->color = 7;
    AwardExtraLife();
    EXPECT_EQ(ship->counter, k.after);
    EXPECT_EQ(ship->color, k.color);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtraLifeColour, ::testing::Values(
    AwardColourCase{1, 2, 2},
    AwardColourCase{2, 3, 3},
    AwardColourCase{3, 4, 3},
    AwardColourCase{0, 1, 1},
    AwardColourCase{-1, -2, 3},
    AwardColourCase{257, 258, 2}));  // the low byte, not the count
