// The replay file round trip: a game played through the shell, its replay
// text, that text read back and played by the shell again, frame for frame
// the same state lines; and the text as the runner's reader sees it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "shell/formats/key_script.h"
#include "shell/formats/replay.h"
#include "shell/session/session.h"

namespace {

// Plays a scripted game through the shell on a made-up clock and feeds the resulting replay text
// back, to the shell for a line by line comparison and to ParseReplay for its heading and items.
// The gathered lines and the clock are globals shared by the tests, so the lines are copied or
// cleared before another run fills them. The sink has to be set before a game or replay starts, or
// the line of frame 0 is missed.
const int VK_TAB = 0x09, VK_LEFT = 0x25, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_UP = 0x26;
const int VK_SPACE = 0x20, VK_S = 'S', VK_F3 = 0x72, VK_F7 = 0x76, VK_ESCAPE = 0x1B;

std::vector<std::string> lines;

void Collect(const char* line, size_t length, void*)
{
    lines.emplace_back(line, length);
}

uint64_t now;

void Tick()
{
    // A step of 50 equals the draw delay, so exactly one frame falls due per call.
    now += 50;
    ASSERT_EQ(ShellAdvance(now), 1);
}

// A game with every kind of control and command, a pause and two resizes.
std::string PlayGame()
{
    ShellLoadSettings(nullptr, 0);
    ShellSetViewSize(800, 620, 1);
    ShellSetStateLineSink(Collect, nullptr);
    lines.clear();
    ShellStartGame(12345, 800, 600);
    now = 0;
    // Gives the shell its starting time, which the first Tick then passes by one delay.
    ShellAdvance(now);
    const int controls[] = {VK_TAB, VK_LEFT, VK_RIGHT, VK_DOWN, VK_UP, VK_SPACE, VK_S};
    for (int step = 0; step < 120; step++) {
        // The two indices run at different rates: step 1 holds Left and Up. At steps 3, 10, 17 and
        // so on they meet, and the same key goes down and up twice.
        int a = controls[step % 7], b = controls[(step * 3 + 1) % 7];
        ShellKeyDown(a, false);
        ShellKeyDown(b, false);
        // Holds last 1 to 4 frames, 300 in all over 120 steps; the Tick closing each step brings
        // the total to 420.
        for (int i = 0; i < 1 + step % 4; i++)
            Tick();
        ShellKeyUp(a);
        ShellKeyUp(b);
        switch (step % 20) {
        case 3: ShellKeyDown(VK_F3, false); break;
        case 6: ShellChar('+'); break;
        case 9: ShellChar('-'); ShellChar('n'); break;
        case 12: ShellNewGame(); break;
        case 15: ShellKeyDown(VK_F7, false); break;
        case 17:
            // The clock leaps 5000 during the pause. Advancing at that same time after the second
            // Esc keeps the leap from being owed as frames, so the next Tick still gets exactly
            // one.
            ShellKeyDown(VK_ESCAPE, false);
            now += 5000;
            ShellAdvance(now);
            ShellKeyDown(VK_ESCAPE, false);
            ShellAdvance(now);
            break;
        }
        // The strip takes 20 rows per unit of scale: 500 rows at scale 1 leave a field of 480, and
        // 760 at scale 2 leave 720.
        if (step == 40)
            ShellSetViewSize(640, 500, 1);
        if (step == 80)
            ShellSetViewSize(1000, 760, 2);
        Tick();
    }
    // The first call measures, the second fills a buffer with one byte to spare, which the resize
    // drops.
    size_t n = ShellReplayText(nullptr, 0);
    std::string text(n + 1, '\0');
    ShellReplayText(&text[0], text.size());
    text.resize(n);
    return text;
}

}  // namespace

TEST(ShellReplay, RecordedGamePlaysBackToTheSameStateLines)
{
    std::string replay = PlayGame();
    std::vector<std::string> played = lines;
    ASSERT_GT(played.size(), 300u);
    EXPECT_EQ(played[0].substr(0, 10), "{\"frame\":0");

    char error[256] = "";
    lines.clear();
    ASSERT_TRUE(ShellStartReplay(replay.data(), replay.size(), error, sizeof error)) << error;
    now = 100000;
    ShellAdvance(now);
    while (!ShellReplayFinished()) {
        now += 50;
        ShellAdvance(now);
    }
    // Equal counts first, so that indexing both lists below stays in range.
    ASSERT_EQ(lines.size(), played.size());
    for (size_t i = 0; i < played.size(); i++)
        ASSERT_EQ(lines[i], played[i]) << "frame " << i;
    ShellSetStateLineSink(nullptr, nullptr);
}

TEST(ShellReplay, TextIsAReplayTheRunnerReads)
{
    std::string replay = PlayGame();
    ShellSetStateLineSink(nullptr, nullptr);
    ReplayOptions o;
    KeyScript script;
    char error[256] = "";
    ASSERT_TRUE(ParseReplay(replay.data(), replay.size(), &o, &script, error, sizeof error))
        << error;
    EXPECT_EQ(o.seed, 12345u);
    EXPECT_EQ(o.frames, lines.size() - 1);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.field, 0);
    EXPECT_EQ(o.drawDelay, 50);
    // Every kind of name is in it, the resizes with their field sizes.
    bool seen[NAME_COUNT] = {};
    std::vector<std::pair<int32_t, int32_t>> sizes;
    for (const ScriptItem& item : script.items) {
        seen[item.name] = true;
        if (item.name == NAME_SIZE)
            sizes.push_back({item.width, item.height});
    }
    for (int name : std::initializer_list<int>{NAME_SHIELD, NAME_CLOCKWISE, NAME_CTR_CLOCKWISE, NAME_THRUST,
                     NAME_REV_THRUST, NAME_FIRE, NAME_BOMB, NAME_F1 + 2, NAME_F1 + 6,
                     NAME_SMALLER, NAME_LARGER, NAME_NORMAL, NAME_NEW_GAME})
        EXPECT_TRUE(seen[name]) << ScriptNameText((uint8_t)name);
    // At twice the density 1000 pixels are too few for the strip's row:
    // its cells wrap into two rows of 36 pixels each (with the margins).
    EXPECT_EQ(sizes, (std::vector<std::pair<int32_t, int32_t>>{{640, 480}, {1000, 684}}));
}

TEST(ShellReplay, NotAReplayIsRefusedWithItsLine)
{
    char error[256] = "";
    const char text[] = "1-40 Fire\n";
    EXPECT_FALSE(ShellStartReplay(text, sizeof text - 1, error, sizeof error));
    EXPECT_NE(std::string(error).find("line 1"), std::string::npos) << error;
}

TEST(ShellReplay, AHeadingsHighScoreBelowZeroCountsAsNone)
{
    // As kravolt-sim takes it: 0 or less is no high score at all.
    ShellLoadSettings(nullptr, 0);
    ShellSetViewSize(800, 620, 1);
    lines.clear();
    ShellSetStateLineSink(Collect, nullptr);
    const std::string text =
        "# kravolt replay: --seed 3 --frames 2 --width 800 --height 600 --field 0 "
        "--draw-delay 50 --hiscore -5\n";
    char error[256] = "";
    ASSERT_TRUE(ShellStartReplay(text.data(), text.size(), error, sizeof error)) << error;
    // Starting the replay has already given the line of frame 0, so no ShellAdvance is needed.
    ShellSetStateLineSink(nullptr, nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("\"highScore\":0,"), std::string::npos) << lines[0];
}
