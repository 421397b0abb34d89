// The shared linear congruential generator.
#include "core/random.h"

uint32_t rngState;

void SeedRandom(uint32_t tickCount)
{
    rngState = tickCount;
}

int32_t Random15()
{
    rngState = rngState * 214013u + 2531011u;
    return (int32_t)((rngState >> 16) & 0x7FFF);
}

int32_t Random(int32_t n)
{
    // Unsigned product, shifted logically; wraps modulo 2^32 only for n
    // beyond 2^17 (a field more than three times wider than high).
    return (int32_t)(((uint32_t)Random15() * (uint32_t)n) >> 15);
}
