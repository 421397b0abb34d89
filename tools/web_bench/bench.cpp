// The browser benchmark: frames of the full-pool field on the shell's
// rasterizer, alone and with the picture composed and put on the canvas.
// Its page (bench.html) times batches and reports frames per second.
#include <emscripten.h>

#include "game/frame.h"
#include "shell/session/session.h"
#include "tools/bench/field.h"

EM_JS(void, BenchPresent, (const uint8_t* rgba, int width, int height, int pitch), {
    Module.benchPresent(rgba, width, height, pitch);
});

static int32_t fieldWidth, fieldHeight;
static char description[512];

extern "C" {

// The default settings and a view of width x height plus the strip, as the
// page has it; returns what the full pool holds.
EMSCRIPTEN_KEEPALIVE const char* BenchSetUp(int width, int height)
{
    fieldWidth = width;
    fieldHeight = height;
    ShellLoadSettings(nullptr, 0);
    ShellSetViewSize(width, height + ShellStripHeight(1), 1);
    ShellStartGame(1, width, height);
    StartProgram(1, width, height);
    BuildFullPoolField();
    DescribeLists(description, sizeof description);
    return description;
}

// The same full pool again, from the simulation's reset; not timed.
EMSCRIPTEN_KEEPALIVE void BenchRefill()
{
    StartProgram(1, fieldWidth, fieldHeight);
    BuildFullPoolField();
}

// frames frames (at most FULL_POOL_FRAMES after a refill, so that the pool
// stays full); with present, each frame's picture is composed and put on
// the canvas as the game's page does. Returns the records alive at the end.
EMSCRIPTEN_KEEPALIVE int BenchFrames(int frames, int present)
{
    for (int i = 0; i < frames; i++) {
        FrameTick();
        if (present) {
            const ShellScreen* s = ShellPaint();
            BenchPresent(s->rgba, s->width, s->height, s->pitch);
        }
    }
    return LiveRecords();
}

EMSCRIPTEN_KEEPALIVE int BenchBatchFrames()
{
    return FULL_POOL_FRAMES;
}

}  // extern "C"
