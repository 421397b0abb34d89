// The session's games: one started (the player's or a watched replay),
// its frames run when due, and the state line after each.
#include <string.h>

#include "app/settings_text.h"
#include "game/flow.h"
#include "game/state.h"
#include "render/status_cells.h"
#include "shell/formats/state_line.h"
#include "shell/loop/loop.h"
#include "shell/loop/sys_timers.h"
#include "shell/picture/status_strip.h"
#include "shell/picture/sys_raster.h"
#include "shell/picture/view_fit.h"
#include "shell/session/input.h"
#include "shell/session/pause_clock.h"
#include "shell/session/recording.h"
#include "shell/session/session.h"
#include "shell/session/session_settings.h"
#include "shell/session/view.h"
#include "shell/session/watch.h"

static PlayerGameHooks playerHooks;

static StateLineSink lineSink;
static void* lineSinkUser;
static bool keepLines;
static char line[STATE_LINE_SIZE];
static size_t lineLength;

void ShellSetPlayerGameHooks(const PlayerGameHooks& hooks)
{
    playerHooks = hooks;
}

static void EmitStateLine()
{
    if (!lineSink && !keepLines)
        return;
    lineLength = TakeStateLine(line);
    if (lineSink)
        lineSink(line, lineLength, lineSinkUser);
}

static void RefreshStrip()
{
    RefreshStatusStrip();
}

// True black, not palette entry 0, until the next background erase.
static void SizeKeyCleared()
{
    ClearFieldBuffer(TRUE_BLACK);
}

static void Start(const GameStart& start)
{
    if (!LoadCellPictures())
        memset(cellPixels, 0, sizeof cellPixels);
    ResetInput();
    MarkStarted();
    InvalidateStatusCache();
    StartGame(start, LoopHooks{RefreshStrip, WatchedClientResized, SizeKeyCleared});
    EmitStateLine();
}

static char nextTicket[REPLAY_TICKET_MAX + 1];

void ShellStartGame(uint32_t seed, int32_t width, int32_t height)
{
    StopWatching();
    // A blank field of the size the game is told, as the window's first
    // background erase leaves it (a watched replay may have left another).
    ResizeFieldBuffer(width, height);
    TakeWaitingSettings();
    const GameSettings& settings = SessionGameSettings();
    int32_t highScore = ShellWindowSettings()->highScore;
    Start(GameStart{seed, width, height, settings, highScore});
    // The replay records exactly what the game started from.
    ReplayOptions heading{seed, 0, width, height, FieldSizeToNumber(settings.fieldSize),
                          settings.frameDelay, highScore};
    memcpy(heading.ticket, nextTicket, sizeof nextTicket);
    nextTicket[0] = '\0';
    StartSessionRecording(heading);
    if (playerHooks.started)
        playerHooks.started();
}

void ShellStartGameInView(uint32_t seed)
{
    int32_t w, h;
    FieldFromView(&w, &h);
    ShellStartGame(seed, w, h);
}

void ShellStartTicketGame(uint32_t seed, const char* ticket)
{
    size_t n = strlen(ticket);
    for (size_t i = 0; i < n; i++) {
        char c = ticket[i];
        bool good = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    c == '-';
        if (!good || n > REPLAY_TICKET_MAX)
            n = 0;  // not a ticket a heading can hold: a game of its own
    }
    memcpy(nextTicket, ticket, n);
    nextTicket[n] = '\0';
    ShellStartGameInView(seed);
}

bool ShellStartReplay(const char* text, size_t length, char* error, size_t errorSize)
{
    ReplayOptions h;
    // The player's game starts from the stored high score and only raises
    // it; watching after watching still shows the player's.
    int32_t stored = ShellWindowSettings()->highScore;
    int32_t players = Watching() ? ShellShownHighScore() : highScore > stored ? highScore : stored;
    if (!BeginWatching(text, length, players, &h, error, errorSize))
        return false;
    // A blank view, and the recorded client fitted into it before the
    // first round draws.
    int32_t vw, vh;
    FieldFromView(&vw, &vh);
    ResizeFieldBuffer(vw, vh);
    SetFieldFrame(FitClientInView(h.width, h.height, vw, vh));
    GameSettings recorded = {h.drawDelay, FieldSizeFromNumber(h.field), defaultKeyBindings};
    Start(GameStart{h.seed, h.width, h.height, recorded, h.hiscore});
    RepaintStrip();
    return true;
}

