// Fixed-point sine and cosine: 256 steps to a turn, scaled by TRIG_ONE.
#pragma once

#include <stdint.h>

const int32_t TRIG_ONE = 16384;

extern int32_t sinTable[256];
extern int32_t cosTable[256];

// Called once at start-up, right after SeedRandom.
void InitTrigTables();

// (value × table entry) / TRIG_ONE, truncating toward zero as every use of
// the tables does; a shift would round negative products the wrong way.
inline int32_t TrigScale(int32_t value, int32_t tableEntry)
{
    return value * tableEntry / TRIG_ONE;
}
