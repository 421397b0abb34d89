// Frames woken at the display's beat: the clock's ticks land on the beat,
// several run per beat when the period is shorter, none is made up after a
// stall; and the status strip wraps on a view too narrow for its row.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "shell/picture/status_strip.h"
#include "shell/session/clock.h"
#include "shell/session/session.h"

namespace {

// The animation frames of a 60 Hz display in whole milliseconds, as the
// page hands them on: 16 or 17 apart, each a hair before its time, so that
// the third is at 49 ms, not 50.
uint64_t Beat(int n)
{
    return 1000 + ((uint64_t)n * 1000 - (n > 0 ? 1 : 0)) / 60;
}

const uint64_t EARLY = 8;     // half the display's interval
const uint64_t CATCH_UP = 50; // three of its intervals

}  // namespace

TEST(ShellDisplayBeat, AWholeNumberOfBeatsGivesTheSameBeatEveryTime)
{
    FrameClock c;
    StartFrameClock(&c, 50, Beat(0));
    std::vector<int> beats;
    for (int n = 1; n <= 600; n++) {
        int due = FramesDueAt(&c, Beat(n), EARLY, CATCH_UP);
        ASSERT_LE(due, 1);
        if (due)
            beats.push_back(n);
    }
    ASSERT_EQ(beats.size(), 200u);
    for (size_t i = 1; i < beats.size(); i++)
        EXPECT_EQ(beats[i] - beats[i - 1], 3) << "frame " << i;
}

TEST(ShellDisplayBeat, ShortPeriodsRunEveryDueFrameAtTheClocksSpeed)
{
    // 10 ms on 60 Hz: 100 frames a second, one or two a beat; on 30 Hz,
    // three or four.
    for (int step : {1, 2}) {
        FrameClock c;
        StartFrameClock(&c, 10, Beat(0));
        int frames = 0, most = 0;
        for (int n = step; n <= 600; n += step) {
            int due = FramesDueAt(&c, Beat(n), EARLY * step, CATCH_UP * step);
            frames += due;
            most = due > most ? due : most;
        }
        EXPECT_NEAR(frames, 1000, 1) << "every " << step << " beats";
        EXPECT_EQ(most, step == 1 ? 2 : 4);
    }
}

TEST(ShellDisplayBeat, NoFrameBeforeItsTimeLessTheEarlyMargin)
{
    FrameClock c;
    StartFrameClock(&c, 50, 0);
    EXPECT_EQ(FramesDueAt(&c, 41, EARLY, CATCH_UP), 0);
    EXPECT_EQ(FramesDueAt(&c, 42, EARLY, CATCH_UP), 1);
    EXPECT_EQ(FramesDueAt(&c, 60, EARLY, CATCH_UP), 0);  // the next is due at 100
    EXPECT_EQ(MsUntilFrame(&c, 60), 40u);
}

TEST(ShellDisplayBeat, AStallGivesOneFrameAndTheNextAPeriodAfterIt)
{
    struct Case {
        int64_t period;
        uint64_t late;
        int frames;
        bool stalled;
    };
    // Late by less than the catch-up (at least a period): every tick due
    // runs; later than that: one frame, and the beat starts again.
    const Case cases[] = {{10, 35, 4, false},  {10, 49, 5, false},  {10, 50, 1, true},
                          {10, 1000, 1, true}, {50, 40, 1, false},  {50, 50, 1, true},
                          {200, 150, 1, false}, {200, 250, 1, true}};
    for (const Case& k : cases) {
        FrameClock c;
        StartFrameClock(&c, k.period, 0);
        uint64_t now = (uint64_t)k.period + k.late;
        EXPECT_EQ(FramesDueAt(&c, now, 0, CATCH_UP), k.frames)
            << k.period << " ms late by " << k.late;
        uint64_t next = k.stalled ? (uint64_t)k.period : (uint64_t)k.period - k.late % (uint64_t)k.period;
        EXPECT_EQ(MsUntilFrame(&c, now), next) << k.period << " ms late by " << k.late;
    }
}

