// The invariants that --check verifies after start-up and after every frame.
#pragma once

#include <stddef.h>

// True when every invariant holds. Otherwise writes one line naming the
// first one broken (terminated, at most size bytes) and returns false.
// Allocates nothing.
bool CheckInvariants(char* message, size_t size);
