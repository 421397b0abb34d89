// Text in the stroke font drawn at paint time: the letters follow the
// font's strokes and the game's layout, the pause notice covers the hidden
// field without touching the game (no frame, no glyph, no drawing counted,
// the field's pixels as they were), and the high score shows in the strip
// only where there is room.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "core/draw_tally.h"
#include "core/entity.h"
#include "game/state.h"
#include "render/status_cells.h"
#include "shell/picture/paint_notes.h"
#include "shell/picture/status_strip.h"
#include "shell/picture/stroke_text.h"
#include "shell/picture/sys_raster.h"
#include "shell/session/session.h"

namespace {

const uint32_t INK = 0xffu;

struct Canvas {
    int32_t width, height;
    std::vector<uint32_t> pixels;
    Canvas(int32_t w, int32_t h) : width(w), height(h), pixels((size_t)w * h, 0) {}
    Picture32 picture() { return Picture32{(uint8_t*)pixels.data(), width, height, width * 4}; }
    ClipRect all() const { return ClipRect{0, 0, width, height}; }
    uint32_t at(int32_t x, int32_t y) const { return pixels[(size_t)y * width + x]; }
    // The inked pixels as (x, y) pairs.
    std::vector<std::pair<int32_t, int32_t>> inked() const
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++)
                if (at(x, y) == INK)
                    out.push_back({x, y});
        return out;
    }
};

}  // namespace

TEST(StrokeText, RowsAreLaidOutAsTheGameLaysOutItsGlyphs)
{
    struct Case {
        const char* text;
        int32_t size, width;
    } cases[] = {
        {"", 10, 0},  {"I", 10, 10},  {"II", 10, 25},  {"PAUSED", 10, 85},
        {"A B", 8, 32}, {"I", 0, 0},   {"HI", 7, 17},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrokeTextWidth(c.text, c.size), c.width) << c.text << " at " << c.size;
}

TEST(StrokeText, ALetterFollowsItsStrokeThroughTheFontsPoints)
{
    // "I" is the one stroke from the top centre (b) to the bottom centre (l):
    // a letter 10 wide is 20 high.
    Canvas c(40, 40);
    DrawStrokeText(c.picture(), c.all(), "I", 20, 20, 10, 1, INK);
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (int32_t y = 10; y <= 30; y++)
        expected.push_back({20, y});
    EXPECT_EQ(c.inked(), expected);

    // "-" goes from the middle left (f) to the middle right (h).
    Canvas d(40, 40);
    DrawStrokeText(d.picture(), d.all(), "-", 20, 20, 10, 1, INK);
    expected.clear();
    for (int32_t x = 15; x <= 25; x++)
        expected.push_back({x, 20});
    EXPECT_EQ(d.inked(), expected);

    // "L" is down the left side and along the bottom: its corners are inked,
    // the top right is not.
    Canvas e(40, 40);
    DrawStrokeText(e.picture(), e.all(), "L", 20, 20, 10, 1, INK);
    EXPECT_EQ(e.at(15, 10), INK);
    EXPECT_EQ(e.at(15, 30), INK);
    EXPECT_EQ(e.at(25, 30), INK);
    EXPECT_EQ(e.at(25, 10), 0u);
}

TEST(StrokeText, TheSpaceTakesItsCellAndNothingLeavesTheClip)
{
    // "I I": the second I one and a half cells times two to the right.
    Canvas c(80, 40);
    DrawStrokeText(c.picture(), c.all(), "I I", 40, 20, 10, 1, INK);
    std::vector<int32_t> columns;
    for (auto p : c.inked())
        if (p.second == 20)
            columns.push_back(p.first);
    EXPECT_EQ(columns, (std::vector<int32_t>{25, 55}));

    // Thick strokes near the edges, clipped to a band: nothing outside it.
    Canvas d(30, 30);
    ClipRect band = {5, 8, 25, 22};
    DrawStrokeText(d.picture(), band, "WM", 5, 15, 12, 3, INK);
    ASSERT_FALSE(d.inked().empty());
    for (auto p : d.inked()) {
        EXPECT_GE(p.first, band.left);
        EXPECT_LT(p.first, band.right);
        EXPECT_GE(p.second, band.top);
        EXPECT_LT(p.second, band.bottom);
    }
}

namespace {

uint64_t now;

void StartAt(int32_t width, int32_t height)
{
    ShellLoadSettings(nullptr, 0);
    ShellShowHighScore(false);
    ShellSetViewSize(width, height, 1);
    ShellStartGame(7, width, height - ShellStripHeight(1));
    now = 1000;
    ShellAdvance(now);
}

void Frames(int n)
{
    for (int i = 0; i < n; i++) {
        now += 50;
        ASSERT_EQ(ShellAdvance(now), 1);
    }
}

std::vector<uint8_t> Picture()
{
    const ShellScreen* s = ShellPaint();
    return std::vector<uint8_t>(s->rgba, s->rgba + (size_t)s->pitch * s->height);
}

// Pixels of the field's part of the picture in the title's yellow.
int NoticePixels(const std::vector<uint8_t>& picture, int32_t width)
{
    int n = 0;
    for (size_t i = (size_t)ShellStripHeight(1) * width * 4; i < picture.size(); i += 4)
        n += picture[i] == 255 && picture[i + 1] == 255 && picture[i + 2] == 0;
    return n;
}

int GlyphCount()
{
    int n = 0;
    for (Entity* g = glyphList.head; g; g = g->next)
        n++;
    return n;
}

}  // namespace

