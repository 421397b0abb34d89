// Gunships and the shots they fire.
#pragma once

#include <stdint.h>

#include "core/entity.h"
#include "core/sys.h"

const int32_t GUNSHIP_CLOCK_START = 200;    // gunshipCountdown at program start
const int32_t GUNSHIP_HALF_SIZE = 200;      // hit box, for the ship and the shots
const int32_t ENEMY_SHOT_HALF_SIZE = 200;   // hit box, for the ship only

// Frames until the next gunship, counted only while enemyCount is not 0; a
// new level or game does not reset it.
extern int32_t gunshipCountdown;

void SpawnGunship();

// A shot more or less straight ahead of the gunship, from its position and
// velocity as they stand.
void FireEnemyShot(const Entity* gunship);

// Once per frame, after the splitters: the spawn clock, then every gunship.
void UpdateGunships(FieldDC dc);

// Once per frame, after the gunships.
void UpdateEnemyShots(FieldDC dc);
