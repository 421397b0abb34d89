// Pause, by the player or by a lost focus, and the frame clock.
#include "shell/session/pause_clock.h"

#include "render/status_cells.h"
#include "shell/loop/sys_timers.h"
#include "shell/session/clock.h"
#include "shell/session/session.h"
#include "shell/session/watch.h"

static const char TITLE[] = "Kravolt";
static const char TITLE_WITH_KEYS[] = "Kravolt  (Ctrl+N new game, Ctrl+H help, Esc pause)";
static const char TITLE_PAUSED[] = "Kravolt  (paused: Esc to go on)";
static const char TITLE_WATCHING[] = "Kravolt  (watching a replay: 1, 2, 4 its speed, Esc stops)";

static bool started;
static bool paused;       // by the player
static bool focusPaused;  // by a lost focus, with the option on
static FrameClock frameClock;
static bool clockRunning;

void MarkStarted()
{
    paused = false;
    focusPaused = false;
    clockRunning = false;
    started = true;
}

bool SessionStarted()
{
    return started;
}

bool Stopped()
{
    return paused || focusPaused;
}

bool PausedByPlayer()
{
    return paused;
}

// The clock starts again a whole period after the game comes back, so
// that no burst of frames makes up for the time stood still.
void SetPaused(bool byPlayer, bool byFocus)
{
    bool was = Stopped();
    paused = byPlayer;
    focusPaused = byFocus;
    if (was == Stopped())
        return;
    clockRunning = false;
    if (!Stopped())
        InvalidateStatusCache();
}

void ShellTogglePause()
{
    if (!started)
        return;
    SetPaused(!paused, focusPaused);
}

bool ShellPaused()
{
    return Stopped();
}

const char* ShellWindowTitle()
{
    if (!started)
        return TITLE;
    if (Stopped())
        return TITLE_PAUSED;
    return Watching() ? TITLE_WATCHING : TITLE_WITH_KEYS;
}

void StopClock()
{
    clockRunning = false;
}

bool StartClockIfStopped(int64_t period, uint64_t nowMs)
{
    if (clockRunning)
        return false;
    StartFrameClock(&frameClock, period, nowMs);
    clockRunning = true;
    return true;
}

bool ClockRunning()
{
    return clockRunning;
}

bool ClockFrameDue(uint64_t nowMs)
{
    return FrameDue(&frameClock, nowMs);
}

int ClockFramesDue(uint64_t nowMs, uint64_t earlyMs, uint64_t catchUpMs)
{
    return FramesDueAt(&frameClock, nowMs, earlyMs, catchUpMs);
}

uint64_t ClockMsUntilFrame(uint64_t nowMs)
{
    return MsUntilFrame(&frameClock, nowMs);
}
