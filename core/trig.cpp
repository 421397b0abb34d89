// Fixed-point sine and cosine tables.
#include "core/trig.h"

#include <math.h>

int32_t sinTable[256];
int32_t cosTable[256];

void InitTrigTables()
{
    for (int i = 0; i < 256; i++) {
        // The constant is slightly more than 2π on purpose: it decides the
        // quarter-turn values (cos 0 = 16384 but sin 64 = 16383).
        double a = i * 6.2831855 * 0.00390625;
        cosTable[i] = (int32_t)(cos(a) * 16384.0);
        sinTable[i] = (int32_t)(sin(a) * 16384.0);
    }
}
