// Debris and explosions.
#include "game/debris.h"

void Sparks(const Entity*) {}
void Explode(FieldDC, Entity*) {}
void UpdateDebris(FieldDC) {}
