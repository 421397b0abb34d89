// The course of a game: rounds, levels, lives and the restart commands.
#pragma once

#include <stdint.h>

const int32_t EXTRA_LIFE_POINTS = 100000;

// The game's title, shown when a new game starts. The Windows program loads
// string resource 100 into it at start-up; at most 31 characters.
extern char appTitle[32];

// Runs when a message timer fires (and once at window creation): restores
// the ship, starts a new game or seeds the next level.
void BeginRound();

// A message timer (id 2 or 3) fired: kill it, end the transition, BeginRound.
void MessageTimerExpired(int timerId);

// kind is TRANSITION_GAME_OVER, TRANSITION_RESTART or TRANSITION_RESIZE.
// Takes and releases its own field DC.
void ResetRound(int kind);

void NewGame();
void RestartAtLevel(int32_t n);  // n = 0..11 from F1..F12
void ResizeField();              // after the shell has set fieldSize and the extents

// At the start of every status-line refresh.
void CheckExtraLife();
void AwardExtraLife();
