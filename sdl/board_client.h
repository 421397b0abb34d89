// The native program's board: the Board setting (an address such as
// http://board.example:8080; empty by default, and then nothing is ever
// sent), a ticket asked for each new game, the best games submitted from
// the best-games screen, and what the board said of each.
#pragma once

#include <stdint.h>

#include <string>

#include "shell/formats/best_table.h"

// After the settings are loaded: the address (at most 31 characters, as
// every text setting), checked; one that is not an address is told on
// stderr and not used. With a board, every frame's state line is kept.
void UseBoardSetting();
bool BoardInUse();

// With a board, a new game from a ticket asked now (a few seconds at
// most). False when there is no board, or it gave none (told on stderr):
// the caller starts a game of its own.
bool StartTicketGame();

// Sends the game in the background, under name; its fate follows.
void SubmitToBoard(const BestGame& game, const std::string& name);

// What the board said of the game of that replay name: "" before it was
// submitted, then "sending", "queued", "ranked 3", "verified" or
// "refused: REASON".
std::string BoardFate(const std::string& replayName);

// The player's name on the board: the login name, in the board's
// characters, at most 24 of them.
std::string BoardPlayerName();

// At exit: the requests under way end within their time limits.
void CloseBoard();
