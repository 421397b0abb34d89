// Splitters.
#include "game/splitters.h"

void SpawnSplitter(int32_t, int32_t, int32_t, int32_t) {}
void UpdateSplitters(FieldDC) {}