TEST(PauseNotice, ShowsOverTheHiddenFieldAndLeavesTheGameAsItWas)
{
    ShellSetStateLineSink([](const char*, size_t, void*) {}, nullptr);
    StartAt(800, 620);
    Frames(3);
    std::vector<uint8_t> before = Picture();
    std::vector<uint8_t> field(fieldBuffer.pixels,
                               fieldBuffer.pixels + (size_t)fieldBuffer.width * fieldBuffer.height);
    DrawTally tally = drawTally;
    int glyphs = GlyphCount();
    uint64_t frames = ShellFrameCount();

    ShellTogglePause();
    std::vector<uint8_t> paused = Picture();
    // The strip stays; the field shows only the notice on black.
    EXPECT_EQ(memcmp(paused.data(), before.data(), (size_t)ShellStripHeight(1) * 800 * 4), 0);
    int notice = NoticePixels(paused, 800);
    EXPECT_GT(notice, 500);
    for (size_t i = (size_t)ShellStripHeight(1) * 800 * 4; i < paused.size(); i += 4) {
        bool black = paused[i] == 0 && paused[i + 1] == 0 && paused[i + 2] == 0;
        bool yellow = paused[i] == 255 && paused[i + 1] == 255 && paused[i + 2] == 0;
        ASSERT_TRUE(black || yellow) << "pixel " << i / 4;
    }
    // Painted again and again while paused: the game never hears of it.
    for (int i = 0; i < 5; i++) {
        now += 50;
        EXPECT_EQ(ShellAdvance(now), 0);
        EXPECT_EQ(Picture(), paused);
    }
    EXPECT_EQ(ShellFrameCount(), frames);
    EXPECT_EQ(GlyphCount(), glyphs);
    EXPECT_EQ(drawTally.polylines, tally.polylines);
    EXPECT_EQ(drawTally.pixels, tally.pixels);
    EXPECT_EQ(drawTally.hash, tally.hash);
    EXPECT_EQ(std::vector<uint8_t>(fieldBuffer.pixels,
                                   fieldBuffer.pixels + field.size()),
              field);

    // Back: the very picture of before.
    ShellTogglePause();
    EXPECT_EQ(Picture(), before);
    ShellSetStateLineSink(nullptr, nullptr);
}

TEST(PauseNotice, ALostFocusShowsPausedWithoutTheKeyToGoOn)
{
    std::string ini = "[Kravolt]\nPauseOnFocusLoss=1\n";
    ShellLoadSettings(ini.data(), ini.size());
    ShellSetViewSize(800, 620, 1);
    ShellStartGame(7, 800, 600);
    now = 1000;
    ShellAdvance(now);
    Frames(1);
    ShellFocusChanged(false);
    int byFocus = NoticePixels(Picture(), 800);
    ShellFocusChanged(true);
    ShellTogglePause();
    int byPlayer = NoticePixels(Picture(), 800);
    ShellTogglePause();
    EXPECT_GT(byFocus, 500);
    EXPECT_GT(byPlayer, byFocus + 100);  // "ESC TO GO ON" under it
}

TEST(PauseNotice, FitsAnyFieldAndATinyOneShowsNothing)
{
    for (int32_t w : {64, 200, 1920}) {
        for (int32_t h : {ShellStripHeight(1) + 16, 300, 1080}) {
            StartAt(w, h);
            ShellTogglePause();
            std::vector<uint8_t> p = Picture();
            ASSERT_EQ(p.size(), (size_t)w * h * 4);
            int n = NoticePixels(p, w);
            if (h - ShellStripHeight(1) >= 32 && w >= 24)
                EXPECT_GT(n, 0) << w << "x" << h;
            else
                EXPECT_EQ(n, 0) << w << "x" << h;
            ShellTogglePause();
        }
    }
}

namespace {

// The strip's part of the picture.
std::vector<uint8_t> Strip()
{
    const ShellScreen* s = ShellPaint();
    return std::vector<uint8_t>(s->rgba, s->rgba + (size_t)s->pitch * ShellStripHeight(1));
}

}  // namespace

