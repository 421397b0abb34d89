// The session's best games: a game ends where BeginRound's new-game branch
// runs (GAME OVER, New Game, a size key, New Game in the very tick a
// message ends) and not at a function key's restart; its entry has the
// score BeginRound compares with the high score, the highest level played
// and a replay through the tick before, which plays to the same state
// lines; a later game of the session is watched from its own start; a
// watched replay ends no game of the player's.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/sys.h"
#include "game/state.h"
#include "shell/formats/replay.h"
#include "shell/loop/sys_timers.h"
#include "shell/session/best_games.h"
#include "shell/session/session.h"

namespace {

const int VK_LEFT = 0x25, VK_SPACE = 0x20, VK_F5 = 0x74;

std::vector<std::string> lines;
uint64_t now;

void Collect(const char* line, size_t length, void*)
{
    lines.emplace_back(line, length);
}

void FakeDate(char date[BEST_DATE_SIZE])
{
    strcpy(date, "2024-05-01 12:34");
}

void Start(uint32_t seed)
{
    BestGamesInPlay()->games.clear();
    SetBestGamesClock(FakeDate);
    KeepBestGames();
    ShellLoadSettings(nullptr, 0);
    ShellSetViewSize(800, 620, 1);
    ShellSetStateLineSink(Collect, nullptr);
    lines.clear();
    ShellStartGame(seed, 800, 600);
    now = 1000;
    ShellAdvance(now);
}

void Tick()
{
    now += 50;
    ASSERT_EQ(ShellAdvance(now), 1);
}

// Ticks until ended games reach count, at most limit frames; false if not.
bool TickUntilEnded(uint32_t count, int limit)
{
    for (int i = 0; i < limit && BestGamesEnded() < count; i++)
        Tick();
    return BestGamesEnded() >= count;
}

// Fires while turning for n ticks, and on until there are points.
void PlayFor(int n)
{
    ShellKeyDown(VK_SPACE, false);
    ShellKeyDown(VK_LEFT, false);
    for (int i = 0; i < n || (score == 0 && i < 2000); i++)
        Tick();
    ShellKeyUp(VK_SPACE);
    ShellKeyUp(VK_LEFT);
}

long Value(const std::string& line, const char* key)
{
    std::string k = std::string("\"") + key + "\":";
    size_t at = line.find(k);
    EXPECT_NE(at, std::string::npos) << key;
    return strtol(line.c_str() + at + k.size(), nullptr, 10);
}

long ShipCounter(const std::string& line)
{
    // "ship":[x,y,vx,vy,heading,spin,counter,color]
    size_t at = line.find("\"ship\":[") + 8;
    for (int comma = 0; comma < 6; comma++)
        at = line.find(',', at) + 1;
    return strtol(line.c_str() + at, nullptr, 10);
}

long HighestLevel(size_t from, size_t through)
{
    long best = 0;
    for (size_t i = from; i <= through; i++)
        best = std::max(best, Value(lines[i], "level"));
    return best;
}

const BestGame* GameStartingAt(uint32_t frame)
{
    for (const BestGame& g : BestGamesInPlay()->games)
        if (g.startFrame == frame)
            return &g;
    return nullptr;
}

// Watches games[index] to its end; the state lines it gave.
std::vector<std::string> Watch(int index)
{
    std::vector<std::string> played = lines;
    lines.clear();
    char error[256] = "";
    EXPECT_TRUE(WatchBestGame(index, error, sizeof error)) << error;
    for (int i = 0; i < 200000 && !ShellReplayFinished(); i++) {
        now += 50;
        ShellAdvance(now);
    }
    EXPECT_TRUE(ShellReplayFinished());
    std::vector<std::string> watched = lines;
    lines = played;
    return watched;
}

TEST(BestGames, GameOverPutsTheGameInTheTableWithItsReplay)
{
    Start(3);
    const uint32_t before = BestGamesEnded();
    // Firing while turning: points, and sooner or later the last life lost.
    ShellKeyDown(VK_SPACE, false);
    ShellKeyDown(VK_LEFT, false);
    ASSERT_TRUE(TickUntilEnded(before + 1, 100000));
    ShellKeyUp(VK_SPACE);
    ShellKeyUp(VK_LEFT);
    ASSERT_EQ(BestGamesInPlay()->games.size(), 1u);
    const BestGame g = BestGamesInPlay()->games[0];
    const uint64_t k = ShellFrameCount();  // the tick that began the next game

    EXPECT_EQ(g.endFrame, k - 1);
    EXPECT_EQ(g.startFrame, 0u);
    EXPECT_EQ(BestGamesLastPlace(), 1);
    EXPECT_EQ(ShipCounter(lines[k - 1]), 0);  // GAME OVER
    EXPECT_GT(g.score, 0);
    EXPECT_EQ(g.score, Value(lines[k - 1], "score"));
    EXPECT_EQ(g.level, HighestLevel(0, k - 1));
    EXPECT_EQ(g.date, "2024-05-01 12:34");
    EXPECT_EQ(g.name, BestReplayName(g.replay));
    // The next game's first tick: three lives, no points, the high score raised.
    EXPECT_EQ(ShipCounter(lines[k]), 3);
    EXPECT_EQ(Value(lines[k], "score"), 0);
    EXPECT_EQ(highScore, g.score);

    ReplayOptions o;
    KeyScript script;
    char error[256] = "";
    ASSERT_TRUE(ParseReplay(g.replay.data(), g.replay.size(), &o, &script, error, sizeof error))
        << error;
    EXPECT_EQ(o.frames, k - 1);
    EXPECT_EQ(o.seed, 3u);
    std::vector<std::string> watched = Watch(0);
    ASSERT_EQ(watched.size(), k);
    for (size_t i = 0; i < k; i++)
        ASSERT_EQ(watched[i], lines[i]) << "frame " << i;
    EXPECT_EQ(BestGamesEnded(), before + 1);  // the watched game's end is no game of the player's
}

TEST(BestGames, NewGameAndASizeKeyEndGamesAndEachBeginsWhereTheLastEnded)
{
    Start(5);
    const uint32_t before = BestGamesEnded();
    PlayFor(150);
    ShellNewGame();
    ASSERT_TRUE(TickUntilEnded(before + 1, 200));  // the GAME OVER message: 80 ticks
    const uint64_t k1 = ShellFrameCount();
    ASSERT_NE(GameStartingAt(0), nullptr);
    const BestGame first = *GameStartingAt(0);
    EXPECT_EQ(first.endFrame, k1 - 1);
    EXPECT_GT(first.score, 0);
    EXPECT_EQ(first.score, Value(lines[k1 - 1], "score"));

    PlayFor(250);
    ShellChar('+');
    ASSERT_TRUE(TickUntilEnded(before + 2, 200));  // the SIZE message: 50 ticks
    const uint64_t k2 = ShellFrameCount();
    ASSERT_EQ(BestGamesInPlay()->games.size(), 2u);
    ASSERT_NE(GameStartingAt((uint32_t)k1), nullptr);
    const BestGame second = *GameStartingAt((uint32_t)k1);
    EXPECT_EQ(second.endFrame, k2 - 1);
    EXPECT_EQ(second.score, Value(lines[k2 - 1], "score"));
    EXPECT_EQ(second.level, HighestLevel(k1, k2 - 1));
    EXPECT_EQ(highScore, std::max(first.score, second.score));
    EXPECT_EQ(BestGamesInPlay()->games[0].score, highScore);

    // Watched, the first game's frames run through at once, unseen at game speed.
    int index = BestGamesInPlay()->games[0].startFrame == k1 ? 0 : 1;
    std::vector<std::string> played = lines;
    lines.clear();
    char error[256] = "";
    ASSERT_TRUE(WatchBestGame(index, error, sizeof error)) << error;
    while (ShellFrameCount() < k1)
        ASSERT_EQ(ShellAdvance(now), 1);  // no time passes
    EXPECT_EQ(ShellFrameCount(), k1);
    EXPECT_EQ(ShellAdvance(now), 0);  // from here on at game speed
    lines.swap(played);
    std::vector<std::string> watched = Watch(index);
    ASSERT_EQ(watched.size(), k2);
    for (size_t i = 0; i < k2; i++)
        ASSERT_EQ(watched[i], lines[i]) << "frame " << i;
}

TEST(BestGames, AFunctionKeyRestartGoesOnWithTheSameGame)
{
    Start(8);
    const uint32_t before = BestGamesEnded();
    Tick();
    ShellKeyDown(VK_F5, false);
    ShellKeyUp(VK_F5);
    for (int i = 0; i < 60; i++)
        Tick();
    PlayFor(60);  // points after the restart, which set the score to 0
    EXPECT_EQ(BestGamesEnded(), before);
    EXPECT_EQ(level, 5);
    ASSERT_GT(score, 0);
    ShellNewGame();
    ASSERT_TRUE(TickUntilEnded(before + 1, 200));
    ASSERT_EQ(BestGamesInPlay()->games.size(), 1u);
    EXPECT_EQ(BestGamesInPlay()->games[0].level, 5);
    EXPECT_EQ(BestGamesInPlay()->games[0].startFrame, 0u);
    // The next game counts its own levels from its start.
    const uint64_t k1 = ShellFrameCount();
    PlayFor(100);
    ASSERT_GT(score, 0);
    ShellNewGame();
    ASSERT_TRUE(TickUntilEnded(before + 2, 200));
    ASSERT_NE(GameStartingAt((uint32_t)k1), nullptr);
    EXPECT_EQ(GameStartingAt((uint32_t)k1)->level, 1);
}

TEST(BestGames, NewGameInTheTickAMessageEndsEndsTheGameThere)
{
    Start(4);
    const uint32_t before = BestGamesEnded();
    // Firing while turning the ship is hit sooner or later; wait for a lost
    // life with lives left (the counter negative until the restart).
    bool waiting = false;
    ShellKeyDown(VK_SPACE, false);
    ShellKeyDown(VK_LEFT, false);
    for (int i = 0; i < 100000 && !waiting; i++) {
        Tick();
        waiting = ship->counter < 0 && transitionPending == 1;
    }
    ShellKeyUp(VK_SPACE);
    ShellKeyUp(VK_LEFT);
    ASSERT_TRUE(waiting);
    auto dueNext = [] {
        for (int id : {TIMER_LONG_MESSAGE, TIMER_SHORT_MESSAGE})
            if (frameTimers[id].running && frameTimers[id].due == ShellFrameCount() + 1)
                return true;
        return false;
    };
    while (!dueNext())
        Tick();
    const long points = score;
    ASSERT_GT(points, 0);
    ShellNewGame();
    Tick();
    EXPECT_EQ(BestGamesEnded(), before + 1);
    const uint64_t k = ShellFrameCount();
    EXPECT_EQ(ShipCounter(lines[k]), 3);
    ASSERT_EQ(BestGamesInPlay()->games.size(), 1u);
    EXPECT_EQ(BestGamesInPlay()->games[0].score, points);
    EXPECT_EQ(BestGamesInPlay()->games[0].endFrame, k - 1);
    EXPECT_EQ(highScore, points);
}

TEST(BestGames, AWatchedReplayEndsNoGameOfThePlayers)
{
    Start(6);
    PlayFor(150);
    ASSERT_GT(score, 0);
    ShellNewGame();
    const uint32_t before = BestGamesEnded();
    ASSERT_TRUE(TickUntilEnded(before + 1, 200));
    for (int i = 0; i < 20; i++)
        Tick();
    size_t n = ShellReplayText(nullptr, 0);
    std::string replay(n + 1, '\0');
    ShellReplayText(&replay[0], replay.size());
    replay.resize(n);
    ASSERT_NE(replay.find("NewGame"), std::string::npos);
    char error[256] = "";
    ASSERT_TRUE(ShellStartReplay(replay.data(), replay.size(), error, sizeof error)) << error;
    while (!ShellReplayFinished()) {
        now += 50;
        ShellAdvance(now);
    }
    EXPECT_EQ(BestGamesEnded(), before + 1);
    EXPECT_EQ(BestGamesInPlay()->games.size(), 1u);
    ShellSetStateLineSink(nullptr, nullptr);
}

// Ticks until the player's game is over: the ship's counter at 0.
bool TickUntilOver(int limit)
{
    for (int i = 0; i < limit && ship->counter != 0; i++)
        Tick();
    return ship->counter == 0;
}

TEST(BestGames, AGameThatIsOverCountsWhenLeftAndLeavesItsFramesAsTheyWere)
{
    struct Case {
        const char* how;
        char command;  // 'n' New Game, '+' a size key, else the last life lost
    };
    for (const Case& c : {Case{"GAME OVER", 0}, Case{"New Game", 'n'}, Case{"a size key", '+'}}) {
        SCOPED_TRACE(c.how);
        Start(c.command ? 5 : 3);
        const uint32_t before = BestGamesEnded();
        const int32_t high = highScore;
        ShellKeyDown(VK_SPACE, false);
        ShellKeyDown(VK_LEFT, false);
        if (c.command) {
            PlayFor(150);
            if (c.command == 'n')
                ShellNewGame();
            else
                ShellChar('+');
            Tick();
        }
        ASSERT_TRUE(TickUntilOver(100000));
        ShellKeyUp(VK_SPACE);
        ShellKeyUp(VK_LEFT);
        ASSERT_GT(score, high);
        const uint64_t k = ShellFrameCount();
        CountGameThatIsOver();
        CountGameThatIsOver();  // once only
        ASSERT_EQ(BestGamesInPlay()->games.size(), 1u);
        const BestGame g = BestGamesInPlay()->games[0];
        EXPECT_EQ(g.score, score);
        EXPECT_EQ(g.endFrame, k);
        EXPECT_EQ(highScore, score);  // for the save that follows
        EXPECT_EQ(BestGamesEnded(), before);
        // Should the game go on, its frames are those it had without the
        // count, and its end at the next round adds no second entry.
        ASSERT_TRUE(TickUntilEnded(before + 1, 200));
        ASSERT_EQ(BestGamesInPlay()->games.size(), 1u);
        const uint64_t end = ShellFrameCount();
        for (uint64_t i = k + 1; i < end; i++)
            ASSERT_EQ(Value(lines[i], "highScore"), high) << "frame " << i;
        EXPECT_EQ(Value(lines[end], "highScore"), Value(lines[end - 1], "score"));
        EXPECT_EQ(BestGamesInPlay()->games[0].score, Value(lines[end - 1], "score"));
        std::vector<std::string> watched = Watch(0);
        const uint32_t last = BestGamesInPlay()->games[0].endFrame;
        ASSERT_EQ(watched.size(), last + 1u);
        for (size_t i = 0; i <= last; i++)
            ASSERT_EQ(watched[i], lines[i]) << "frame " << i;
    }
}

// Points can still come once the last life is lost (a shot in flight): a
// game counted at its GAME OVER and left later counts with them, once, and
// the entry counted first is withdrawn, from a store too.
TEST(BestGames, PointsAfterTheCountReplaceItsEntryWhenTheGameIsLeft)
{
    Start(3);
    const int32_t high = highScore;
    ShellKeyDown(VK_SPACE, false);
    ShellKeyDown(VK_LEFT, false);
    ASSERT_TRUE(TickUntilOver(100000));
    ShellKeyUp(VK_SPACE);
    ShellKeyUp(VK_LEFT);
    ASSERT_GT(score, high);
    CountGameThatIsOver();
    ASSERT_EQ(BestGamesInPlay()->games.size(), 1u);
    const BestTable atCount = *BestGamesInPlay();
    Tick();  // a frame runs from the high score before the count
    EXPECT_EQ(highScore, high);
    score += 25;  // what the shot still flying brought
    CountGameThatIsOver();
    const BestTable& table = *BestGamesInPlay();
    ASSERT_EQ(table.games.size(), 1u);
    EXPECT_EQ(table.games[0].score, score);
    EXPECT_EQ(highScore, score);
    EXPECT_NE(table.games[0].name, atCount.games[0].name);
    BestTable merged = table;
    MergeBestTables(&merged, atCount);
    ASSERT_EQ(merged.games.size(), 1u);
    EXPECT_EQ(merged.games[0].score, score);
    // Left again with nothing more: the same entry, once.
    CountGameThatIsOver();
    ASSERT_EQ(BestGamesInPlay()->games.size(), 1u);
    EXPECT_EQ(BestGamesInPlay()->games[0].name, merged.games[0].name);
    EXPECT_EQ(highScore, score);
    ShellSetStateLineSink(nullptr, nullptr);
}

TEST(BestGames, NothingCountsEarlyWhileInPlayOrWatchingAndNoPointsNeverCount)
{
    Start(9);
    const uint32_t before = BestGamesEnded();
    PlayFor(40);
    ASSERT_GT(ship->counter, 0);
    const int32_t high = highScore;
    CountGameThatIsOver();  // a game in play
    EXPECT_TRUE(BestGamesInPlay()->games.empty());
    EXPECT_EQ(highScore, high);

    Start(9);
    ShellNewGame();  // no points
    Tick();
    CountGameThatIsOver();
    ASSERT_TRUE(TickUntilEnded(before + 1, 200));
    EXPECT_TRUE(BestGamesInPlay()->games.empty());
    EXPECT_EQ(BestGamesLastPlace(), 0);

    PlayFor(150);
    ASSERT_GT(score, 0);
    ShellNewGame();
    ASSERT_TRUE(TickUntilEnded(before + 2, 200));
    ASSERT_EQ(BestGamesInPlay()->games.size(), 1u);
    std::string replay = BestGamesInPlay()->games[0].replay;
    char error[256] = "";
    ASSERT_TRUE(ShellStartReplay(replay.data(), replay.size(), error, sizeof error)) << error;
    while (ship->counter != 0 && !ShellReplayFinished()) {
        now += 50;
        ShellAdvance(now);
    }
    ASSERT_EQ(ship->counter, 0);  // the watched game's New Game
    CountGameThatIsOver();
    EXPECT_EQ(BestGamesInPlay()->games.size(), 1u);
    ShellSetStateLineSink(nullptr, nullptr);
}

}  // namespace
