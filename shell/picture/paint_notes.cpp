// The pause notice and the high score drawn into the screen's picture.
#include "shell/picture/paint_notes.h"

#include "app/hiscore_text.h"

static const char PAUSED[] = "PAUSED";
static const char HOW_TO_GO_ON[] = "ESC TO GO ON";

void DrawPauseNotice(const Picture32& screen, const ClipRect& field, bool byPlayer, uint32_t pixel)
{
    int32_t w = field.right - field.left, h = field.bottom - field.top;
    // "PAUSED" about a fifth of the field high, and never wider than most of it.
    int32_t size = h / 16 < w / 12 ? h / 16 : w / 12;
    if (size < 2)
        return;
    int32_t cx = field.left + w / 2, cy = field.top + h / 2;
    int32_t weight = size / 12 + 1;
    DrawStrokeText(screen, field, PAUSED, cx, cy - size * 3 / 4, size, weight, pixel);
    if (byPlayer && size / 2 >= 3)
        DrawStrokeText(screen, field, HOW_TO_GO_ON, cx, cy + size * 3 / 2, size / 2,
                       (size / 2) / 12 + 1, pixel);
}

void DrawHighScoreNote(const Picture32& screen, int32_t stripHeight, int32_t scale,
                       int32_t cellsEnd, int32_t highScore, uint32_t pixel)
{
    char text[HIGH_SCORE_TEXT_SIZE];
    if (!FormatHighScore(text, highScore))
        return;
    // Letters 12 pixels high in the strip's 20, at its scale.
    int32_t size = 6 * scale, margin = 4 * scale;
    int32_t width = StrokeTextWidth(text, size) + 2 * scale;  // the strokes' own thickness
    int32_t right = screen.width - margin;
    if (right - width < cellsEnd + 2 * margin)
        return;
    ClipRect strip = {0, 0, screen.width, stripHeight};
    DrawStrokeText(screen, strip, text, right - width / 2, stripHeight / 2, size, scale, pixel);
}
