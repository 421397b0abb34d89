// The runner's run: the game's loop driven by a key script, frame after
// frame with no clock, and its state lines and invariant checks.
#include "sim/sim_run.h"

#include <stdio.h>

#include "app/settings_text.h"
#include "core/sys_record.h"
#include "game/reset.h"
#include "game/ship.h"
#include "shell/formats/state_line.h"
#include "shell/loop/loop.h"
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

int RunSimulation(const SimOptions& options, const KeyScript& script, FILE* out,
                  AfterFrameHook afterFrame)
{
    ScriptPlayer player;
    StartPlayback(script, &player);
    // The drawing backend as a fresh process has it, so that a second run
    // in one process starts as the first did.
    ResetRecording();
    GameStart start = {options.seed, options.width, options.height,
                       GameSettings{options.drawDelay, FieldSizeFromNumber(options.field),
                                    defaultKeyBindings},
                       options.hiscore};
    StartGame(start, LoopHooks{nullptr, nullptr, nullptr});  // no picture, no status line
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
