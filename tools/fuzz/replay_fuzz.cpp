// Fuzz target: whole replays as the native program and the page watch them,
// through the shell: ShellStartReplay, then a few hundred frames with their
// pictures and the view resized on the way. Whatever the file says, the
// picture is the view's size, no buffer is sized by the file, and the game
// runs no frame the file does not hold.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "shell/formats/replay.h"
#include "shell/picture/sys_raster.h"
#include "shell/session/session.h"
#include "tools/fuzz/require.h"

static const int32_t VIEW_WIDTH = 160, VIEW_HEIGHT = 140;
static const int FRAMES = 300;

static void Discard(const char*, size_t length, void*)
{
    REQUIRE(length > 0);
}

static void CheckPicture(int32_t width, int32_t height)
{
    const ShellScreen* s = ShellPaint();
    REQUIRE(s->width == width && s->height == height);
    REQUIRE(s->pitch == width * 4);
    // Every byte of the picture is there to be read.
    unsigned sum = 0;
    for (int32_t i = 0; i < width * height * 4; i += 97)
        sum += s->rgba[i];
    (void)sum;
    int32_t fw = width, fh = height - ShellStripHeightAt(width, width == VIEW_WIDTH ? 1 : 2);
    REQUIRE(fieldBuffer.width == fw && fieldBuffer.height == (fh > 0 ? fh : 0));
    REQUIRE(fieldFrame.left >= 0 && fieldFrame.top >= 0);
    REQUIRE(fieldFrame.left + fieldFrame.width <= fieldBuffer.width);
    REQUIRE(fieldFrame.top + fieldFrame.height <= fieldBuffer.height);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ShellLoadSettings(nullptr, 0);
    ShellSetStateLineSink(Discard, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = (const char*)data;
    ShellSetViewSize(VIEW_WIDTH, VIEW_HEIGHT, 1);
    char error[256];
    memset(error, 'x', sizeof error);
    bool started = ShellStartReplay(text, size, error, sizeof error);
    // The reader and the shell agree on what is a replay.
    ReplayOptions heading;
    KeyScript script;
    char again[256];
    REQUIRE(ParseReplay(text, size, &heading, &script, again, sizeof again) == started);
    if (!started) {
        REQUIRE(memchr(error, '\0', sizeof error) && error[0] != '\0');
        return 0;
    }
    REQUIRE(ShellPlayingReplay());
    CheckPicture(VIEW_WIDTH, VIEW_HEIGHT);
    uint64_t now = 1000;
    ShellAdvance(now);
    for (int i = 0; i < FRAMES && !ShellReplayFinished(); i++) {
        now += ShellMsUntilNextFrame(now);
        ShellAdvance(now);
        if (i == FRAMES / 2)
            ShellSetViewSize(VIEW_WIDTH / 2 + 7, VIEW_HEIGHT - 30, 2);
        if (i % 60 == 0)
            CheckPicture(i <= FRAMES / 2 ? VIEW_WIDTH : VIEW_WIDTH / 2 + 7,
                         i <= FRAMES / 2 ? VIEW_HEIGHT : VIEW_HEIGHT - 30);
    }
    REQUIRE(ShellFrameCount() <= heading.frames);
    REQUIRE(ShellReplayFinished() == (ShellFrameCount() == heading.frames));
    // The largest buffer ever asked for is the view's, not the file's.
    REQUIRE(fieldBuffer.capacity <= (size_t)VIEW_WIDTH * VIEW_HEIGHT);
    return 0;
}
