// Asteroids: the field of each level, breaking and crashing.
#pragma once

#include <stdint.h>

#include "core/entity.h"
#include "core/sys.h"

void SpawnAsteroid(int32_t sizeClass, uint8_t color, int32_t x, int32_t y, int32_t vx,
                   int32_t vy, int32_t heading, int32_t speed, int32_t spin);

// shot is the player's shot that hit it, or nullptr for a crash.
void BreakAsteroid(FieldDC dc, Entity* asteroid, Entity* shot);

void UpdateAsteroids(FieldDC dc);
void SeedAsteroidField();
