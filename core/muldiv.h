// Windows' MulDiv rule, portable, under a name of our own: a file may see
// both this and windows.h.
#pragma once

#include <stdint.h>

// a × b / c with a 64-bit product, rounded to nearest with halves away from
// zero; −1 when c is 0 or the result does not fit 32 bits.
int32_t MulDivRound(int32_t a, int32_t b, int32_t c);
