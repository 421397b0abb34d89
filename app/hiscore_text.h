// The About box's high-score line. Portable.
#pragma once

#include <stdint.h>

const int HIGH_SCORE_TEXT_SIZE = 40;  // the buffer the line is formatted into

// "High Score: " and the high score as an unsigned number of at least seven
// digits. False, with an empty text, for a high score of 0: the line stays
// empty then. Never writes past HIGH_SCORE_TEXT_SIZE bytes.
bool FormatHighScore(char text[HIGH_SCORE_TEXT_SIZE], int32_t highScore);
