// Windows' multiply-then-divide, portable.
#pragma once

#include <stdint.h>

// a × b / c with a 64-bit product, rounded to nearest with halves away from
// zero; −1 when c is 0 or the result does not fit 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);
