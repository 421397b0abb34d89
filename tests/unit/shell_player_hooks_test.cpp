// The session tells its hooks of the player's games and of nothing else: a
// game's start, and each frame before and after it, with the tick and the
// commands queued for it while the recording still ends at the tick
// before; a watched replay tells them nothing, and a hook left null does
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/formats/replay.h"
#include "shell/session/session.h"

namespace {

struct Seen {
    int started = 0;
    int after = 0;
    std::vector<uint32_t> ticks;
    std::vector<std::vector<uint8_t>> commands;
    std::vector<uint32_t> recordedThrough;  // the replay's frames at each tick's start
};

Seen seen;

void Started()
{
    seen.started++;
}

void BeforeFrame(uint32_t k, const ScriptItem* commands, size_t count)
{
    seen.ticks.push_back(k);
    std::vector<uint8_t> names;
    for (size_t i = 0; i < count; i++)
        names.push_back(commands[i].name);
    seen.commands.push_back(names);
    std::string text(ShellReplayText(nullptr, 0) + 1, '\0');
    text.resize(ShellReplayText(&text[0], text.size()));
    ReplayOptions heading;
    KeyScript script;
    char error[128] = "";
    ASSERT_TRUE(ParseReplay(text.data(), text.size(), &heading, &script, error, sizeof error))
        << error;
    seen.recordedThrough.push_back(heading.frames);
}

void AfterFrame()
{
    seen.after++;
}

const int FRAMES = 12;

// A player's game of FRAMES frames, "+" typed after the fourth; the clock
// ticks at the default frame delay of 50 ms.
uint64_t PlayAGame(uint64_t now)
{
    ShellLoadSettings(nullptr, 0);
    ShellSetViewSize(800, 620, 1);
    ShellStartGame(7, 800, 600);
    ShellAdvance(now);  // the clock starts
    for (int i = 0; i < FRAMES; i++) {
        now += 50;
        EXPECT_EQ(ShellAdvance(now), 1);
        if (i == 3)
            ShellChar('+');
    }
    return now;
}

TEST(PlayerGameHooks, TellEachFrameOfThePlayersGameBeforeItIsRecorded)
{
    seen = Seen{};
    ShellSetPlayerGameHooks(PlayerGameHooks{Started, BeforeFrame, AfterFrame});
    PlayAGame(1000);
    ShellSetPlayerGameHooks(PlayerGameHooks{});
    EXPECT_EQ(seen.started, 1);
    EXPECT_EQ(seen.after, FRAMES);
    ASSERT_EQ(seen.ticks.size(), (size_t)FRAMES);
    for (int i = 0; i < FRAMES; i++) {
        EXPECT_EQ(seen.ticks[i], (uint32_t)(i + 1));
        EXPECT_EQ(seen.recordedThrough[i], (uint32_t)i) << "tick " << i + 1;
        std::vector<uint8_t> expected;
        if (i == 4)
            expected.push_back(NAME_SMALLER);
        EXPECT_EQ(seen.commands[i], expected) << "tick " << i + 1;
    }
}

TEST(PlayerGameHooks, AWatchedReplayTellsNothing)
{
    seen = Seen{};
    uint64_t now = PlayAGame(1000);
    std::string replay(ShellReplayText(nullptr, 0) + 1, '\0');
    replay.resize(ShellReplayText(&replay[0], replay.size()));

    ShellSetPlayerGameHooks(PlayerGameHooks{Started, BeforeFrame, AfterFrame});
    char error[128] = "";
    ASSERT_TRUE(ShellStartReplay(replay.data(), replay.size(), error, sizeof error)) << error;
    int ran = 0;
    for (int i = 0; i < 10 * FRAMES && !ShellReplayFinished(); i++) {
        now += 50;
        ran += ShellAdvance(now);
    }
    ShellSetPlayerGameHooks(PlayerGameHooks{});
    EXPECT_TRUE(ShellReplayFinished());
    EXPECT_EQ(ran, FRAMES);
    EXPECT_EQ(seen.started, 0);
    EXPECT_EQ(seen.after, 0);
    EXPECT_TRUE(seen.ticks.empty());
}

TEST(PlayerGameHooks, HooksLeftNullDoNothing)
{
    seen = Seen{};
    ShellSetPlayerGameHooks(PlayerGameHooks{nullptr, BeforeFrame, nullptr});
    PlayAGame(1000);
    ShellSetPlayerGameHooks(PlayerGameHooks{});
    EXPECT_EQ(seen.started, 0);
    EXPECT_EQ(seen.after, 0);
    EXPECT_EQ(seen.ticks.size(), (size_t)FRAMES);
}

}  // namespace
