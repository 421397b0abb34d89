// The invariants that --check verifies after start-up and after every frame.
#pragma once

#include <stddef.h>

// True when every invariant holds. Otherwise writes one line naming the
// first one broken (terminated, at most size bytes) and returns false.
// messageTimerRunning: whether one of the message timers runs, as the
// timers' backend tells. Allocates nothing.
bool CheckInvariants(bool messageTimerRunning, char* message, size_t size);
