// Prize pods.
#include "game/prizes.h"

void SpawnPrize() {}
void UpdatePrizes(FieldDC) {}