TEST(HighScoreNote, ShowsTheAboutBoxLineRightOfTheCells)
{
    StartAt(800, 620);
    Frames(2);
    std::vector<uint8_t> bare = Strip();
    highScore = 1234;
    EXPECT_EQ(Strip(), bare);  // off unless asked

    ShellShowHighScore(true);
    std::vector<uint8_t> shown = Strip();
    // Exactly the line's strokes on the strip's grey, right-aligned.
    Canvas expected(800, ShellStripHeight(1));
    int32_t width = StrokeTextWidth("High Score: 0001234", 6) + 2;
    DrawStrokeText(expected.picture(), expected.all(), "High Score: 0001234",
                   800 - 4 - width / 2, ShellStripHeight(1) / 2, 6, 1, INK);
    int inked = 0;
    for (int32_t y = 0; y < expected.height; y++)
        for (int32_t x = 0; x < 800; x++) {
            const uint8_t* p = &shown[((size_t)y * 800 + x) * 4];
            const uint8_t* b = &bare[((size_t)y * 800 + x) * 4];
            if (expected.at(x, y) == INK) {
                inked++;
                ASSERT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 0) << x << "," << y;
            } else {
                ASSERT_EQ(memcmp(p, b, 4), 0) << x << "," << y;
            }
        }
    EXPECT_GT(inked, 100);
    // Clear of the cells.
    for (int32_t x = 0; x < (STRIP_MARGIN + STATUS_CELL_SIZE * statusCacheLength); x++)
        for (int32_t y = 0; y < ShellStripHeight(1); y++)
            ASSERT_NE(expected.at(x, y), INK);

    // A new high score shows as soon as it is made.
    highScore = 98765;
    EXPECT_NE(Strip(), shown);
    // None, nothing shown.
    highScore = 0;
    EXPECT_EQ(Strip(), bare);
    ShellShowHighScore(false);
}

TEST(HighScoreNote, IsLeftOutWhereTheCellsLeaveNoRoom)
{
    StartAt(560, 620);
    Frames(2);
    std::vector<uint8_t> bare = Strip();
    ShellShowHighScore(true);
    highScore = 1234;
    EXPECT_EQ(Strip(), bare);
    ShellShowHighScore(false);
}

namespace {

// The rows of a canvas that hold ink: the first and the last.
std::pair<int32_t, int32_t> InkedRows(const Canvas& c)
{
    int32_t first = -1, last = -1;
    for (auto p : c.inked()) {
        if (first < 0 || p.second < first)
            first = p.second;
        last = p.second > last ? p.second : last;
    }
    return {first, last};
}

}  // namespace

TEST(WatchingNote, ShowsAlongTheTopOfTheFieldAndNamesTheSpeed)
{
    Canvas plain(800, 620), fast(800, 620);
    ClipRect field = {0, 20, 800, 620};
    DrawWatchingNote(plain.picture(), field, 123, 4567, 1, INK);
    DrawWatchingNote(fast.picture(), field, 123, 4567, 4, INK);
    ASSERT_FALSE(plain.inked().empty());
    // Over the field's top tenth, leaving the game below in sight.
    auto rows = InkedRows(plain);
    EXPECT_GE(rows.first, field.top);
    EXPECT_LT(rows.second, field.top + 60);
    // Its text grows by " AT 4X", and the digits shown are the frames.
    EXPECT_GT(fast.inked().size(), plain.inked().size() + 20);
    Canvas later(800, 620);
    DrawWatchingNote(later.picture(), field, 4567, 4567, 1, INK);
    EXPECT_NE(later.inked(), plain.inked());
    // Nothing of it outside the field.
    for (auto p : fast.inked())
        EXPECT_GE(p.second, field.top);
}

TEST(WatchingNote, FitsAnyFieldAndATinyOneShowsNothing)
{
    for (int32_t w : {64, 200, 800, 1920}) {
        for (int32_t h : {40, 240, 1080}) {
            Canvas c(w, h);
            ClipRect field = {0, 0, w, h};
            DrawWatchingNote(c.picture(), field, 99999, 99999, 2, INK);
            auto inked = c.inked();
            if (h >= 240 && w >= 200) {
                EXPECT_FALSE(inked.empty()) << w << "x" << h;
            }
            if (h < 240) {
                EXPECT_TRUE(inked.empty()) << w << "x" << h;
            }
            // Never cut at the sides: the text is made to fit.
            for (auto p : inked) {
                EXPECT_GT(p.first, 0) << w << "x" << h;
                EXPECT_LT(p.first, w - 1) << w << "x" << h;
            }
        }
    }
}

TEST(ReplayEndedNotice, ShowsInTheMiddleOfTheFieldWithHowToPlay)
{
    Canvas c(800, 620);
    ClipRect field = {0, 20, 800, 620};
    DrawReplayEndedNotice(c.picture(), field, INK);
    auto rows = InkedRows(c);
    ASSERT_GE(rows.first, 0);
    EXPECT_GT(rows.first, 20 + 600 / 4);
    EXPECT_LT(rows.second, 20 + 600 * 3 / 4);
    int32_t left = 800, right = 0;
    for (auto p : c.inked()) {
        left = p.first < left ? p.first : left;
        right = p.first > right ? p.first : right;
    }
    EXPECT_NEAR((left + right) / 2, 400, 8);
    Canvas tiny(20, 20);
    DrawReplayEndedNotice(tiny.picture(), ClipRect{0, 0, 20, 20}, INK);
    EXPECT_TRUE(tiny.inked().empty());
}
