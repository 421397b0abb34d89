// Timed messages between rounds.
#include "game/transition.h"

#include "game/state.h"

int32_t transitionPending;

void StartTransition(int) {}
void CountOffEnemy() {}
void DestroyAll(FieldDC, EntityList*) {}
