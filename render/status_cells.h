// The status line's cells: what the caption band shows of level, size,
// score, lives, shields and smartbombs, and which cells a refresh must copy.
// Portable; win32/status_line.cpp puts the cells on the screen.
#pragma once

#include <stdint.h>

#include "resources/resource.h"

// A cell's code is the id of its bitmap; slot code - CELL_BLANK of cellBitmaps.
const uint8_t CELL_BLANK = IDB_CELL_BLANK;
const uint8_t CELL_BOMB = IDB_CELL_BOMB;
const uint8_t CELL_LEVEL = IDB_CELL_LEVEL;
const uint8_t CELL_LIFE = IDB_CELL_LIFE;
const uint8_t CELL_DIGIT_0 = IDB_CELL_DIGIT_0;  // digit d is CELL_DIGIT_0 + d
const uint8_t CELL_MORE = IDB_CELL_MORE;
const uint8_t CELL_SCORE = IDB_CELL_SCORE;
const uint8_t CELL_SHIELD = IDB_CELL_SHIELD;
const uint8_t CELL_SIZE = IDB_CELL_SIZE;
const uint8_t CELL_MINUS = IDB_CELL_MINUS;
const uint8_t CELL_PLUS = IDB_CELL_PLUS;
const int CELL_CODE_COUNT = IDB_CELL_COUNT;

const int MAX_STATUS_CELLS = 40;
const int STATUS_CELL_SIZE = 16;  // pixels, square
const int COUNT_GROUP_CELLS = 5;

// The cells last put on the screen; code 0 means "draw this one again".
extern uint8_t statusCache[MAX_STATUS_CELLS];
extern int statusCacheLength;

struct StatusValues {
    int32_t level;
    int32_t fieldSize;
    int32_t score;
    int32_t shipCounter;  // the lives, whatever its sign says
    int32_t shieldsLeft;
    int32_t bombsLeft;
};

// Five cells: n of code and blanks after them, or, from 6 on, four of code
// and CELL_MORE. A negative n shows as none. Returns 5.
int PutCountGroup(uint8_t* cells, uint8_t code, int32_t n);

// The line left to right: LEVEL, the level in at least two digits, SIZE
// with its sign and amount, SCORE with at least seven digits, then the
// lives, shields and bombs groups. A negative number shows a minus cell in
// its first place. Returns the length, at most MAX_STATUS_CELLS: a line
// that would be longer (a level of eight digits and more) loses its last
// cells, which would lie past the caption band's end anyway.
int BuildStatusCells(uint8_t cells[MAX_STATUS_CELLS], const StatusValues* values);

struct StatusDraw {
    int index;     // cell place from the left
    uint8_t code;  // bitmap to copy there
};

// Compares the new line with statusCache: every changed cell, then a blank
// for every place the line no longer covers that is not already blank.
// Stores the result in statusCache and statusCacheLength and returns how
// many draws it wrote (never more than MAX_STATUS_CELLS).
int RefreshStatusCache(const uint8_t* cells, int length, StatusDraw draws[MAX_STATUS_CELLS]);

// The game's present values as the status line shows them, compared with
// statusCache as RefreshStatusCache does: the draws a refresh must make.
int RefreshStatusFromGame(StatusDraw draws[MAX_STATUS_CELLS]);

// After a frame paint has covered the cells: the next refresh draws every
// cell of its line.
void InvalidateStatusCache();
