// The strip and the field composed for the screen, and the notes over them.
#include <stdlib.h>
#include <string.h>

#include "game/state.h"
#include "render/status_cells.h"
#include "shell/loop/loop.h"
#include "shell/picture/paint_notes.h"
#include "shell/picture/status_strip.h"
#include "shell/picture/sys_raster.h"
#include "shell/session/pause_clock.h"
#include "shell/session/session.h"
#include "shell/session/session_settings.h"
#include "shell/session/view.h"
#include "shell/session/watch.h"

// The title's yellow, for the pause notice and a watched replay's notes.
const uint8_t PAUSE_NOTICE_COLOR = 11;

static bool showHighScore;
static ShellScreen screen;
static uint8_t* screenPixels;
static size_t screenCapacity;

void ShellShowHighScore(bool on)
{
    showHighScore = on;
}

static bool GrowScreen(size_t bytes)
{
    if (bytes <= screenCapacity)
        return true;
    uint8_t* grown = (uint8_t*)realloc(screenPixels, bytes);
    if (!grown)
        return false;
    screenPixels = grown;
    screenCapacity = bytes;
    return true;
}

static uint32_t PixelOf(Rgba c)
{
    uint32_t pixel;
    memcpy(&pixel, &c, sizeof pixel);
    return pixel;
}

// Over the composed picture, never into the field's own pixels.
static void PaintNotes(int32_t strip)
{
    Picture32 picture = {screenPixels, screen.width, screen.height, screen.pitch};
    ClipRect field = {0, strip, screen.width, screen.height};
    uint32_t ink = PixelOf(PaletteTable()[PAUSE_NOTICE_COLOR]);
    if (Stopped() && screen.height > strip)
        DrawPauseNotice(picture, field, PausedByPlayer(), ink);
    else if (WatchDone() && screen.height > strip)
        DrawReplayEndedNotice(picture, field, ink);
    else if (Watching() && screen.height > strip)
        DrawWatchingNote(picture, field, FramesRun(), WatchedFrames(), WatchSpeed(), ink);
    if (showHighScore && screen.height >= strip)
        DrawHighScoreNote(picture, strip, ViewInUse().scale,
                          (STRIP_MARGIN + STATUS_CELL_SIZE * statusCacheLength) * ViewInUse().scale,
                          ShellShownHighScore(), PixelOf(Rgba{0, 0, 0, 255}));
}

// One row of the field: black beside the frame, the palette's colours in it.
static void PaintFieldRow(Rgba* row, const uint8_t* from, int32_t left, int32_t right, int32_t w)
{
    const Rgba* palette = PaletteTable();
    for (int32_t x = 0; x < left; x++)
        row[x] = Rgba{0, 0, 0, 255};
    for (int32_t x = left; x < right; x++)
        row[x] = palette[from[x]];
    for (int32_t x = right; x < w; x++)
        row[x] = Rgba{0, 0, 0, 255};
}

const ShellScreen* ShellPaint()
{
    const SessionView& view = ViewInUse();
    int32_t w = view.width, h = view.height;
    if (!GrowScreen((size_t)w * (size_t)h * 4)) {
        w = 0;
        h = 0;
    }
    screen.rgba = screenPixels;
    screen.width = w;
    screen.height = h;
    screen.pitch = w * 4;
    int32_t s = view.scale;
    int32_t strip = StripLayoutHeight(view.strip) * s;
    // The frame, within the buffer and the screen.
    FieldFrame frame = fieldFrame;
    int32_t left = frame.left > 0 ? frame.left : 0;
    int32_t right = frame.left + frame.width;
    if (right > fieldBuffer.width)
        right = fieldBuffer.width;
    if (right > w)
        right = w;
    if (left > right)
        left = right;
    int32_t bottom = frame.top + frame.height;
    if (bottom > fieldBuffer.height)
        bottom = fieldBuffer.height;
    for (int32_t y = 0; y < h; y++) {
        Rgba* row = (Rgba*)(screenPixels + (size_t)y * (size_t)screen.pitch);
        if (y < strip) {
            for (int32_t x = 0; x < w; x++)
                row[x] = StripPixelAt(view.strip, x / s, y / s);
            continue;
        }
        // Only the client's frame is shown: a watched replay's outlines
        // beyond its own window's edges stay hidden, as they were there.
        int32_t fy = y - strip;
        if (Stopped() || fy < frame.top || fy >= bottom) {
            for (int32_t x = 0; x < w; x++)
                row[x] = Rgba{0, 0, 0, 255};
            continue;
        }
        PaintFieldRow(row, fieldBuffer.pixels + (size_t)fy * (size_t)fieldBuffer.width, left,
                      right, w);
    }
    PaintNotes(strip);
    return &screen;
}
