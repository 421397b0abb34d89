// The replay being watched.
#include "shell/session/watch.h"

#include "game/state.h"
#include "shell/formats/key_script.h"
#include "shell/picture/sys_raster.h"
#include "shell/session/keymap.h"
#include "shell/session/session.h"
#include "shell/session/view.h"

// Holds the state of one watched replay. BeginWatching fills it from the text, WatchedInput hands
// out the script's input tick by tick, and AfterWatchedFrame marks the end by the loop's frame
// count. StopWatching clears only the two flags, so speed, skip target and high score stay behind,
// and their readers test the playing flag first.
static bool playback;
static bool playbackDone;
static uint32_t playbackFrames;
static uint64_t skipTo;  // a watched replay's frames run at once up to here
static KeyScript playbackScript;
static ScriptPlayer player;
static int32_t speed = 1;
static int32_t playersHighScore;  // the game's own is the replay's

bool BeginWatching(const char* text, size_t length, int32_t players, ReplayOptions* h,
                   char* error, size_t errorSize)
{
    KeyScript script;
    if (!ParseReplay(text, length, h, &script, error, errorSize))
        return false;
    playbackScript = script;
    StartPlayback(playbackScript, &player);
    playback = true;
    // A replay of no frames is done at once, as no frame will run for AfterWatchedFrame to notice.
    playbackDone = h->frames == 0;
    playbackFrames = h->frames;
    skipTo = 0;
    speed = 1;
    playersHighScore = players;
    return true;
}

void StopWatching()
{
    playback = false;
    playbackDone = false;
}

bool Watching()
{
    return playback;
}

bool WatchDone()
{
    return playbackDone;
}

uint32_t WatchedFrames()
{
    return playbackFrames;
}

bool WatchSpeedKey(int virtualKey)
{
    const int VK_NUMPAD0_KEY = 0x60;
    // Key 0x34 and keypad key 0x64 both give 4; a key in neither row becomes 0, which the test
    // below refuses.
    int digit = virtualKey >= '0' && virtualKey <= '9' ? virtualKey - '0'
                : virtualKey >= VK_NUMPAD0_KEY && virtualKey <= VK_NUMPAD0_KEY + 9
                    ? virtualKey - VK_NUMPAD0_KEY
                    : 0;
    if (!playback || (digit != 1 && digit != 2 && digit != 4))
        return false;
    speed = digit;
    return true;
}

int32_t WatchSpeed()
{
    return playback ? speed : 1;
}

int64_t WatchedPeriod(int64_t period)
{
    // Whole division, held at 1 or more: 55 at speed 4 gives 13, while 3 would give 0 and so
    // returns 1.
    int64_t quick = period / WatchSpeed();
    return quick > 0 ? quick : 1;
}

int32_t ShellShownHighScore()
{
    return playback ? playersHighScore : highScore;
}

bool Skipping()
{
    return playback && FramesRun() < skipTo;
}

FrameInput WatchedInput(uint32_t k)
{
    return ScriptFrameInput(&player, k);
}

void AfterWatchedFrame()
{
    if (FramesRun() >= playbackFrames)
        playbackDone = true;
}

// The size passed in goes unused, as FitWatchedField reads the client's size itself.
void WatchedClientResized(int32_t, int32_t)
{
    if (!playback)
        return;
    ClearFieldBuffer(0);
    FitWatchedField();
}

void ShellSkipTo(uint64_t frame)
{
    skipTo = frame;
}

bool ShellReplayFinished()
{
    return playbackDone;
}

bool ShellPlayingReplay()
{
    return playback;
}
