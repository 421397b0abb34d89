// The message timers of the platform seam, counted in frames of the loop's
// virtual clock: a one-shot of D ms started before or during tick j fires
// before tick j + ceil(D / P), so that every game replays bit for bit.
#pragma once

#include <stdint.h>

// The clock's period P in ms: frameDelay, but never below the 10 ms the
// system's timers allow.
int64_t ClockPeriodFor(int32_t frameDelay);

// Frames a one-shot of ms milliseconds waits: ceil(ms / period), at least 1.
uint64_t TimerFrames(int32_t milliseconds, int64_t period);

// Message timers: ids 0..FRAME_TIMER_SLOTS-1.
const int FRAME_TIMER_SLOTS = 4;

struct FrameTimer {
    bool running;
    int32_t milliseconds;
    uint64_t due;  // fires before this tick
};

extern FrameTimer frameTimers[FRAME_TIMER_SLOTS];

// Sets the clock's period and the tick the next frame will be; a timer
// started from now on (by a command, a timer's handler or the tick itself)
// counts as started before or during that tick.
void SetTimerClock(int64_t period, uint64_t nextTick);
void AdvanceTimerClock(uint64_t nextTick);
void StopAllFrameTimers();

// Before tick k: every running timer due at or before k, earliest first
// (ties by id), through handler. A timer its handler neither stops nor
// restarts fires again one period later, as a window timer does.
void FireDueFrameTimers(uint64_t k, void (*handler)(int id));

// True while one of the simulation's message timers runs.
bool MessageTimerRunning();
