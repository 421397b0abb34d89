// Game flow: rounds, levels, lives, extra lives, the restart commands and
// the frame timer's tick.
#include "game/flow.h"

#include "core/entity.h"
#include "core/motion.h"
#include "core/sys.h"
#include "game/asteroids.h"
#include "game/debris.h"
#include "game/frame.h"
#include "game/state.h"
#include "game/text.h"
#include "game/transition.h"

char appTitle[32] = "Kravolt";

int32_t score;
int32_t highScore;
int32_t level;
int32_t enemyCount;
int32_t extraLifeMark;

int32_t frameDelay = FRAME_DELAY_NORMAL;

void BeginRound()
{
    // The sign of the ship's counter, not the message just shown, decides.
    if (ship->counter == 0) {
        ShowText(appTitle, 11, 0, -(halfHeight / 2), 0, 150, fieldSize / 1024 * 100);
        extraLifeMark = 0;
        ship->counter = 3;
        if (score > highScore)
            highScore = score;
        score = 0;
        level = 0;
        shieldsLeft = 3;
        bombsLeft = 3;
    } else if (ship->counter < 0) {
        ship->counter = -ship->counter;
        shieldsLeft = 3;
        bombsLeft = 3;
    }

    ship->x = ship->y = 0;
    ship->vx = ship->vy = 0;
    ship->heading = 64;
    ship->spin = 0;
    ship->color = 7;
    shieldFrames = 30;  // every start of the ship is shielded for free
    for (Entity* s = shotList.head; s; s = s->next)
        s->counter = 1;

    // Enemies left over: play on with them, even at level 0 after a game over.
    if (enemyCount != 0)
        return;
    level += 1;
    SeedAsteroidField();
}

void KeepScoreOfGameOver()
{
    if (ship->counter == 0 && score > highScore)
        highScore = score;
}

void MessageTimerExpired(int timerId)
{
    if (timerId != TIMER_LONG_MESSAGE && timerId != TIMER_SHORT_MESSAGE)
        return;
    SysStopTimer(timerId);
    transitionPending = 0;
    BeginRound();
}

// kind is TRANSITION_GAME_OVER, TRANSITION_RESTART or TRANSITION_RESIZE.
// Takes and releases its own field DC.
static void ResetRound(int kind)
{
    FieldDC dc = GetFieldDC();
    if (kind == TRANSITION_RESTART) {
        score = 0;
        ship->counter = -3;
    } else {
        ship->counter = 0;
        ship->color = 3;
    }
    Explode(dc, ship);  // wherever it is, alive or not
    StartTransition(kind);
    // Each level-end announcement is refused: the message above is pending.
    DestroyAll(dc, &asteroidList);
    DestroyAll(dc, &chaserList);
    DestroyAll(dc, &splitterList);
    DestroyAll(dc, &gunshipList);
    ReleaseFieldDC(dc);
}

void NewGame()
{
    ResetRound(TRANSITION_GAME_OVER);
}

void RestartAtLevel(int32_t n)
{
    level = n;
    ResetRound(TRANSITION_RESTART);
}

void ResizeField()
{
    // No check of a pending message or of an actual change: a size key
    // always clears the field and restarts the game.
    ResetRound(TRANSITION_RESIZE);
}

void CheckExtraLife()
{
    if (score - extraLifeMark > EXTRA_LIFE_POINTS) {
        AwardExtraLife();
        extraLifeMark = score;  // the next one counts from here
    }
}

void AwardExtraLife()
{
    ShowAward("EXTRA LIFE");
    // A waiting ship (negative) gets the life back at its restart.
    if (ship->counter >= 0)
        ship->counter += 1;
    else
        ship->counter -= 1;
    uint8_t low = (uint8_t)ship->counter;
    ship->color = low <= 3 ? low : 3;
}

void FrameTimerFired(bool minimised, StatusRefresh refreshStatus)
{
    if (!minimised) {
        CheckExtraLife();
        if (refreshStatus)
            refreshStatus();  // shows the life just awarded
    }
    FrameTick();
}
