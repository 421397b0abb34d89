// Asteroids.
#include "game/asteroids.h"

void SpawnAsteroid(int32_t, uint8_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void BreakAsteroid(FieldDC, Entity*, Entity*) {}
void UpdateAsteroids(FieldDC) {}
void SeedAsteroidField() {}
