// The pause notice, a watched replay's notes and the high score drawn into
// the screen's picture.
#include "shell/picture/paint_notes.h"

#include <inttypes.h>
#include <stdio.h>

#include "app/hiscore_text.h"

static const char PAUSED[] = "PAUSED";
static const char HOW_TO_GO_ON[] = "ESC TO GO ON";
static const char REPLAY_ENDED[] = "REPLAY ENDED";
static const char HOW_TO_PLAY[] = "ESC OR NEW GAME TO PLAY";
static const char WATCH_KEYS[] = "1 2 4 SPEED - ESC STOPS";

// Strokes thick enough to read at any size.
static int32_t Weight(int32_t size)
{
    return size / 12 + 1;
}

// The largest letter size up to most for which text fits width.
static int32_t SizeToFit(const char* text, int32_t width, int32_t most)
{
    int32_t size = most;
    while (size > 0 && StrokeTextWidth(text, size) + Weight(size) > width)
        size--;
    return size;
}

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

void DrawWatchingNote(const Picture32& screen, const ClipRect& field, uint64_t frame,
                      uint64_t frames, int32_t speed, uint32_t pixel)
{
    char text[64];
    if (speed > 1)
        snprintf(text, sizeof text, "WATCHING %" PRIu64 " OF %" PRIu64 " AT %dX", frame, frames,
                 (int)speed);
    else
        snprintf(text, sizeof text, "WATCHING %" PRIu64 " OF %" PRIu64, frame, frames);
    int32_t w = field.right - field.left, h = field.bottom - field.top;
    // Small enough to leave the game in sight: a fortieth of the field high.
    int32_t margin = h / 60 + 2;
    int32_t size = SizeToFit(text, w - 2 * margin, h / 80);
    if (size < 3)
        return;
    int32_t cx = field.left + w / 2, top = field.top + margin;
    DrawStrokeText(screen, field, text, cx, top + size, size, Weight(size), pixel);
    int32_t small = SizeToFit(WATCH_KEYS, w - 2 * margin, size * 2 / 3);
    if (small >= 3)
        DrawStrokeText(screen, field, WATCH_KEYS, cx, top + 2 * size + margin + small, small,
                       Weight(small), pixel);
}

void DrawReplayEndedNotice(const Picture32& screen, const ClipRect& field, uint32_t pixel)
{
    int32_t w = field.right - field.left, h = field.bottom - field.top;
    // As large as PAUSED is, and never wider than most of the field.
    int32_t size = SizeToFit(REPLAY_ENDED, w * 9 / 10, h / 16);
    if (size < 2)
        return;
    int32_t cx = field.left + w / 2, cy = field.top + h / 2;
    DrawStrokeText(screen, field, REPLAY_ENDED, cx, cy - size * 3 / 4, size, Weight(size), pixel);
    int32_t small = SizeToFit(HOW_TO_PLAY, w * 9 / 10, size / 2);
    if (small >= 3)
        DrawStrokeText(screen, field, HOW_TO_PLAY, cx, cy + size * 3 / 2, small, Weight(small),
                       pixel);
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
