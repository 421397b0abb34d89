// The frame clock: a frame every period from a monotonic time the frontend
// passes in; one frame per due tick and no burst of frames after a stall.
#pragma once

#include <stdint.h>

struct FrameClock {
    int64_t period;   // ms
    uint64_t nextDue; // ms of the monotonic time at which the next frame is due
    bool started;
};

// The first frame is due one period after nowMs, as the first tick of a
// window timer set at creation.
void StartFrameClock(FrameClock* clock, int64_t period, uint64_t nowMs);

// True when a frame is due at nowMs; it is then counted as run. After a
// stall of many periods only one frame is due, and the next one a period
// after it, not the frames missed.
bool FrameDue(FrameClock* clock, uint64_t nowMs);

// Milliseconds from nowMs until the next frame is due (0 when one is due).
uint64_t MsUntilFrame(const FrameClock* clock, uint64_t nowMs);

// For a frontend woken at the display's beat instead of at each due time
// (the page's animation frames): how many frames are due at nowMs, each
// counted as run. A tick due within earlyMs counts as due now, so that a
// period of a whole number of the display's lands on the same beat every
// time. Ticks less than catchUpMs (at least a period) late all run, as a
// display slower than the clock shows several frames at once; a clock
// further behind has stalled, and as FrameDue it gives one frame, the next
// a period after it.
int FramesDueAt(FrameClock* clock, uint64_t nowMs, uint64_t earlyMs, uint64_t catchUpMs);
