// The shared game loop: the clock drives one frame per due tick, commands
// reach the game before the next frame and are recorded in the replay with
// that frame, the controls held are recorded as ranges, a pause is no
// frames at all, a window resize is a Size command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/motion.h"
#include "game/state.h"
#include "shell/picture/sys_raster.h"
#include "shell/session/session.h"

namespace {

const int VK_LEFT = 0x25;
const int VK_SPACE = 0x20;
const int VK_F5 = 0x74;
const int VK_ESCAPE = 0x1B;

uint64_t now;

// A game from the default settings in an 800 x 620 view (an 800 x 600 field).
void Start()
{
    ShellLoadSettings(nullptr, 0);
    ShellSetViewSize(800, 620, 1);
    ShellStartGame(7, 800, 600);
    now = 1000;
    ShellAdvance(now);  // starts the clock
}

// Runs until n more frames have run, 50 ms apart.
void Frames(int n)
{
    for (int i = 0; i < n; i++) {
        now += 50;
        ASSERT_EQ(ShellAdvance(now), 1);
    }
}

std::string Replay()
{
    size_t n = ShellReplayText(nullptr, 0);
    std::string text(n + 1, '\0');
    EXPECT_EQ(ShellReplayText(&text[0], text.size()), n);
    text.resize(n);
    return text;
}

// The lines after the heading.
std::string Body()
{
    std::string r = Replay();
    return r.substr(r.find('\n') + 1);
}

}  // namespace

TEST(ShellLoop, HeadingNamesTheStartAndTheFramesPlayed)
{
    Start();
    Frames(3);
    std::string r = Replay();
    EXPECT_EQ(r.substr(0, r.find('\n')),
              "# kravolt replay: --seed 7 --frames 3 --width 800 --height 600 --field 0 "
              "--draw-delay 50 --hiscore 0");
}

TEST(ShellLoop, ControlsHeldAreRecordedAsTheFramesTheyWereHeldIn)
{
    Start();
    Frames(2);
    ShellKeyDown(VK_LEFT, false);
    Frames(3);  // frames 3, 4, 5
    ShellKeyUp(VK_LEFT);
    ShellKeyDown(VK_SPACE, false);
    Frames(1);  // frame 6, still held when the replay is taken
    EXPECT_EQ(Body(), "3-5 Clockwise\n6 Fire\n");
}

TEST(ShellLoop, CommandsGoToTheNextFrameInTheOrderGiven)
{
    Start();
    Frames(100);  // past the title's message
    ASSERT_EQ(transitionPending, 0);
    ShellKeyDown(VK_F5, false);
    ShellChar('+');
    ShellChar('N');
    ShellChar('x');  // no command
    ShellNewGame();
    EXPECT_EQ(level, 1);  // nothing happens before the frame
    Frames(1);
    EXPECT_EQ(Body(), "101 F5\n101 +\n101 n\n101 NewGame\n");
    EXPECT_EQ(fieldSize, FIELD_SIZE_NORMAL);  // "+" then "n"
}

TEST(ShellLoop, PauseRunsNoFramesAndDropsCommands)
{
    Start();
    Frames(2);
    ShellKeyDown(VK_ESCAPE, false);
    EXPECT_TRUE(ShellPaused());
    ShellKeyDown(VK_F5, false);
    ShellNewGame();
    for (int i = 0; i < 20; i++) {
        now += 50;
        EXPECT_EQ(ShellAdvance(now), 0);
    }
    EXPECT_EQ(ShellFrameCount(), 2u);
    ShellKeyDown(VK_ESCAPE, true);  // a held Esc does not flip it back
    EXPECT_TRUE(ShellPaused());
    ShellKeyDown(VK_ESCAPE, false);
    EXPECT_FALSE(ShellPaused());
    // The clock starts again a whole period after the game comes back.
    EXPECT_EQ(ShellAdvance(now), 0);
    Frames(1);
    EXPECT_EQ(ShellFrameCount(), 3u);
    EXPECT_EQ(Body(), "");  // F5 and New Game were dropped
}

TEST(ShellLoop, NoBurstOfFramesAfterAStall)
{
    Start();
    Frames(1);
    now += 60000;  // a minute asleep
    EXPECT_EQ(ShellAdvance(now), 1);
    EXPECT_EQ(ShellAdvance(now), 0);
    EXPECT_EQ(ShellAdvance(now + 49), 0);
    EXPECT_EQ(ShellAdvance(now + 50), 1);
    EXPECT_EQ(ShellFrameCount(), 3u);
}

