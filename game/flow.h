// The course of a game: rounds, levels, lives and the restart commands.
#pragma once

#include <stdint.h>

const int32_t EXTRA_LIFE_POINTS = 100000;

// The frame timer's period in milliseconds (the DrawDelay setting): every
// shell ticks the game by it.
extern int32_t frameDelay;
const int32_t FRAME_DELAY_NORMAL = 50;  // ms: 20 frames a second

// The game's title, shown when a new game starts. The Windows program loads
// string resource 100 into it at start-up; at most 31 characters.
extern char appTitle[32];

// Runs when a message timer fires (and once at window creation): restores
// the ship, starts a new game or seeds the next level.
void BeginRound();

// A message timer (id 2 or 3) fired: kill it, end the transition, BeginRound.
void MessageTimerExpired(int timerId);

// At exit: a game that is over (the ship's counter at 0: GAME OVER, or New
// Game's or a size key's message still showing) counts as BeginRound would
// count it, so that quitting before the message ends keeps its score.
void KeepScoreOfGameOver();

void NewGame();
void RestartAtLevel(int32_t n);  // n = 0..11 from F1..F12
void ResizeField();              // after the shell has set fieldSize and the extents

// The shell's part of a frame-timer tick, between the extra-life rule and
// the frame: the status line's refresh.
typedef void (*StatusRefresh)();

// Every tick of the frame timer, in the Windows program and the runner
// alike: the extra-life rule, then the shell's status-line refresh (none
// when null), then FrameTick. While the window is minimised the rule and
// the refresh wait; the frame runs.
void FrameTimerFired(bool minimised, StatusRefresh refreshStatus);

// At every frame-timer tick, through FrameTimerFired.
void CheckExtraLife();
void AwardExtraLife();
