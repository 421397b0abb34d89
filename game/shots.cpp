// The player's shots and the smartbomb.
#include "game/shots.h"

#include "game/state.h"

int32_t bombsLeft;
int32_t bombFrames;

void FireShot() {}
void UpdateShots(FieldDC) {}
void SparkAll(EntityList*) {}
