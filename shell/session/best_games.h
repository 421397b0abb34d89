// The session's best games: the end of every game the player plays, seen
// around each frame of the loop, goes into the table in play with the
// session's replay through that game; and a game of the table watched
// again from its own start. Portable: the frontends read and save the
// table (shell/session/best_store.h) and show it.
//
// A game ends where the Windows program's high score takes its score: in
// the frame where BeginRound finds the ship's counter at 0, after GAME
// OVER (the last life lost), New Game or a size key. The game's score is
// the one BeginRound compares with the high score, its replay stops at the
// frame before (whose state line shows that score), and it began where the
// game before it ended (the session's start for the first). A game that is
// over and left before BeginRound counts where it is left
// (CountGameThatIsOver). A game of no points is never kept.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "shell/formats/best_table.h"
#include "shell/formats/key_script.h"

// The table games go into; the frontend puts the stored one here at start
// and saves it (and what it became) through its store.
BestTable* BestGamesInPlay();

// The frontend's clock for a game's date: local time, "YYYY-MM-DD HH:MM".
// Without one the date stays empty.
typedef void (*BestDateNow)(char date[BEST_DATE_SIZE]);
void SetBestGamesClock(BestDateNow now);

// Games ended since start-up, and the place the last one took in the
// table (1 for the best; 0 when it was not kept).
uint32_t BestGamesEnded();
int BestGamesLastPlace();

// A game that is over (GAME OVER, or New Game's or a size key's message
// still showing) counts now, whatever the player does next: the high score
// takes its score and the table the game, its replay through the last frame
// run. For where the player's game is left for good (quitting, watching a
// best game), before the settings and the table are saved; also as soon as
// the game is over. Nothing while a replay is watched; a game counted
// already changes only by the points it scored since (its entry replaced),
// and should it go on all the same, its end replaces what was counted.
void CountGameThatIsOver();

// Whether the player's game is over now (no ship in play, its message
// showing): the moment a frontend saves what the game changed.
bool PlayersGameIsOver();

// Watches games[index] of the table in play: the session's replay from
// its start, its earlier games run through at once (ShellSkipTo), then
// this one at game speed. False with a one-line reason when it cannot.
bool WatchBestGame(int index, char* error, size_t errorSize);

// From now on the end of every game the player plays goes into the table
// (the session's hooks of the player's games); before the first game.
void KeepBestGames();
