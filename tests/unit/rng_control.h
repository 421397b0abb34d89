// Steering the shared generator in a test: the state from which a chosen
// draw gives a chosen Random15() result, found by running the generator's
// steps backwards (its multiplier is odd, so each step can be undone).
#pragma once
#include <stdint.h>

// The state from which the (skip + 1)-th Random15() returns `value`
// (0..32767); the skipped draws give whatever they give.
inline uint32_t StateBefore(int skip, int32_t value)
{
    const uint32_t a = 214013u, c = 2531011u;
    uint32_t inverse = a;  // Newton's iteration for the inverse modulo 2^32
    for (int i = 0; i < 5; i++)
        inverse *= 2u - a * inverse;
    uint32_t s = (uint32_t)value << 16;
    for (int i = 0; i <= skip; i++)
        s = (s - c) * inverse;
    return s;
}