void ShellSetViewSize(int32_t width, int32_t height, int32_t scale)
{
    SetView(width, height, scale);
    if (Watching() && SessionStarted()) {
        FitWatchedField();  // the watched game keeps its field
        return;
    }
    if (SessionStarted())
        MarkSizePending();
}

static void RunPlayersFrame(uint32_t k)
{
    size_t queued;
    const ScriptItem* pending = PendingCommands(&queued);
    if (playerHooks.beforeFrame)
        playerHooks.beforeFrame(k, pending, queued);
    ScriptItem commands[PENDING_ROOM + 1];
    FrameInput input = PlayerInput(k, commands);
    RecordFrameInput(k, input);
    RunFrame(input);
    if (playerHooks.afterFrame)
        playerHooks.afterFrame();
}

static void RunDueFrame()
{
    const uint32_t k = (uint32_t)(FramesRun() + 1);
    if (Watching()) {
        RunFrame(WatchedInput(k));
        EmitStateLine();
        AfterWatchedFrame();
        return;
    }
    RunPlayersFrame(k);
    EmitStateLine();
}

// Frames run at once per call while a watched replay skips ahead: enough
// to pass an hour of play in seconds, few enough to keep the window live.
const int SKIP_BATCH = 400;

// What both kinds of advance do first: nothing while stopped, a batch of a
// watched replay's skip, the clock's start. The frames run, or -1 when the
// clock runs and the caller runs the frames due.
static int AdvanceFirst(uint64_t nowMs)
{
    if (!SessionStarted() || Stopped() || WatchDone())
        return 0;
    if (Skipping()) {
        int ran = 0;
        for (; ran < SKIP_BATCH && Skipping() && !WatchDone(); ran++)
            RunDueFrame();
        StopClock();  // game speed from where the skip ends
        return ran;
    }
    if (StartClockIfStopped(WatchedPeriod(ClockPeriodFor(frameDelay)), nowMs))
        return 0;
    return -1;
}

void ShellStartClockNow(uint64_t nowMs)
{
    // Started a period back, its first tick is due now.
    int64_t period = WatchedPeriod(ClockPeriodFor(frameDelay));
    StopClock();
    StartClockIfStopped(period, nowMs >= (uint64_t)period ? nowMs - (uint64_t)period : 0);
}

int ShellAdvance(uint64_t nowMs)
{
    int first = AdvanceFirst(nowMs);
    if (first >= 0)
        return first > 0 ? 1 : 0;
    if (!ClockFrameDue(nowMs))
        return 0;
    RunDueFrame();
    return 1;
}

int ShellAdvanceDue(uint64_t nowMs, uint64_t earlyMs, uint64_t catchUpMs)
{
    int first = AdvanceFirst(nowMs);
    if (first >= 0)
        return first;
    int ran = 0;
    for (int due = ClockFramesDue(nowMs, earlyMs, catchUpMs); due > 0; due--) {
        RunDueFrame();
        ran++;
        if (WatchDone())
            break;
    }
    return ran;
}

uint64_t ShellMsUntilNextFrame(uint64_t nowMs)
{
    // Nothing to wait for: the frontend sleeps until its next event.
    const uint64_t IDLE_MS = 100;
    if (!SessionStarted() || Stopped() || WatchDone())
        return IDLE_MS;
    if (!ClockRunning() || Skipping())
        return 0;
    return ClockMsUntilFrame(nowMs);
}

uint64_t ShellFrameCount()
{
    return FramesRun();
}

void ShellFieldSize(int32_t* width, int32_t* height)
{
    FieldClientSize(width, height);
}

int32_t ShellFrameDelay()
{
    return frameDelay;
}

void ShellSetStateLineSink(StateLineSink sink, void* user)
{
    lineSink = sink;
    lineSinkUser = user;
    SetDrawTallying(sink != nullptr || keepLines);
}

void ShellKeepStateLines(bool on)
{
    keepLines = on;
    lineLength = 0;
    SetDrawTallying(lineSink != nullptr || keepLines);
}

const char* ShellLastStateLine(size_t* length)
{
    *length = lineLength;
    return line;
}

void ShellSaveSettings(const WindowPlacement* window, const char* stored, size_t length)
{
    SaveSessionSettings(window, stored, length, !Watching());
}