TEST(ShellDisplayBeat, ShellRunsEveryDueFrameAndRestartsAfterAPause)
{
    const char* settings = "[Kravolt]\nDrawDelay=1\n";
    ShellLoadSettings(settings, strlen(settings));
    ShellSetViewSize(800, 620, 1);
    ShellStartGame(7, 800, 600);
    EXPECT_EQ(ShellAdvanceDue(Beat(0), EARLY, CATCH_UP), 0);  // starts the clock
    int frames = 0;
    for (int n = 1; n <= 60; n++)
        frames += ShellAdvanceDue(Beat(n), EARLY, CATCH_UP);
    EXPECT_NEAR(frames, 100, 1);
    EXPECT_EQ(ShellFrameCount(), (uint64_t)frames);
    ShellTogglePause();
    EXPECT_EQ(ShellAdvanceDue(Beat(100), EARLY, CATCH_UP), 0);
    ShellTogglePause();
    // Back from the pause: the clock starts again, no frame is made up.
    EXPECT_EQ(ShellAdvanceDue(Beat(200), EARLY, CATCH_UP), 0);
    int after = 0;
    for (int n = 201; n <= 260; n++)
        after += ShellAdvanceDue(Beat(n), EARLY, CATCH_UP);
    EXPECT_NEAR(after, 100, 1);
}

TEST(ShellStripWrap, RowsForTheViewWidth)
{
    struct Case {
        int32_t width, rows, perRow, height;
    };
    // Four rows at most: a narrower view than 164 cuts them, and keeps its
    // field.
    const Case cases[] = {{800, 1, 32, 20}, {516, 1, 32, 20}, {515, 2, 16, 38},
                          {400, 2, 16, 38}, {320, 2, 16, 38}, {260, 2, 16, 38},
                          {259, 4, 10, 74}, {200, 4, 10, 74}, {164, 4, 10, 74},
                          {163, 4, 10, 74}, {10, 4, 10, 74},  {0, 4, 10, 74}};
    for (const Case& k : cases) {
        StripLayout l = StripLayoutFor(k.width);
        EXPECT_EQ(l.rows, k.rows) << k.width;
        EXPECT_EQ(l.cellsPerRow, k.perRow) << k.width;
        EXPECT_EQ(StripLayoutHeight(l), k.height) << k.width;
        // The rows follow on from each other and cover the line.
        EXPECT_EQ(StripRowStart(l, 0), 0);
        EXPECT_EQ(StripRowStart(l, l.rows), STRIP_LINE_CELLS);
        int32_t widest = 0;
        for (int32_t r = 0; r < l.rows; r++) {
            int32_t cells = StripRowStart(l, r + 1) - StripRowStart(l, r);
            EXPECT_GT(cells, 0) << k.width << " row " << r;
            widest = cells > widest ? cells : widest;
        }
        EXPECT_EQ(widest, l.cellsPerRow) << k.width;
        // From 164 on, every cell of the line has its place within the width.
        if (k.width >= 164) {
            EXPECT_LE(2 * STRIP_MARGIN + widest * STATUS_CELL_SIZE, k.width);
        }
    }
    EXPECT_EQ(ShellStripHeightAt(320, 1), 38);
    EXPECT_EQ(ShellStripHeightAt(640, 2), 76);   // 320 at twice the density
    EXPECT_EQ(ShellStripHeightAt(1100, 2), 40);  // one row
    EXPECT_EQ(ShellStripHeightAt(800, 1), ShellStripHeight(1));
}

namespace {

// The cell at place i of row r of the screen's strip, scale 1.
std::vector<uint8_t> CellOnScreen(const ShellScreen* s, int row, int place)
{
    std::vector<uint8_t> out;
    int top = STRIP_MARGIN + row * (STATUS_CELL_SIZE + STRIP_MARGIN);
    int left = STRIP_MARGIN + place * STATUS_CELL_SIZE;
    for (int y = 0; y < STATUS_CELL_SIZE; y++) {
        const uint8_t* p = s->rgba + (size_t)(top + y) * (size_t)s->pitch + (size_t)left * 4;
        out.insert(out.end(), p, p + STATUS_CELL_SIZE * 4);
    }
    return out;
}

void StartAt(int32_t width, int32_t height)
{
    ShellLoadSettings(nullptr, 0);
    ShellSetViewSize(width, height, 1);
    ShellStartGame(7, width, height - ShellStripHeightAt(width, 1));
    ShellAdvance(1000);
    ASSERT_EQ(ShellAdvance(1050), 1);
}

}  // namespace