TEST(ShellLoop, ResizeIsASizeCommandBeforeTheNextFrame)
{
    Start();
    Frames(1);
    int32_t before = halfWidth;
    ShellSetViewSize(500, 420, 1);
    ShellSetViewSize(640, 520, 1);  // only the last size counts
    EXPECT_EQ(halfWidth, before);
    Frames(1);
    EXPECT_EQ(Body(), "2 Size=640x500\n");
    EXPECT_EQ(halfWidth, 640 * fieldSize / 500);
    EXPECT_EQ(halfHeight, fieldSize);
    // The same size again, or a view with no field: no command.
    ShellSetViewSize(640, 520, 1);
    ShellSetViewSize(640, 10, 1);
    ShellSetViewSize(640, 520, 1);
    Frames(1);
    EXPECT_EQ(Body(), "2 Size=640x500\n");
}

TEST(ShellLoop, PaintShowsTheStripOverTheFieldAndHidesTheFieldWhilePaused)
{
    Start();
    Frames(2);
    const ShellScreen* s = ShellPaint();
    ASSERT_EQ(s->width, 800);
    ASSERT_EQ(s->height, 620);
    ASSERT_EQ(s->pitch, 800 * 4);
    // The strip's grey at its top left corner, then the field.
    EXPECT_EQ(s->rgba[0], 192);
    EXPECT_EQ(s->rgba[3], 255);
    int fieldPixels = 0;
    for (int y = ShellStripHeight(1); y < 620; y++)
        for (int x = 0; x < 800; x++)
            fieldPixels += s->rgba[(y * 800 + x) * 4 + 1] != 0;  // the title is yellow
    EXPECT_GT(fieldPixels, 20);
    ShellTogglePause();
    s = ShellPaint();
    // Nothing of the game's picture: black, and the pause notice's yellow.
    int other = 0;
    for (int y = ShellStripHeight(1); y < 620; y++)
        for (int x = 0; x < 800; x++) {
            const uint8_t* p = s->rgba + (y * 800 + x) * 4;
            bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
            bool notice = p[0] == 255 && p[1] == 255 && p[2] == 0;
            other += !black && !notice;
        }
    EXPECT_EQ(other, 0);
    ShellTogglePause();
}

namespace {

// The colour of the field's pixel at (x, y) of the field, as painted.
std::vector<uint8_t> FieldColour(int x, int y)
{
    const ShellScreen* s = ShellPaint();
    const uint8_t* p = s->rgba + (size_t)(y + ShellStripHeight(1)) * s->pitch + 4 * x;
    return {p[0], p[1], p[2]};
}

void StartWith(const std::string& ini)
{
    ShellLoadSettings(ini.data(), ini.size());
    ShellSetViewSize(800, 620, 1);
    ShellStartGame(7, 800, 600);
    now = 1000;
    ShellAdvance(now);
}

}  // namespace

TEST(ShellLoop, PaletteComesFromTheSettingsAndTheSizeClearIsTrueBlack)
{
    StartWith("[Palette]\nBlack=0,0,128\n");
    Frames(1);
    EXPECT_EQ(FieldColour(0, 0), (std::vector<uint8_t>{0, 0, 128}));  // the background
    ShellChar('+');
    Frames(1);
    // The size change clears in true black, not palette entry 0.
    EXPECT_EQ(FieldColour(0, 0), (std::vector<uint8_t>{0, 0, 0}));
}

TEST(ShellLoop, MonochromeTurnsEveryColourButBlackWhite)
{
    StartWith("[Palette]\nMono=1\nBlack=0,0,128\n");
    Frames(1);
    EXPECT_EQ(FieldColour(0, 0), (std::vector<uint8_t>{255, 255, 255}));
    StartWith("[Palette]\nMono=1\n");
    Frames(2);
    // The yellow title shows white.
    const ShellScreen* s = ShellPaint();
    int white = 0, other = 0;
    for (int y = ShellStripHeight(1); y < s->height; y++)
        for (int x = 0; x < s->width; x++) {
            const uint8_t* p = s->rgba + (size_t)y * s->pitch + 4 * x;
            if (p[0] == 255 && p[1] == 255 && p[2] == 255)
                white++;
            else if (p[0] || p[1] || p[2])
                other++;
        }
    EXPECT_GT(white, 20);
    EXPECT_EQ(other, 0);
}

