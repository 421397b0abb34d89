// Windows' MulDiv rule, portable.
#include "core/muldiv.h"

// Divides the magnitudes as unsigned 64-bit numbers and puts the sign back afterwards, so both
// signs round alike.
int32_t MulDivRound(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    int64_t product = (int64_t)a * b;
    bool negative = (product < 0) != (c < 0);
    uint64_t magnitude = product < 0 ? (uint64_t)0 - (uint64_t)product : (uint64_t)product;
    uint64_t divisor = c < 0 ? (uint64_t)0 - (uint64_t)(int64_t)c : (uint64_t)c;
    // Adding half the divisor does the rounding: 7 × 1 / 2 is (7 + 1) / 2 = 4, and −7 gives −4.
    uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (negative) {
        if (quotient > (uint64_t)INT32_MAX + 1)
            return -1;
        return (int32_t)(0 - quotient);
    }
    if (quotient > (uint64_t)INT32_MAX)
        return -1;
    return (int32_t)quotient;
}
