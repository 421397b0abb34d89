// What a watched replay shows and what the keys do to it: WATCHING over the
// field while it plays, REPLAY ENDED at its end, both at paint time only (the
// state lines are those of a replay never painted); 1, 2 and 4 set its
// speed and nothing else; Esc does not pause it; the high score shown stays
// the player's. And a frontend's first frame at once.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "game/state.h"
#include "shell/picture/paint_notes.h"
#include "shell/session/keymap.h"
#include "shell/session/session.h"

namespace {

const int32_t VIEW_W = 800, VIEW_H = 620, STRIP = 20;

// A long replay of a thin window: fitted into the view it is a column in the
// middle, so that what is not black beside it is drawn over the field.
std::string ThinReplay(int frames, int hiscore)
{
    return "# kravolt replay: --seed 5 --frames " + std::to_string(frames) +
           " --width 40 --height 600 --field 0 --draw-delay 50 --hiscore " +
           std::to_string(hiscore) + "\n1-20 Fire\n30-60 Clockwise\n";
}

std::vector<std::string> collected;

void Collect(const char* line, size_t length, void*)
{
    collected.push_back(std::string(line, length));
}

void Watch(const std::string& replay)
{
    char error[256] = "";
    ASSERT_TRUE(ShellStartReplay(replay.data(), replay.size(), error, sizeof error)) << error;
}

// Rows of the field (0 at its top) with pixels not black beside the column.
std::vector<int32_t> DrawnOverRows(int* count)
{
    const ShellScreen* s = ShellPaint();
    std::vector<int32_t> rows;
    *count = 0;
    for (int32_t y = STRIP; y < s->height; y++) {
        bool any = false;
        const uint8_t* row = s->rgba + (size_t)y * (size_t)s->pitch;
        for (int32_t x = 0; x < s->width; x++) {
            if (x > s->width / 2 - 24 && x < s->width / 2 + 24)
                continue;
            const uint8_t* p = row + 4 * x;
            if (p[0] || p[1] || p[2]) {
                any = true;
                ++*count;
            }
        }
        if (any)
            rows.push_back(y - STRIP);
    }
    return rows;
}

// Plays a replay to its end, painting after every frame when asked, and
// pressing keys at the frames given.
std::vector<std::string> Played(const std::string& replay, bool paint,
                                const std::vector<std::pair<int, int>>& keys)
{
    collected.clear();
    ShellLoadSettings(nullptr, 0);
    ShellSetStateLineSink(Collect, nullptr);
    ShellSetViewSize(VIEW_W, VIEW_H, 1);
    Watch(replay);
    uint64_t now = 1000;
    for (int guard = 0; !ShellReplayFinished() && guard < 100000; guard++) {
        for (auto k : keys)
            if ((uint64_t)k.first == ShellFrameCount()) {
                ShellKeyDown(k.second, false);
                ShellKeyUp(k.second);
            }
        now += 5;
        if (ShellAdvance(now) && paint)
            ShellPaint();
    }
    ShellSetStateLineSink(nullptr, nullptr);
    return collected;
}

}  // namespace

TEST(Watching, WatchingShowsAlongTheFieldsTopAndReplayEndedInItsMiddle)
{
    ShellLoadSettings(nullptr, 0);
    ShellSetViewSize(VIEW_W, VIEW_H, 1);
    Watch(ThinReplay(30, 0));
    uint64_t now = 1000;
    ShellAdvance(now);
    for (int i = 0; i < 5; i++)
        ShellAdvance(now += 50);
    int count = 0;
    std::vector<int32_t> rows = DrawnOverRows(&count);
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(rows.back(), 60);  // the top tenth
    EXPECT_GT(count, 100);
    while (!ShellReplayFinished())
        ShellAdvance(now += 50);
    rows = DrawnOverRows(&count);
    ASSERT_FALSE(rows.empty());
    EXPECT_GT(rows.front(), 600 / 4);
    EXPECT_LT(rows.back(), 600 * 3 / 4);
    EXPECT_GT(count, 300);
    // The game stands at its end under the notice.
    EXPECT_EQ(ShellAdvance(now += 500), 0);
    EXPECT_EQ(ShellFrameCount(), 30u);
}

TEST(Watching, ThePaintingAndTheSpeedKeysLeaveEveryStateLineAsItWas)
{
    const std::string replay = ThinReplay(300, 0);
    std::vector<std::string> bare = Played(replay, false, {});
    ASSERT_EQ(bare.size(), 301u);
    const int VK_NUMPAD4 = 0x64;
    std::vector<std::string> shown =
        Played(replay, true, {{10, '4'}, {50, '2'}, {90, VK_NUMPAD4}, {150, '1'}, {200, '3'}});
    EXPECT_EQ(shown, bare);
}

