// The session's best games: each game's end, its entry in the table in
// play, and watching one again.
#include "shell/session/best_games.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "core/entity.h"
#include "core/sys.h"
#include "game/flow.h"
#include "game/state.h"
#include "shell/loop/loop.h"
#include "shell/loop/sys_timers.h"
#include "shell/session/session.h"

static BestTable table;
static BestDateNow dateNow;
static uint32_t ended;
static int lastPlace;

// The game in progress: where it began in the session's replay and the
// highest level played in it so far.
static uint32_t gameStart;
static int32_t levelReached;
static int32_t sessionLevel;  // the highest of every game since start-up
static bool endedThisFrame;
// The game in progress, counted before its end: its entry's name (empty
// when not kept), its score then and the high score before it.
static bool countedEarly;
static std::string countedName;
static int32_t countedScore;
static int32_t highScoreBeforeCount;

BestTable* BestGamesInPlay()
{
    return &table;
}

void SetBestGamesClock(BestDateNow now)
{
    dateNow = now;
}

uint32_t BestGamesEnded()
{
    return ended;
}

int BestGamesLastPlace()
{
    return lastPlace;
}

// A game of the player's from start-up (not a watched replay).
static void BestGamesSessionStarted()
{
    gameStart = 0;
    levelReached = level;
    sessionLevel = level;
    endedThisFrame = false;
    countedEarly = false;
}

// A message timer's end runs BeginRound before tick k.
static bool MessageEndsBefore(uint64_t k)
{
    for (int id : {TIMER_LONG_MESSAGE, TIMER_SHORT_MESSAGE})
        if (frameTimers[id].running && frameTimers[id].due <= k)
            return true;
    return false;
}

// Whether BeginRound takes its new-game branch in tick k: the ship's
// counter at 0 when the message ends, as New Game or a size key leaves it
// in the same tick. A function key is refused while the message shows.
static bool TickEndsGame(uint32_t k, const ScriptItem* commands, size_t count)
{
    if (!MessageEndsBefore(k))
        return false;
    for (size_t i = 0; i < count; i++) {
        uint8_t name = commands[i].name;
        if (name == NAME_NEW_GAME || name == NAME_SMALLER || name == NAME_LARGER ||
            name == NAME_NORMAL)
            return true;
    }
    return ship->counter == 0;
}

// The game in progress, its replay through lastFrame, into the table.
static void EnterGame(uint32_t lastFrame)
{
    lastPlace = 0;
    if (score <= 0)
        return;
    BestGame game;
    game.score = score;
    game.level = level > levelReached ? level : levelReached;
    char date[BEST_DATE_SIZE] = "";
    if (dateNow)
        dateNow(date);
    date[BEST_DATE_SIZE - 1] = '\0';
    game.date = date;
    game.startFrame = gameStart;
    game.endFrame = lastFrame;
    size_t length = ShellReplayText(nullptr, 0);
    game.replay.assign(length + 1, '\0');
    ShellReplayText(&game.replay[0], game.replay.size());
    game.replay.resize(length);
    game.name = BestReplayName(game.replay);
    size_t stateLength;
    const char* state = ShellLastStateLine(&stateLength);
    if (stateLength > 0)
        game.state.assign(state, stateLength - 1);
    game.replayLevel = level > sessionLevel ? level : sessionLevel;
    lastPlace = InsertBestGame(&table, game);
}

// A game counted early that went on all the same: what it scored since
// replaces the entry, which a store may hold already (the table withdraws
// it from there too), only when it differs.
static bool CountedAlready()
{
    if (!countedEarly)
        return false;
    countedEarly = false;
    if (score == countedScore)
        return true;
    std::vector<BestGame>& games = table.games;
    games.erase(std::remove_if(games.begin(), games.end(),
                               [](const BestGame& g) { return g.name == countedName; }),
                games.end());
    if (!countedName.empty())
        table.withdrawn.push_back(countedName);
    return false;
}

// Before tick k: when it ends a game, the game goes into the table, its
// replay taken while the recording still ends at tick k - 1.
static void BestGamesBeforeFrame(uint32_t k, const ScriptItem* commands, size_t count)
{
    // The frames run as they would have without the count.
    if (countedEarly)
        highScore = highScoreBeforeCount;
    endedThisFrame = TickEndsGame(k, commands, count);
    if (!endedThisFrame)
        return;
    ended++;
    if (!CountedAlready())
        EnterGame(k - 1);
    gameStart = k;
}

bool PlayersGameIsOver()
{
    return !ShellPlayingReplay() && ship->counter == 0;
}

void CountGameThatIsOver()
{
    if (!PlayersGameIsOver())
        return;
    if (countedEarly) {
        // The frames since ran from the high score before the count; the
        // points they brought (a shot still flying) count again.
        highScore = highScoreBeforeCount;
        if (CountedAlready()) {
            KeepScoreOfGameOver();
            countedEarly = true;
            return;
        }
    }
    highScoreBeforeCount = highScore;
    KeepScoreOfGameOver();
    EnterGame((uint32_t)FramesRun());
    countedEarly = true;
    countedScore = score;
    countedName = lastPlace > 0 ? table.games[(size_t)lastPlace - 1].name : "";
}

static void BestGamesAfterFrame()
{
    if (endedThisFrame || level > levelReached)
        levelReached = level;
    if (level > sessionLevel)
        sessionLevel = level;
    endedThisFrame = false;
}

void KeepBestGames()
{
    ShellSetPlayerGameHooks(
        PlayerGameHooks{BestGamesSessionStarted, BestGamesBeforeFrame, BestGamesAfterFrame});
}

bool WatchBestGame(int index, char* error, size_t errorSize)
{
    if (index < 0 || (size_t)index >= table.games.size()) {
        snprintf(error, errorSize, "there is no game %d in the table", index + 1);
        return false;
    }
    // The table may change while the game plays; the replay is the shell's now.
    const BestGame& game = table.games[(size_t)index];
    if (!ShellStartReplay(game.replay.data(), game.replay.size(), error, errorSize))
        return false;
    ShellSkipTo(game.startFrame);
    return true;
}
