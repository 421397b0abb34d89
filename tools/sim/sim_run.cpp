// The virtual clock: tick k at k x P ms, with the script's commands, the due
// message timers and the held keys applied before each tick.
#include "tools/sim/sim_run.h"

#include <stdio.h>

#include <algorithm>

#include "app/commands.h"
#include "app/frame_timer.h"
#include "app/settings_text.h"
#include "core/motion.h"
#include "core/sys.h"
#include "core/sys_record.h"
#include "game/flow.h"
#include "game/reset.h"
#include "game/ship.h"
#include "game/state.h"
#include "shell/state_line.h"
#include "tools/sim/invariants.h"

static int32_t clientWidth, clientHeight;
static int64_t clockPeriod;  // P: frameDelay, but never below 10 ms

// The message timers as the clock sees them: when each was last started
// and before which tick it fires.
static uint32_t timerStartsSeen[RECORD_TIMER_COUNT];
static uint64_t timerDue[RECORD_TIMER_COUNT];
static uint64_t timerTicks[RECORD_TIMER_COUNT];
static const int messageTimers[2] = {TIMER_LONG_MESSAGE, TIMER_SHORT_MESSAGE};

static uint64_t TicksFor(int32_t milliseconds)
{
    if (milliseconds <= 0)
        return 1;
    return (uint64_t)(((int64_t)milliseconds + clockPeriod - 1) / clockPeriod);
}

// A timer started before or during tick j fires before tick j + ceil(D / P).
static void NoteTimerStarts(uint64_t j)
{
    for (int id : messageTimers) {
        if (recordTimers[id].starts != timerStartsSeen[id]) {
            timerStartsSeen[id] = recordTimers[id].starts;
            timerTicks[id] = TicksFor(recordTimers[id].milliseconds);
            timerDue[id] = j + timerTicks[id];
        }
    }
}

static void FireDueTimers(uint64_t k)
{
    for (;;) {
        int next = -1;
        for (int id : messageTimers) {
            if (recordTimers[id].running && timerDue[id] <= k &&
                (next < 0 || timerDue[id] < timerDue[next]))
                next = id;
        }
        if (next < 0)
            return;
        uint32_t starts = recordTimers[next].starts;
        MessageTimerExpired(next);
        // A timer its handler neither kills nor restarts goes on firing,
        // one period later, as a window timer does.
        if (recordTimers[next].running && recordTimers[next].starts == starts)
            timerDue[next] = std::max(timerDue[next] + timerTicks[next], k + 1);
        NoteTimerStarts(k);
    }
}

// The window procedure's command keys, through the same decisions it
// makes, the system menu's New Game, and a resize of the window with the
// repaint that follows it.
static void Deliver(const ScriptItem& command)
{
    const uint8_t name = command.name;
    if (name == NAME_SIZE) {
        clientWidth = command.width;
        clientHeight = command.height;
        UpdateExtents(clientWidth, clientHeight);
        return;
    }
    if (name >= NAME_F1 && name <= NAME_F12) {
        int32_t n = 0;
        if (KeyDownCommand(KEY_F1 + (name - NAME_F1), transitionPending != 0, &n) ==
            KEYDOWN_RESTART)
            RestartAtLevel(n);
        return;
    }
    if (name == NAME_NEW_GAME) {
        NewGame();
        return;
    }
    const char character = name == NAME_SMALLER ? '+' : name == NAME_LARGER ? '-' : 'n';
    if (CharCommand((uint32_t)character, &fieldSize) == CHAR_RESIZE) {
        UpdateExtents(clientWidth, clientHeight);
        ResizeField();
    }
}

static void HoldKeys(const bool held[CONTROL_COUNT])
{
    const int32_t keys[CONTROL_COUNT] = {keyBindings.shield, keyBindings.clockwise,
                                         keyBindings.ctrClockwise, keyBindings.thrust,
                                         keyBindings.revThrust, keyBindings.fire,
                                         keyBindings.bomb};
    ReleaseAllKeys();
    for (int c = 0; c < CONTROL_COUNT; c++) {
        if (held[c])
            SetKeyHeld(keys[c], true);
    }
}

// Drawing since the last state line. The tally's counts are 32 bits and
// wrap; taken every frame, their differences are exact.
static uint32_t tallyPolylines, tallyPixels;
static DrawSince drawsSince;

static void TakeDrawTally()
{
    drawsSince.polylines += (uint32_t)(drawTally.polylines - tallyPolylines);
    drawsSince.pixels += (uint32_t)(drawTally.pixels - tallyPixels);
    tallyPolylines = drawTally.polylines;
    tallyPixels = drawTally.pixels;
}

static char line[STATE_LINE_SIZE];
static FILE* output;

// The runner's own state as a fresh process has it, so that a second run
// in one process starts as the first did.
static void ResetClock()
{
    for (int id = 0; id < RECORD_TIMER_COUNT; id++) {
        timerStartsSeen[id] = 0;
        timerDue[id] = 0;
        timerTicks[id] = 0;
    }
    tallyPolylines = tallyPixels = 0;
    drawsSince = DrawSince{0, 0, 0};
}

static void PrintStateLine(uint64_t frame)
{
    drawsSince.hash = drawTally.hash;
    size_t length = FormatStateLine(line, frame, drawsSince);
    fwrite(line, 1, length, output);
    drawsSince.polylines = 0;
    drawsSince.pixels = 0;
}

static char violation[256];

// Prints the frame's line when asked to, or when the run ends at it.
static bool EndFrame(const SimOptions& options, uint64_t frame, AfterFrameHook afterFrame)
{
    if (afterFrame)
        afterFrame(frame);
    TakeDrawTally();
    bool ok = !options.check || CheckInvariants(violation, sizeof violation);
    if (options.trace || frame == options.frames || !ok)
        PrintStateLine(frame);
    if (!ok) {
        fflush(output);
        fprintf(stderr, "kravolt-sim: frame %llu: %s\n", (unsigned long long)frame, violation);
    }
    return ok;
}

int RunSimulation(const SimOptions& options, const KeyScript& script, FILE* out,
                  AfterFrameHook afterFrame)
{
    output = out;
    ScriptPlayer player;
    StartPlayback(script, &player);
    clientWidth = options.width;
    clientHeight = options.height;
    clockPeriod = std::max(options.drawDelay, 10);

    // Start-up in the program's order: the reset, the settings, then the
    // window's creation.
    ResetRecording();
    ResetClock();
    ResetToStartup(options.seed);
    frameDelay = options.drawDelay;
    fieldSize = FieldSizeFromNumber(options.field);
    highScore = options.hiscore;
    UpdateExtents(clientWidth, clientHeight);
    BeginRound();
    NoteTimerStarts(1);  // anything started at creation counts as before tick 1
    if (!EndFrame(options, 0, afterFrame))
        return 1;

    bool held[CONTROL_COUNT];
    ScriptItem command;
    for (uint64_t k = 1; k <= options.frames; k++) {
        while (NextCommand(&player, k, &command))
            Deliver(command);
        NoteTimerStarts(k);
        FireDueTimers(k);
        HeldControls(&player, k, held);
        HoldKeys(held);
        FrameTimerFired(false, nullptr);  // no status line, never minimised
        NoteTimerStarts(k);
        if (!EndFrame(options, k, afterFrame))
            return 1;
    }
    fflush(output);
    if (ferror(output)) {
        fprintf(stderr, "kravolt-sim: cannot write the state lines\n");
        return 1;
    }
    return 0;
}