TEST(ShellStripWrap, ANarrowViewShowsEveryCellOnTwoRows)
{
    StartAt(800, 620);
    std::vector<std::vector<uint8_t>> line;
    const ShellScreen* wide = ShellPaint();
    for (int i = 0; i < STRIP_LINE_CELLS; i++)
        line.push_back(CellOnScreen(wide, 0, i));

    StartAt(320, 240);
    int32_t w, h;
    ShellFieldSize(&w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240 - 38);
    const ShellScreen* narrow = ShellPaint();
    ASSERT_EQ(narrow->width, 320);
    for (int i = 0; i < STRIP_LINE_CELLS; i++)
        EXPECT_EQ(CellOnScreen(narrow, i / 16, i % 16), line[i]) << "cell " << i;
    // The strip's grey behind and between the rows, the field below it.
    const uint8_t* between = narrow->rgba + (size_t)19 * (size_t)narrow->pitch + 100 * 4;
    EXPECT_EQ(between[0], 192);
    const uint8_t* right = narrow->rgba + (size_t)5 * (size_t)narrow->pitch + 300 * 4;
    EXPECT_EQ(right[0], 192);
    const uint8_t* field = narrow->rgba + (size_t)38 * (size_t)narrow->pitch;
    EXPECT_NE(field[1], 192);
}

TEST(ShellStripWrap, ATinyViewShowsEveryCellOnFourRowsOfWholeGroups)
{
    StartAt(800, 620);
    std::vector<std::vector<uint8_t>> line;
    const ShellScreen* wide = ShellPaint();
    for (int i = 0; i < STRIP_LINE_CELLS; i++)
        line.push_back(CellOnScreen(wide, 0, i));

    StartAt(200, 120);
    int32_t w, h;
    ShellFieldSize(&w, &h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 120 - 74);
    const ShellScreen* tiny = ShellPaint();
    ASSERT_EQ(tiny->width, 200);
    // Level and size; the score; lives and shields; smartbombs.
    const struct {
        int first, last;
    } rows[] = {{0, 7}, {8, 16}, {17, 26}, {27, 31}};
    for (int r = 0; r < 4; r++)
        for (int i = rows[r].first; i <= rows[r].last; i++)
            EXPECT_EQ(CellOnScreen(tiny, r, i - rows[r].first), line[i]) << "cell " << i;
    const uint8_t* field = tiny->rgba + (size_t)74 * (size_t)tiny->pitch;
    EXPECT_NE(field[1], 192);
}

TEST(ShellStripWrap, NarrowingTheWindowIsASizeCommandForTheFieldLeft)
{
    StartAt(800, 620);
    ShellSetViewSize(400, 300, 1);
    ASSERT_EQ(ShellAdvance(1100), 1);
    int32_t w, h;
    ShellFieldSize(&w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300 - 38);
    size_t n = ShellReplayText(nullptr, 0);
    std::string text(n + 1, '\0');
    ShellReplayText(&text[0], text.size());
    EXPECT_NE(text.find("2 Size=400x262"), std::string::npos) << text;
}

TEST(ShellStripWrap, AWholeScreenScalesTheCellsAsTheOriginalScreenShowedThem)
{
    struct Case {
        int32_t width, height, density, scale;
    };
    const Case cases[] = {{640, 480, 1, 1},   {1279, 960, 1, 1},  {1280, 720, 1, 1},
                          {1920, 1080, 1, 2}, {1920, 1200, 1, 2}, {2560, 1440, 1, 3},
                          {3840, 2160, 1, 4}, {3840, 2160, 2, 4}, {1280, 800, 2, 2},
                          {320, 240, 1, 1},   {0, 0, 0, 1},       {800, 600, 3, 3}};
    for (const Case& k : cases)
        EXPECT_EQ(FullscreenStripScale(k.width, k.height, k.density), k.scale)
            << k.width << "x" << k.height << " at " << k.density;
}
