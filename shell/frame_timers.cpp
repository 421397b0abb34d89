// Keys held and message timers in frames, behind core/sys.h.
#include "shell/frame_timers.h"

#include <string.h>

#include "core/sys.h"

// Generic modifier codes and the two keys each stands for.
const int VK_SHIFT_ANY = 0x10, VK_CONTROL_ANY = 0x11, VK_MENU_ANY = 0x12;
const int VK_LSHIFT_KEY = 0xA0, VK_RSHIFT_KEY = 0xA1;
const int VK_LCONTROL_KEY = 0xA2, VK_RCONTROL_KEY = 0xA3;
const int VK_LMENU_KEY = 0xA4, VK_RMENU_KEY = 0xA5;

// Indexed by virtual-key code; slot 0 stays false because ShellSetKey ignores code 0.
static bool keysHeld[256];

FrameTimer frameTimers[FRAME_TIMER_SLOTS];
static uint64_t timerTick = 1;
static int64_t timerPeriod = 50;
// Counts the starts of each id, so that a timer restarted by its own handler can be told from one
// merely left running.
static uint32_t timerStarts[FRAME_TIMER_SLOTS];

void ShellSetKey(int virtualKey, bool held)
{
    if (virtualKey > 0 && virtualKey < 256)
        keysHeld[virtualKey] = held;
}

void ShellReleaseKeys()
{
    memset(keysHeld, 0, sizeof keysHeld);
}

bool SysKeyHeld(int virtualKey)
{
    // As GetAsyncKeyState: the generic code is held when either side is.
    switch (virtualKey) {
    case VK_SHIFT_ANY:
        return keysHeld[VK_SHIFT_ANY] || keysHeld[VK_LSHIFT_KEY] || keysHeld[VK_RSHIFT_KEY];
    case VK_CONTROL_ANY:
        return keysHeld[VK_CONTROL_ANY] || keysHeld[VK_LCONTROL_KEY] || keysHeld[VK_RCONTROL_KEY];
    case VK_MENU_ANY:
        return keysHeld[VK_MENU_ANY] || keysHeld[VK_LMENU_KEY] || keysHeld[VK_RMENU_KEY];
    }
    // No key reports code 0, so a binding of 0 never acts.
    return virtualKey > 0 && virtualKey < 256 && keysHeld[virtualKey];
}

int64_t ClockPeriodFor(int32_t frameDelay)
{
    return frameDelay < 10 ? 10 : frameDelay;
}

// Rounds up, so a timer does not fire early: 120 ms at a period of 50 is (120 + 49) / 50 = 3
// frames, and 100 ms is 2. Zero or less still waits one frame. The period must not be 0.
uint64_t TimerFrames(int32_t milliseconds, int64_t period)
{
    if (milliseconds <= 0)
        return 1;
    return (uint64_t)(((int64_t)milliseconds + period - 1) / period);
}

void SetTimerClock(int64_t period, uint64_t nextTick)
{
    timerPeriod = period;
    timerTick = nextTick;
}

void AdvanceTimerClock(uint64_t nextTick)
{
    timerTick = nextTick;
}

void StopAllFrameTimers()
{
    memset(frameTimers, 0, sizeof frameTimers);
}

void SysStartTimer(int id, int milliseconds)
{
    if (id < 0 || id >= FRAME_TIMER_SLOTS)
        return;
    frameTimers[id].running = true;
    frameTimers[id].milliseconds = milliseconds;
    // Starting a running timer again replaces its due tick: at tick 7, three frames give 10.
    frameTimers[id].due = timerTick + TimerFrames(milliseconds, timerPeriod);
    timerStarts[id]++;
}

void SysStopTimer(int id)
{
    if (id >= 0 && id < FRAME_TIMER_SLOTS)
        frameTimers[id].running = false;
}

// Fires the earliest due timer first, the lower id on a tie, and searches again after each call
// because the handler may start or stop timers. The clock should already stand at k, so that a
// timer started by the handler falls due after k and the loop ends.
void FireDueFrameTimers(uint64_t k, void (*handler)(int id))
{
    for (;;) {
        int next = -1;
        for (int id = 0; id < FRAME_TIMER_SLOTS; id++) {
            if (frameTimers[id].running && frameTimers[id].due <= k &&
                (next < 0 || frameTimers[id].due < frameTimers[next].due))
                next = id;
        }
        if (next < 0)
            return;
        uint32_t starts = timerStarts[next];
        handler(next);
        if (frameTimers[next].running && timerStarts[next] == starts) {
            uint64_t again = frameTimers[next].due + TimerFrames(frameTimers[next].milliseconds,
                                                                 timerPeriod);
            // Counting from the old due tick keeps the rhythm; periods already missed are dropped,
            // so due 10 plus 3 at k = 15 becomes 16.
            frameTimers[next].due = again > k ? again : k + 1;
        }
    }
}
