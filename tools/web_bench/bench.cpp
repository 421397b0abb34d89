// The browser benchmark: frames of the full-pool field on the shell's
// rasterizer, alone and with the picture composed and put on the canvas.
// Its page (bench.html) runs batches and reports frames per second.
#include <emscripten.h>
#include <stdio.h>

#include "core/frame.h"
#include "shell/shell.h"
#include "tools/bench/field.h"

EM_JS(void, BenchPresent, (const uint8_t* rgba, int width, int height, int pitch), {
    Module.benchPresent(rgba, width, height, pitch);
});

static WorldSnapshot fullPool;
static char description[512];

extern "C" {

// The default settings, a view of width x height plus the strip, and the
// full pool built on it. Returns what the field holds.
EMSCRIPTEN_KEEPALIVE const char* BenchSetUp(int width, int height)
{
    ShellLoadSettings(nullptr, 0);
    ShellSetViewSize(width, height + ShellStripHeight(1), 1);
    ShellStartGame(1, width, height);
    StartProgram(1, width, height);
    BuildFullPoolField();
    SaveWorld(&fullPool);
    DescribeLists(description, sizeof description);
    return description;
}

// frames frames from the full pool, which is put back every
// FULL_POOL_FRAMES so that it stays full; with present, each frame's
// picture is composed and put on the canvas as the game's page does.
// Returns the records alive at the end, so that a field that emptied shows.
EMSCRIPTEN_KEEPALIVE int BenchFrames(int frames, int present)
{
    for (int i = 0; i < frames; i++) {
        if (i % FULL_POOL_FRAMES == 0)
            RestoreWorld(&fullPool);
        FrameTick();
        if (present) {
            const ShellScreen* s = ShellPaint();
            BenchPresent(s->rgba, s->width, s->height, s->pitch);
        }
    }
    return LiveRecords();
}

}  // extern "C"
