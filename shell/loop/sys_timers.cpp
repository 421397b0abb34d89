// The message timers in frames, behind core/sys.h.
#include "shell/loop/sys_timers.h"

#include <string.h>

#include "core/sys.h"

// Runs the message timers on the loop's tick count instead of real time, so the same input fires
// them at the same ticks. SetTimerClock must give the period before a timer starts, since its
// length in ticks is worked out then. In each frame the loop moves the clock to the tick, delivers
// the commands and then fires what is due.
FrameTimer frameTimers[FRAME_TIMER_SLOTS];
static uint64_t timerTick = 1;
static int64_t timerPeriod = 50;
static uint32_t timerStarts[FRAME_TIMER_SLOTS];

int64_t ClockPeriodFor(int32_t frameDelay)
{
    return frameDelay < 10 ? 10 : frameDelay;
}

// Part of a period counts as a whole one: 60 ms at a period of 50 gives 2 ticks.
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
    frameTimers[id].due = timerTick + TimerFrames(milliseconds, timerPeriod);
    timerStarts[id]++;
}

void SysStopTimer(int id)
{
    if (id >= 0 && id < FRAME_TIMER_SLOTS)
        frameTimers[id].running = false;
}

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
        // A handler that stopped or restarted its timer has already settled its state, so only an
        // untouched one is re-armed.
        if (frameTimers[next].running && timerStarts[next] == starts) {
            uint64_t again = frameTimers[next].due + TimerFrames(frameTimers[next].milliseconds,
                                                                 timerPeriod);
            frameTimers[next].due = again > k ? again : k + 1;
        }
    }
}

// A fired timer is re-armed, so this stays true until the timer is stopped.
bool MessageTimerRunning()
{
    return frameTimers[TIMER_LONG_MESSAGE].running || frameTimers[TIMER_SHORT_MESSAGE].running;
}
