// The one random generator every part of the game draws from.
#pragma once

#include <stdint.h>

extern uint32_t rngState;

// Seeds from the millisecond tick count; once, at start-up.
void SeedRandom(uint32_t tickCount);

// 0..32767.
int32_t Random15();

// 0..n−1 (0 for n of 0 or 1); always exactly one draw.
int32_t Random(int32_t n);
