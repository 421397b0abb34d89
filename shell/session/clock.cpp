// The frame clock.
#include "shell/session/clock.h"

void StartFrameClock(FrameClock* clock, int64_t period, uint64_t nowMs)
{
    clock->period = period > 0 ? period : 1;
    clock->nextDue = nowMs + (uint64_t)clock->period;
    clock->started = true;
}

bool FrameDue(FrameClock* clock, uint64_t nowMs)
{
    if (!clock->started || nowMs < clock->nextDue)
        return false;
    uint64_t period = (uint64_t)clock->period;
    // On time, or a little late: keep the beat. A whole period or more
    // behind: the missed ticks are dropped, as a window timer coalesces them.
    clock->nextDue += period;
    if (clock->nextDue <= nowMs)
        clock->nextDue = nowMs + period;
    return true;
}

uint64_t MsUntilFrame(const FrameClock* clock, uint64_t nowMs)
{
    if (!clock->started)
        return (uint64_t)clock->period;
    return nowMs >= clock->nextDue ? 0 : clock->nextDue - nowMs;
}

int FramesDueAt(FrameClock* clock, uint64_t nowMs, uint64_t earlyMs, uint64_t catchUpMs)
{
    if (!clock->started || nowMs + earlyMs < clock->nextDue)
        return 0;
    uint64_t period = (uint64_t)clock->period;
    uint64_t stall = catchUpMs > period ? catchUpMs : period;
    if (nowMs >= clock->nextDue + stall) {
        clock->nextDue = nowMs + period;
        return 1;
    }
    int due = 0;
    while (clock->nextDue <= nowMs + earlyMs) {
        clock->nextDue += period;
        due++;
    }
    return due;
}
