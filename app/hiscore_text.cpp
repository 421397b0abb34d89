// The high-score line of the About box.
#include "app/hiscore_text.h"

#include <stdio.h>

bool FormatHighScore(char text[HIGH_SCORE_TEXT_SIZE], int32_t highScore)
{
    text[0] = '\0';
    if (highScore == 0)
        return false;
    // Unsigned, as the line has always read it: the longest is ten digits.
    snprintf(text, HIGH_SCORE_TEXT_SIZE, "High Score: %7.7lu",
             (unsigned long)(uint32_t)highScore);
    return true;
}