TEST(Watching, FourTimesTheSpeedRunsAFrameEveryQuarterPeriodAndOneGoesBack)
{
    ShellLoadSettings(nullptr, 0);
    ShellSetViewSize(VIEW_W, VIEW_H, 1);
    Watch(ThinReplay(1000, 0));
    uint64_t now = 1000;
    ShellAdvance(now);
    struct Case {
        int key;        // 0: none
        uint64_t wait;  // ms until the next frame once the clock runs
    };
    // Keys that are no speed (3, 5, 8) change nothing.
    const Case cases[] = {{0, 50}, {'4', 12}, {'3', 12}, {'2', 25}, {'5', 25},
                          {0x61, 50}, {'8', 50}, {0x64, 12}, {'1', 50}};
    for (const Case& c : cases) {
        if (c.key)
            ShellKeyDown(c.key, false);
        ShellAdvance(now);  // the clock starts again at the new pace
        EXPECT_EQ(ShellMsUntilNextFrame(now), c.wait) << c.key;
        uint64_t before = ShellFrameCount();
        now += c.wait;
        EXPECT_EQ(ShellAdvance(now), 1) << c.key;
        EXPECT_EQ(ShellFrameCount(), before + 1);
    }
    // A player's game takes the digits as keys like any other.
    ShellStartGame(7, VIEW_W, VIEW_H - STRIP);
    ShellKeyDown('4', false);
    ShellAdvance(now);
    EXPECT_EQ(ShellMsUntilNextFrame(now), 50u);
    ShellKeyUp('4');
}

TEST(Watching, EscDoesNotPauseAWatchedReplayAndAPlayersGameStillPauses)
{
    ShellLoadSettings(nullptr, 0);
    ShellSetViewSize(VIEW_W, VIEW_H, 1);
    Watch(ThinReplay(1000, 0));
    ShellKeyDown(VK_ESCAPE_KEY, false);
    EXPECT_FALSE(ShellPaused());
    // The caption names the watch's keys, not the pause.
    EXPECT_NE(strstr(ShellWindowTitle(), "watching a replay: 1, 2, 4 its speed, Esc stops"),
              nullptr)
        << ShellWindowTitle();
    ShellStartGame(7, VIEW_W, VIEW_H - STRIP);
    EXPECT_NE(strstr(ShellWindowTitle(), "Esc pause"), nullptr) << ShellWindowTitle();
    ShellKeyDown(VK_ESCAPE_KEY, false);
    EXPECT_TRUE(ShellPaused());
    ShellTogglePause();
}

TEST(Watching, TheHighScoreShownStaysThePlayers)
{
    std::string ini = "[Kravolt]\nHiScore=dword:4242\n";
    ShellLoadSettings(ini.data(), ini.size());
    ShellSetViewSize(VIEW_W, VIEW_H, 1);
    // Watched before any game of the player's: the stored one.
    Watch(ThinReplay(100, 99999));
    EXPECT_EQ(highScore, 99999);  // the game watched plays with its own
    EXPECT_EQ(ShellShownHighScore(), 4242);
    ShellShowHighScore(true);
    std::vector<uint8_t> watched(ShellPaint()->rgba, ShellPaint()->rgba + VIEW_W * 4 * STRIP);
    // In the player's game the score reached, kept through two watches.
    ShellStartGame(7, VIEW_W, VIEW_H - STRIP);
    highScore = 5000;
    Watch(ThinReplay(100, 99999));
    EXPECT_EQ(ShellShownHighScore(), 5000);
    Watch(ThinReplay(100, 12));
    EXPECT_EQ(ShellShownHighScore(), 5000);
    // The strip's line is the player's game's, not the replay's.
    ShellStartGame(7, VIEW_W, VIEW_H - STRIP);
    EXPECT_EQ(ShellShownHighScore(), 4242);
    ShellAdvance(1000);
    ShellAdvance(1050);
    Watch(ThinReplay(100, 99999));
    ShellAdvance(2000);
    ShellAdvance(2050);
    const ShellScreen* s = ShellPaint();
    std::vector<uint8_t> again(s->rgba, s->rgba + VIEW_W * 4 * STRIP);
    // Right of the cells: the high score's line.
    const size_t right = (size_t)(VIEW_W - 200) * 4;
    for (int y = 0; y < STRIP; y++)
        EXPECT_EQ(memcmp(&watched[y * VIEW_W * 4 + right], &again[y * VIEW_W * 4 + right], 200 * 4),
                  0)
            << "row " << y;
    // A player's game with the replay's high score shows it.
    ShellStartGame(7, VIEW_W, VIEW_H - STRIP);
    highScore = 99999;
    s = ShellPaint();
    std::vector<uint8_t> other(s->rgba, s->rgba + VIEW_W * 4 * STRIP);
    bool differs = false;
    for (int y = 0; y < STRIP; y++)
        differs |= memcmp(&watched[y * VIEW_W * 4 + right], &other[y * VIEW_W * 4 + right],
                          200 * 4) != 0;
    EXPECT_TRUE(differs);
    ShellShowHighScore(false);
}

TEST(FirstFrame, AClockStartedNowRunsTheFirstFrameBeforeAnyWait)
{
    for (bool atOnce : {false, true}) {
        ShellLoadSettings(nullptr, 0);
        ShellSetViewSize(VIEW_W, VIEW_H, 1);
        ShellStartGame(7, VIEW_W, VIEW_H - STRIP);
        uint64_t now = 5000;
        if (atOnce)
            ShellStartClockNow(now);
        EXPECT_EQ(ShellMsUntilNextFrame(now), 0u);  // either way: the loop does not wait
        EXPECT_EQ(ShellAdvance(now), atOnce ? 1 : 0);
        EXPECT_EQ(ShellFrameCount(), atOnce ? 1u : 0u);
        // Then a frame every period, as ever.
        EXPECT_EQ(ShellMsUntilNextFrame(now), 50u);
        EXPECT_EQ(ShellAdvance(now + 50), 1);
        EXPECT_EQ(ShellFrameCount(), atOnce ? 2u : 1u);
    }
}
