// The runner's run: the game's loop driven by a key script, frame after
// frame with no clock, and its state lines and invariant checks.
#include "sim/sim_run.h"

#include <stdio.h>

#include "shell/formats/state_line.h"
#include "shell/loop/loop.h"
#include "shell/loop/script_game.h"
#include "shell/loop/sys_timers.h"
#include "sim/invariants.h"

static char line[STATE_LINE_SIZE];
static char violation[256];

// After start-up (frame 0) and after every frame: the test's hook, the
// check, and the frame's line when asked for, when the run ends at it, or
// when the check fails at it.
static bool EndFrame(const SimOptions& options, uint64_t frame, AfterFrameHook afterFrame,
                     FILE* out)
{
    if (afterFrame)
        afterFrame(frame);
    bool ok = !options.check || CheckInvariants(MessageTimerRunning(), violation, sizeof violation);
    if (options.trace || frame == options.frames || !ok)
        fwrite(line, 1, TakeStateLine(line), out);
    if (!ok) {
        fflush(out);
        fprintf(stderr, "kravolt-sim: frame %llu: %s\n", (unsigned long long)frame, violation);
    }
    return ok;
}

// The game's options as a replay's heading holds them.
static ReplayOptions GameOptions(const SimOptions& o)
{
    ReplayOptions game;
    game.seed = o.seed;
    game.frames = o.frames;
    game.width = o.width;
    game.height = o.height;
    game.field = o.field;
    game.drawDelay = o.drawDelay;
    game.hiscore = o.hiscore;
    return game;
}

int RunSimulation(const SimOptions& options, const KeyScript& script, FILE* out,
                  AfterFrameHook afterFrame)
{
    ScriptPlayer player;
    StartScriptedGame(GameOptions(options), script, &player);
    if (!EndFrame(options, 0, afterFrame, out))
        return 1;
    for (uint64_t k = 1; k <= options.frames; k++) {
        RunFrame(ScriptFrameInput(&player, k));
        if (!EndFrame(options, k, afterFrame, out))
            return 1;
    }
    fflush(out);
    if (ferror(out)) {
        fprintf(stderr, "kravolt-sim: cannot write the state lines\n");
        return 1;
    }
    return 0;
}
