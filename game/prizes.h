// Prize pods and their awards.
#pragma once

#include <stdint.h>

#include "core/sys.h"

const int32_t PRIZE_CLOCK_START = 1000;   // prizeCountdown at program start
const int32_t PRIZE_CLOCK_RELOAD = 1000;
const int32_t PRIZE_HALF_SIZE = 150;      // hit box, for the ship and the shots

// The award kinds, which a pod runs down through from 4 to 1.
enum PrizeKind {
    PRIZE_POINTS = 1,
    PRIZE_SHIELD = 2,
    PRIZE_BOMB = 3,
    PRIZE_LIFE = 4,
};

// Frames until the next prize, counted only while enemyCount is not 0; a
// new level or game does not reset it.
extern int32_t prizeCountdown;

void SpawnPrize();

// Once per frame, the last of the list updates: the spawn clock, then every
// prize.
void UpdatePrizes(FieldDC dc);
