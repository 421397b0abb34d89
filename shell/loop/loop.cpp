// The game loop every frontend shares: start-up and one frame.
#include "shell/loop/loop.h"

#include "app/commands.h"
#include "core/draw_tally.h"
#include "core/motion.h"
#include "game/flow.h"
#include "game/state.h"
#include "shell/formats/state_line.h"
#include "shell/loop/sys_keys.h"
#include "shell/loop/sys_timers.h"

static LoopHooks hooks;
static uint64_t frames;
static int32_t clientWidth, clientHeight;

// The drawing since the last state line taken. The tally's counts are 32
// bits and wrap; taken every frame, their differences are exact.
static uint32_t tallyPolylines, tallyPixels;
static DrawSince drawsSince;

static void TakeDrawTally()
{
    drawsSince.polylines += (uint32_t)(drawTally.polylines - tallyPolylines);
    drawsSince.pixels += (uint32_t)(drawTally.pixels - tallyPixels);
    tallyPolylines = drawTally.polylines;
    tallyPixels = drawTally.pixels;
}

void StartGame(const GameStart& start, const LoopHooks& startHooks)
{
    hooks = startHooks;
    ResetToStartup(start.seed, start.settings);
    highScore = start.highScore;

    frames = 0;
    SetTimerClock(ClockPeriodFor(frameDelay), 1);
    StopAllFrameTimers();
    ResetDrawTally();
    tallyPolylines = tallyPixels = 0;
    drawsSince = DrawSince{0, 0, 0};

    // The window's creation.
    clientWidth = start.width;
    clientHeight = start.height;
    UpdateExtents(clientWidth, clientHeight);
    BeginRound();
    TakeDrawTally();
}

static void LoopClientSize(int32_t* width, int32_t* height)
{
    *width = clientWidth;
    *height = clientHeight;
}

static void LoopClearClient()
{
    if (hooks.sizeKeyCleared)
        hooks.sizeKeyCleared();
}

// The loop's window has no boss mode and no About box.
static const CommandWindow loopWindow = {LoopClientSize, LoopClearClient, nullptr, nullptr};

// A command before the tick, as the window procedure takes it: the
// function keys, the size keys, New Game from the system menu, and a
// resize of the window with the repaint that follows it.
static void Deliver(const ScriptItem& c)
{
    if (c.name >= NAME_F1 && c.name <= NAME_F12) {
        RunKeyDown(KEY_F1 + (uint32_t)(c.name - NAME_F1), loopWindow);
        return;
    }
    switch (c.name) {
    case NAME_NEW_GAME:
        RunSysCommand(CMD_NEW_GAME, loopWindow);
        return;
    case NAME_SIZE:
        clientWidth = c.width;
        clientHeight = c.height;
        UpdateExtents(clientWidth, clientHeight);
        if (hooks.clientResized)
            hooks.clientResized(clientWidth, clientHeight);
        return;
    case NAME_SMALLER:
        RunChar('+', loopWindow);
        return;
    case NAME_LARGER:
        RunChar('-', loopWindow);
        return;
    case NAME_NORMAL:
        RunChar('n', loopWindow);
        return;
    default:
        return;
    }
}

void RunFrame(const FrameInput& input)
{
    const uint64_t k = frames + 1;
    AdvanceTimerClock(k);
    for (size_t i = 0; i < input.commandCount; i++)
        Deliver(input.commands[i]);
    FireDueFrameTimers(k, MessageTimerExpired);
    SetFrameControls(input.controls);
    // Never minimised here: a frontend's window out of sight still plays
    // the game its replay will.
    FrameTimerFired(false, hooks.refreshStatus);
    frames = k;
    TakeDrawTally();
}

FrameInput ScriptFrameInput(ScriptPlayer* player, uint64_t frame)
{
    FrameInput input;
    input.commandCount = FrameCommands(player, frame, &input.commands);
    input.controls = HeldControls(player, frame);
    return input;
}

uint64_t FramesRun()
{
    return frames;
}

void FieldClientSize(int32_t* width, int32_t* height)
{
    *width = clientWidth;
    *height = clientHeight;
}

size_t TakeStateLine(char* line)
{
    drawsSince.hash = drawTally.hash;
    size_t length = FormatStateLine(line, frames, drawsSince);
    drawsSince.polylines = 0;
    drawsSince.pixels = 0;
    return length;
}
