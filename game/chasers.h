// Chasers: enemies that home on the ship.
#pragma once

#include <stdint.h>

#include "core/sys.h"

const int32_t CHASER_CLOCK_START = 1000;  // chaserCountdown at program start
const int32_t CHASER_HALF_SIZE = 150;     // hit box, for the ship and the shots

// Frames until the next chaser, counted only while enemyCount is not 0; a
// new level or game does not reset it.
extern int32_t chaserCountdown;

// The colour that shows a chaser's hits left: 15 − hits, never below 0.
uint8_t ChaserColor(int32_t hits);

void SpawnChaser();

// Once per frame, after the asteroids: the spawn clock, then every chaser.
void UpdateChasers(FieldDC dc);
