// Watching a replay: the game keeps the replay's own field, its state lines
// whatever the view, while the picture is the view's size with the
// replay's client fitted in; nothing is sized by the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/picture/paint_notes.h"
#include "shell/picture/sys_raster.h"
#include "shell/picture/view_fit.h"
#include "shell/session/session.h"
#include "tests/unit/case_name.h"

namespace {

struct FitCase {
    int32_t cw, ch, vw, vh;
    FieldFrame want;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.cw << "x" << c.ch << "_in_" << c.vw << "x" << c.vh;
}

class ShellFit : public ::testing::TestWithParam<FitCase> {};

}  // namespace

TEST_P(ShellFit, IsTheLargestCentredRectangleOfTheClientsShape)
{
    const FitCase& c = GetParam();
    FieldFrame f = FitClientInView(c.cw, c.ch, c.vw, c.vh);
    EXPECT_EQ(f.left, c.want.left);
    EXPECT_EQ(f.top, c.want.top);
    EXPECT_EQ(f.width, c.want.width);
    EXPECT_EQ(f.height, c.want.height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellFit,
    ::testing::Values(FitCase{800, 600, 800, 600, {0, 0, 800, 600}},
                      FitCase{400, 300, 800, 600, {0, 0, 800, 600}},
                      FitCase{32767, 32767, 800, 600, {100, 0, 600, 600}},
                      FitCase{32767, 32767, 600, 800, {0, 100, 600, 600}},
                      FitCase{1600, 600, 800, 600, {0, 150, 800, 300}},
                      FitCase{640, 480, 1000, 600, {100, 0, 800, 600}},
                      FitCase{3, 2, 10, 10, {0, 1, 10, 7}},  // 6.67 rounds to 7
                      FitCase{1, 32767, 800, 600, {399, 0, 1, 600}},
                      FitCase{32767, 1, 800, 600, {0, 299, 800, 1}},
                      FitCase{800, 600, 0, 600, {0, 0, 0, 0}},
                      FitCase{800, 600, 800, 0, {0, 0, 0, 0}},
                      FitCase{0, 600, 800, 600, {0, 0, 0, 0}}),
    CaseName());

namespace {

std::vector<std::string> lines;

void Collect(const char* line, size_t length, void*)
{
    lines.emplace_back(line, length);
}

uint64_t now;

// Watches text in a view of w x h to its end; the state lines it gave.
std::vector<std::string> Watch(const std::string& text, int32_t w, int32_t h)
{
    ShellLoadSettings(nullptr, 0);
    ShellSetViewSize(w, h, 1);
    ShellSetStateLineSink(Collect, nullptr);
    lines.clear();
    char error[256] = "";
    EXPECT_TRUE(ShellStartReplay(text.data(), text.size(), error, sizeof error)) << error;
    now += 100000;
    ShellAdvance(now);
    for (int i = 0; i < 100000 && !ShellReplayFinished(); i++) {
        now += 50;
        ShellAdvance(now);
    }
    ShellSetStateLineSink(nullptr, nullptr);
    return lines;
}

const char PLAYED[] =
    "# kravolt replay: --seed 99 --frames 400 --width 640 --height 480 --field 0 "
    "--draw-delay 50 --hiscore 0\n"
    "1-150 Fire,Clockwise\n"
    "120 Size=900x300\n"
    "151-250 Thrust,Fire\n"
    "260 Size=300x900\n"
    "300-400 Fire,CtrClockwise\n";

// The pixels the watch's note (WATCHING, or REPLAY ENDED at the end) puts
// over the view's field, drawn alone: 1 where it inks.
std::vector<uint32_t> NotePixels(const ShellScreen* s, uint64_t frames)
{
    std::vector<uint32_t> note((size_t)s->width * s->height, 0);
    Picture32 p = {(uint8_t*)note.data(), s->width, s->height, s->width * 4};
    ClipRect field = {0, ShellStripHeightAt(s->width, 1), s->width, s->height};
    if (ShellReplayFinished())
        DrawReplayEndedNotice(p, field, 1);
    else
        DrawWatchingNote(p, field, ShellFrameCount(), frames, 1, 1);
    return note;
}

// Pixels of the field (below the strip, which wraps on a narrow view) that
// are not black, in the columns [x0, x1) and rows [y0, y1) of the field;
// the watch's note, drawn over the whole view at paint time, left aside.
int Lit(const ShellScreen* s, int x0, int x1, int y0, int y1, uint64_t frames)
{
    int lit = 0;
    const int32_t strip = ShellStripHeightAt(s->width, 1);
    std::vector<uint32_t> note = NotePixels(s, frames);
    for (int y = y0; y < y1; y++) {
        const uint8_t* row = s->rgba + (size_t)(y + strip) * s->pitch;
        for (int x = x0; x < x1; x++)
            lit += (row[4 * x] | row[4 * x + 1] | row[4 * x + 2]) != 0 &&
                   !note[(size_t)(y + strip) * s->width + x];
    }
    return lit;
}

}  // namespace

TEST(ShellWatch, StateLinesAreTheReplaysWhateverTheView)
{
    std::vector<std::string> own = Watch(PLAYED, 640, 480 + ShellStripHeight(1));
    ASSERT_EQ(own.size(), 401u);
    for (auto [w, h] : {std::pair<int, int>{333, 200}, {2000, 300}, {64, 36}, {1, 21}}) {
        std::vector<std::string> other = Watch(PLAYED, w, h);
        ASSERT_EQ(other.size(), own.size()) << w << "x" << h;
        for (size_t i = 0; i < own.size(); i++)
            ASSERT_EQ(other[i], own[i]) << w << "x" << h << " frame " << i;
    }
}

TEST(ShellWatch, AHugeReplaysPictureIsTheViewsWithItsFieldFittedIn)
{
    const std::string huge =
        "# kravolt replay: --seed 5 --frames 60 --width 32767 --height 32767 --field 0 "
        "--draw-delay 50 --hiscore 0\n1-60 Fire,Clockwise\n";
    const int32_t strip = ShellStripHeightAt(320, 1);
    Watch(huge, 320, 240 + strip);
    int32_t fw, fh;
    ShellFieldSize(&fw, &fh);
    EXPECT_EQ(fw, 32767);  // the game's field is the replay's
    EXPECT_EQ(fh, 32767);
    EXPECT_EQ(fieldBuffer.width, 320);  // the picture is the view's
    EXPECT_EQ(fieldBuffer.height, 240);
    EXPECT_EQ(fieldFrame.left, 40);
    EXPECT_EQ(fieldFrame.width, 240);
    const ShellScreen* s = ShellPaint();
    ASSERT_EQ(s->width, 320);
    ASSERT_EQ(s->height, 240 + strip);
    // The square field in the middle, black bars either side.
    EXPECT_GT(Lit(s, 40, 280, 0, 240, 60), 20);
    EXPECT_EQ(Lit(s, 0, 40, 0, 240, 60), 0);
    EXPECT_EQ(Lit(s, 280, 320, 0, 240, 60), 0);
}

TEST(ShellWatch, SizeCommandsAndViewChangesRefitTheField)
{
    const std::string text =
        "# kravolt replay: --seed 5 --frames 40 --width 400 --height 300 --field 0 "
        "--draw-delay 50 --hiscore 0\n5 Size=400x100\n1-40 Fire\n";
    ShellLoadSettings(nullptr, 0);
    ShellSetViewSize(400, 300 + ShellStripHeightAt(400, 1), 1);
    char error[256] = "";
    ASSERT_TRUE(ShellStartReplay(text.data(), text.size(), error, sizeof error)) << error;
    EXPECT_EQ(fieldFrame.top, 0);
    EXPECT_EQ(fieldFrame.height, 300);
    now += 100000;
    ShellAdvance(now);
    for (int i = 0; i < 5; i++) {
        now += 50;
        ASSERT_EQ(ShellAdvance(now), 1);
    }
    // Frame 5 made the client 400 x 100: a band across the middle.
    EXPECT_EQ(fieldFrame.left, 0);
    EXPECT_EQ(fieldFrame.top, 100);
    EXPECT_EQ(fieldFrame.width, 400);
    EXPECT_EQ(fieldFrame.height, 100);
    // The window made narrower: the buffer follows the view, the game's
    // field stays the replay's, and nothing of it is recorded or played.
    ShellSetViewSize(200, 300 + ShellStripHeightAt(200, 1), 1);
    EXPECT_EQ(fieldBuffer.width, 200);
    EXPECT_EQ(fieldFrame.top, 125);
    EXPECT_EQ(fieldFrame.width, 200);
    EXPECT_EQ(fieldFrame.height, 50);
    now += 50;
    ASSERT_EQ(ShellAdvance(now), 1);
    int32_t fw, fh;
    ShellFieldSize(&fw, &fh);
    EXPECT_EQ(fw, 400);
    EXPECT_EQ(fh, 100);
    const ShellScreen* s = ShellPaint();
    EXPECT_EQ(Lit(s, 0, 200, 0, 125, 40), 0);
    EXPECT_EQ(Lit(s, 0, 200, 175, 300, 40), 0);
    // A new game of the player's own fills the view again.
    ShellStartGame(1, 200, 300);
    EXPECT_EQ(fieldFrame.left, 0);
    EXPECT_EQ(fieldFrame.top, 0);
    EXPECT_EQ(fieldFrame.width, 200);
    EXPECT_EQ(fieldFrame.height, 300);
}
