// Whether the session's game runs: started, paused by the player or by a
// lost focus, and the frame clock that times its frames (the public side
// is in shell/session/session.h).
#pragma once

#include <stdint.h>

// A game starts: running, not paused, the clock to start afresh.
void MarkStarted();
bool SessionStarted();

// Paused by the player or by a lost focus.
bool Stopped();
bool PausedByPlayer();
void SetPaused(bool byPlayer, bool byFocus);

// The clock starts again at the next advance (after a skip, a start).
void StopClock();

// Starts the clock of period ms at nowMs when it stands; true when it did
// (no frame is due at its start).
bool StartClockIfStopped(int64_t period, uint64_t nowMs);
bool ClockRunning();

bool ClockFrameDue(uint64_t nowMs);
int ClockFramesDue(uint64_t nowMs, uint64_t earlyMs, uint64_t catchUpMs);
uint64_t ClockMsUntilFrame(uint64_t nowMs);