TEST(ShellLoop, StripIsScaledByWholeFactors)
{
    ShellLoadSettings(nullptr, 0);
    ShellSetViewSize(900, 3 * 20 + 600, 3);
    ShellStartGame(7, 900, 600);
    now = 1000;
    ShellAdvance(now);
    Frames(1);
    const ShellScreen* s = ShellPaint();
    ASSERT_EQ(ShellStripHeight(3), 60);
    // Every strip pixel is one of a 3 x 3 block of the same colour, and the
    // LEVEL cell's black outline is in it.
    int dark = 0;
    for (int y = 0; y < 60; y++)
        for (int x = 0; x < 900; x++) {
            const uint8_t* p = s->rgba + (size_t)y * s->pitch + 4 * x;
            const uint8_t* corner = s->rgba + (size_t)(y / 3 * 3) * s->pitch + 4 * (x / 3 * 3);
            ASSERT_EQ(p[0], corner[0]) << x << "," << y;
            ASSERT_EQ(p[1], corner[1]) << x << "," << y;
            ASSERT_EQ(p[2], corner[2]) << x << "," << y;
            dark += p[0] == 0 && p[1] == 0 && p[2] == 0;
        }
    EXPECT_GT(dark, 9 * 40);
    // The field starts right under the strip.
    int32_t w, h;
    ShellFieldSize(&w, &h);
    EXPECT_EQ(w, 900);
    EXPECT_EQ(h, 600);
}

namespace {

PadState Pad(uint16_t buttons, int32_t leftX = 0, int32_t leftTrigger = 0,
             int32_t rightTrigger = 0)
{
    return PadState{buttons, leftX, leftTrigger, rightTrigger};
}

}  // namespace

TEST(ShellLoop, APadsControlsAreRecordedAsTheKeysAre)
{
    Start();
    Frames(2);
    ShellSetPad(1, Pad(PAD_A, -30000));
    Frames(2);  // frames 3, 4: fire and turn left
    ShellKeyDown(VK_SPACE, false);  // the keyboard's Fire beside the pad's
    ShellSetPad(1, Pad(0, 0, 0, PAD_AXIS_MAX));
    Frames(1);  // frame 5: fire from the keys, thrust from the trigger
    ShellKeyUp(VK_SPACE);
    ShellPadGone(1);
    Frames(1);
    EXPECT_EQ(Body(), "3-4 Clockwise\n5 Thrust\n3-5 Fire\n");
}

TEST(ShellLoop, StartPausesAndBackStartsANewGameOnThePress)
{
    Start();
    Frames(100);
    ShellSetPad(0, Pad(PAD_START));
    EXPECT_TRUE(ShellPaused());
    ShellSetPad(0, Pad(PAD_START | PAD_A));  // still held: no second toggle
    EXPECT_TRUE(ShellPaused());
    ShellSetPad(0, Pad(0));
    ShellSetPad(0, Pad(PAD_START));
    EXPECT_FALSE(ShellPaused());
    ShellSetPad(0, Pad(0));
    EXPECT_EQ(ShellAdvance(now), 0);  // a whole period after the pause ends
    ShellSetPad(0, Pad(PAD_BACK));
    Frames(1);
    EXPECT_EQ(Body(), "101 NewGame\n");
}

TEST(ShellLoop, LosingTheFocusReleasesTheKeysAndPausesOnlyWithTheOption)
{
    Start();
    Frames(1);
    ShellKeyDown(VK_LEFT, false);
    ShellFocusChanged(false);  // released elsewhere: the key-up never comes
    EXPECT_FALSE(ShellPaused());
    Frames(1);
    ShellFocusChanged(true);
    Frames(1);
    EXPECT_EQ(Body(), "");

    StartWith("[Kravolt]\nPauseOnFocusLoss=1\n");
    Frames(1);
    ShellFocusChanged(false);
    EXPECT_TRUE(ShellPaused());
    now += 500;
    EXPECT_EQ(ShellAdvance(now), 0);
    ShellFocusChanged(true);
    EXPECT_FALSE(ShellPaused());
    EXPECT_EQ(ShellAdvance(now), 0);  // no frames to make up for the time away
    Frames(1);
    EXPECT_EQ(ShellFrameCount(), 2u);

    // A pause the player set stays set when the focus comes back.
    ShellTogglePause();
    ShellFocusChanged(false);
    ShellFocusChanged(true);
    EXPECT_TRUE(ShellPaused());
    ShellTogglePause();
    EXPECT_FALSE(ShellPaused());
}

TEST(ShellLoop, ABoxOfTheFrontendReleasesTheKeysWithoutAPause)
{
    StartWith("[Kravolt]\nPauseOnFocusLoss=1\n");
    Frames(1);
    ShellKeyDown(VK_LEFT, false);
    ShellSetPad(0, Pad(PAD_A));
    ShellReleaseControls();  // the key-up goes to the box
    EXPECT_FALSE(ShellPaused());
    Frames(1);
    EXPECT_EQ(Body(), "");
}

