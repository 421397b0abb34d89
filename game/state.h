// The game state that many modules share. Each global is defined by the
// module named beside it.
#pragma once

#include <stdint.h>

extern int32_t score;          // flow.cpp
extern int32_t highScore;      // flow.cpp; loaded from and saved to the settings
extern int32_t level;          // flow.cpp; 1 for the first level, 0 after a game over
extern int32_t enemyCount;     // flow.cpp; live asteroids, chasers, splitters, gunships
extern int32_t extraLifeMark;  // flow.cpp; score at the last extra life

extern int32_t transitionPending;  // transition.cpp; 1 while a message timer runs

extern int32_t shieldsLeft;   // ship.cpp
extern int32_t shieldFrames;  // ship.cpp
extern int32_t fireCooldown;  // ship.cpp

extern int32_t bombsLeft;   // shots.cpp
extern int32_t bombFrames;  // shots.cpp
