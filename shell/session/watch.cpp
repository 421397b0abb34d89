// The replay being watched.
#include "shell/session/watch.h"

#include "shell/formats/key_script.h"
#include "shell/picture/sys_raster.h"
#include "shell/session/session.h"
#include "shell/session/view.h"

static bool playback;
static bool playbackDone;
static uint32_t playbackFrames;
static uint64_t skipTo;  // a watched replay's frames run at once up to here
static KeyScript playbackScript;
static ScriptPlayer player;

bool BeginWatching(const char* text, size_t length, ReplayOptions* h, char* error,
                   size_t errorSize)
{
    KeyScript script;
    if (!ParseReplay(text, length, h, &script, error, errorSize))
        return false;
    playbackScript = script;
    StartPlayback(playbackScript, &player);
    playback = true;
    playbackDone = h->frames == 0;
    playbackFrames = h->frames;
    skipTo = 0;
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