TEST(ShellLoop, TheOptionsAreKeptInTheMainSection)
{
    StartWith("[Kravolt]\nPauseOnFocusLoss=1\n");
    EXPECT_TRUE(ShellOptionsInUse()->pauseOnFocusLoss);
    EXPECT_FALSE(ShellOptionsInUse()->fullscreen);
    ShellOptionsInUse()->fullscreen = true;
    WindowPlacement p = {WINDOW_MINIMIZED, 0, 0, 0, 0};
    ShellSaveSettings(&p, nullptr, 0);
    size_t n = 0;
    std::string text = ShellSettingsText(&n);
    EXPECT_NE(text.find("PauseOnFocusLoss=1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Fullscreen=1\n"), std::string::npos) << text;
    StartWith(text);
    EXPECT_TRUE(ShellOptionsInUse()->fullscreen);
    StartWith("");
    EXPECT_FALSE(ShellOptionsInUse()->pauseOnFocusLoss);
    EXPECT_FALSE(ShellOptionsInUse()->fullscreen);
}

TEST(ShellLoop, QuittingWhileAReplayIsWatchedKeepsThePlayersFieldSizeAndScore)
{
    StartWith("[Kravolt]\nFieldSize=2\nHiScore=dword:300\n");
    const char replay[] =
        "# kravolt replay: --seed 5 --frames 20 --width 640 --height 480 --field 7168 "
        "--draw-delay 50 --hiscore 900\n";
    char error[256] = "";
    ASSERT_TRUE(ShellStartReplay(replay, sizeof replay - 1, error, sizeof error)) << error;
    for (int i = 0; i < 10; i++)
        ShellAdvance(now += 50);
    WindowPlacement p = {WINDOW_NORMAL, 10, 20, 650, 520};
    ShellSaveSettings(&p, nullptr, 0);
    std::string text = ShellSettingsText(nullptr);
    EXPECT_NE(text.find("FieldSize=2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("HiScore=dword:300\n"), std::string::npos) << text;
    EXPECT_NE(text.find("WindowX=10\n"), std::string::npos) << text;
    EXPECT_NE(text.find("WindowW=640\n"), std::string::npos) << text;
}

TEST(ShellLoop, AWatchedReplaySkipsAheadAtTheDisplaysBeatToo)
{
    Start();
    Frames(60);
    std::string replay = Replay();
    char error[256] = "";
    ASSERT_TRUE(ShellStartReplay(replay.data(), replay.size(), error, sizeof error)) << error;
    ShellSkipTo(40);
    for (int beat = 0; ShellFrameCount() < 40; beat++) {
        ASSERT_LT(beat, 40);
        ASSERT_GT(ShellAdvanceDue(now, 25, 150), 0);  // no time passes
    }
    EXPECT_EQ(ShellFrameCount(), 40u);
    EXPECT_EQ(ShellAdvanceDue(now, 25, 150), 0);  // from here on at game speed
    ShellSkipTo(0);
}

TEST(ShellLoop, AResizeToNoFieldAfterAGoodOneInTheSameFrameRecordsNoSize)
{
    Start();
    Frames(1);
    ShellSetViewSize(640, 500, 1);
    ShellSetViewSize(640, 10, 1);  // below the strip's height: no field at all
    Frames(1);
    EXPECT_EQ(Body(), "");
    std::string replay = Replay();
    char error[256] = "";
    EXPECT_TRUE(ShellStartReplay(replay.data(), replay.size(), error, sizeof error)) << error;
}

TEST(ShellLoop, TheDisplayIsMeasuredAsWindowsReportsIt)
{
    // HORZSIZE and VERTSIZE at 96 dots an inch, in whole millimetres.
    ShellSetDisplay(1920, 1080);
    EXPECT_EQ(CurrentFieldScreen().widthPixels, 1920);
    EXPECT_EQ(CurrentFieldScreen().heightPixels, 1080);
    EXPECT_EQ(CurrentFieldScreen().widthMm, 508);
    EXPECT_EQ(CurrentFieldScreen().heightMm, 286);
    ShellSetDisplay(1024, 768);
    EXPECT_EQ(CurrentFieldScreen().widthMm, DEFAULT_FIELD_SCREEN.widthMm);
    EXPECT_EQ(CurrentFieldScreen().heightMm, DEFAULT_FIELD_SCREEN.heightMm);
    // A display the platform reports as nothing leaves the one before.
    ShellSetDisplay(0, 0);
    EXPECT_EQ(CurrentFieldScreen().widthPixels, 1024);
}
