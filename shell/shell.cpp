// The session of the native program and the page around the game loop:
// keys and commands queued for the next frame, the frame clock, pause,
// the view's size, the replay recorded or watched, the picture.
#include "shell/shell.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "app/help_text.h"
#include "app/settings.h"
#include "app/settings_text.h"
#include "game/flow.h"
#include "game/state.h"
#include "render/colors.h"
#include "render/status_cells.h"
#include "shell/best_games.h"
#include "shell/clock.h"
#include "shell/controls.h"
#include "shell/frame_timers.h"
#include "shell/gamepad.h"
#include "shell/ini_store.h"
#include "shell/key_script.h"
#include "shell/keymap.h"
#include "shell/loop.h"
#include "shell/options.h"
#include "shell/paint_notes.h"
#include "shell/raster.h"
#include "shell/replay.h"
#include "shell/state_line.h"
#include "shell/status_strip.h"
#include "shell/view_fit.h"

static const char TITLE[] = "Kravolt";
static const char TITLE_WITH_KEYS[] = "Kravolt  (Ctrl+N new game, Ctrl+H help, Esc pause)";
static const char TITLE_PAUSED[] = "Kravolt  (paused: Esc to go on)";

// Commands wait here for the next frame; more than this between two
// frames are dropped (a key held on auto-repeat fills a few at most).
const int PENDING_ROOM = 64;

// The title's yellow, for the pause notice.
const uint8_t PAUSE_NOTICE_COLOR = 11;

// Palette index of the size change's true-black clear, outside the
// sixteen settings colours.
const uint8_t TRUE_BLACK = 16;

static bool settingsGood = true;

// What the settings gave, for every game started from them.
static GameSettings settings = defaultGameSettings;
static WindowSettings windowSettings;
static PaletteSettings paletteSettings;
static Rgba paletteRgba[256];

static bool started;
static bool showHighScore;
static bool paused;       // by the player
static bool focusPaused;  // by a lost focus, with the option on
static bool playback;
static bool playbackDone;
static uint32_t playbackFrames;
static uint64_t skipTo;  // a watched replay's frames run at once up to here
static FrameClock frameClock;
static bool clockRunning;

static int32_t viewWidth, viewHeight, viewScale = 1;
static StripLayout stripLayout = {1, STRIP_LINE_CELLS};

static KeyTable keys;  // the keys down, as the frontend reports them
static PadState pads[SHELL_PADS];
static ShellOptions options;
static ScriptItem pending[PENDING_ROOM];  // frames are given at delivery
static int pendingCount;
static bool sizePending;

// The session's recording and the replay being watched.
static ReplayOptions recordOptions;
static ScriptRecorder recorder;
static KeyScript playbackScript;
static ScriptPlayer player;

static StateLineSink lineSink;
static void* lineSinkUser;
static char line[STATE_LINE_SIZE];

static ShellScreen screen;
static uint8_t* screenPixels;
static size_t screenCapacity;

static void BuildPaletteTable()
{
    for (int i = 0; i < 256; i++)
        paletteRgba[i] = Rgba{0, 0, 0, 255};
    for (int i = 0; i < COLOR_COUNT; i++) {
        Rgb c = PaletteEntryColor(paletteSettings.colors[i], paletteSettings.mono);
        paletteRgba[i] = Rgba{c.red, c.green, c.blue, 255};
    }
    paletteRgba[TRUE_BLACK] = Rgba{0, 0, 0, 255};
}

void ShellLoadSettings(const char* text, size_t length)
{
    settingsGood = LoadIniText(text, length) != INI_SOME_BAD;
    LoadPaletteSettings(&paletteSettings);
    BuildPaletteTable();
    LoadSettings(&settings);
    LoadWindowSettings(&windowSettings);
    LoadShellOptions(&options);
}

bool ShellSettingsGood()
{
    return settingsGood;
}

const char* ShellSettingsError()
{
    return IniLoadError();
}

const WindowSettings* ShellWindowSettings()
{
    return &windowSettings;
}

int32_t ShellStripHeight(int32_t scale)
{
    return STRIP_HEIGHT * (scale > 0 ? scale : 1);
}

int32_t ShellStripHeightAt(int32_t width, int32_t scale)
{
    if (scale < 1)
        scale = 1;
    return StripLayoutHeight(StripLayoutFor(width / scale)) * scale;
}

static void EmitStateLine()
{
    if (lineSink)
        lineSink(line, TakeStateLine(line), lineSinkUser);
}

static void RefreshStrip()
{
    RefreshStatusStrip();
}

// The strip's frame painted afresh at the view's width.
static void RepaintStrip()
{
    PaintStripFrame(StripPaintWidth(viewWidth / viewScale));
}

// The field's client area from the view.
static void FieldFromView(int32_t* w, int32_t* h)
{
    *w = viewWidth;
    *h = viewHeight - ShellStripHeightAt(viewWidth, viewScale);
    if (*h < 0)
        *h = 0;
}

// A watched game keeps the field it was played on, drawn into the view's:
// the buffer is the view's size, whatever the replay's heading and its
// Size commands say, and the game's client area is fitted into it.
static void FitWatchedField()
{
    int32_t vw, vh, cw, ch;
    FieldFromView(&vw, &vh);
    FieldClientSize(&cw, &ch);
    SetFieldFrame(FitClientInView(cw, ch, vw, vh));
}

// A Size command of a watched game: the window's erase, then its new shape.
static void ClientResized(int32_t, int32_t)
{
    if (!playback)
        return;
    ClearFieldBuffer(0);
    FitWatchedField();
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
    ShellReleaseControls();
    pendingCount = 0;
    sizePending = false;
    paused = false;
    focusPaused = false;
    clockRunning = false;
    started = true;
    InvalidateStatusCache();
    StartGame(start, LoopHooks{RefreshStrip, ClientResized, SizeKeyCleared});
    EmitStateLine();
}

void ShellStartGame(uint32_t seed, int32_t width, int32_t height)
{
    playback = false;
    playbackDone = false;
    // A blank field of the size the game is told, as the window's first
    // background erase leaves it (a watched replay may have left another).
    ResizeFieldBuffer(width, height);
    Start(GameStart{seed, width, height, settings, windowSettings.highScore});
    // The replay records exactly what the game started from.
    recordOptions = ReplayOptions{seed,  0, width, height, FieldSizeToNumber(settings.fieldSize),
                                  settings.frameDelay, windowSettings.highScore};
    StartRecording(&recorder);
    BestGamesSessionStarted();
}

void ShellStartGameInView(uint32_t seed)
{
    int32_t w, h;
    FieldFromView(&w, &h);
    ShellStartGame(seed, w, h);
}

bool ShellStartReplay(const char* text, size_t length, char* error, size_t errorSize)
{
    ReplayOptions h;
    KeyScript script;
    if (!ParseReplay(text, length, &h, &script, error, errorSize))
        return false;
    playbackScript = script;
    StartPlayback(playbackScript, &player);
    playback = true;
    playbackDone = h.frames == 0;
    playbackFrames = h.frames;
    skipTo = 0;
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

static bool Stopped()
{
    return paused || focusPaused;
}

static void Queue(uint8_t name)
{
    if (!started || Stopped() || playback)
        return;
    if (pendingCount < PENDING_ROOM)
        pending[pendingCount++] = ScriptItem{0, 0, name};
}

void ShellKeyDown(int virtualKey, bool repeat)
{
    if (virtualKey == VK_ESCAPE_KEY) {
        if (!repeat)
            ShellTogglePause();
        return;
    }
    if (virtualKey > 0 && virtualKey < 256)
        keys.down[virtualKey] = true;
    // Function keys repeat as WM_KEYDOWN does; the game ignores them
    // while a message is pending.
    if (virtualKey >= VK_F1_KEY && virtualKey <= VK_F12_KEY)
        Queue((uint8_t)(NAME_F1 + virtualKey - VK_F1_KEY));
}

void ShellKeyUp(int virtualKey)
{
    if (virtualKey > 0 && virtualKey < 256)
        keys.down[virtualKey] = false;
}

void ShellChar(uint32_t character)
{
    switch (character) {
    case '+':
        Queue(NAME_SMALLER);
        break;
    case '-':
        Queue(NAME_LARGER);
        break;
    case 'n':
    case 'N':
        Queue(NAME_NORMAL);
        break;
    }
}

void ShellNewGame()
{
    Queue(NAME_NEW_GAME);
}

// The clock starts again a whole period after the game comes back, so
// that no burst of frames makes up for the time stood still.
static void SetPaused(bool byPlayer, bool byFocus)
{
    bool was = Stopped();
    paused = byPlayer;
    focusPaused = byFocus;
    if (was == Stopped())
        return;
    clockRunning = false;
    if (!Stopped())
        InvalidateStatusCache();
}

void ShellTogglePause()
{
    if (!started)
        return;
    SetPaused(!paused, focusPaused);
}

bool ShellPaused()
{
    return Stopped();
}

void ShellSetPad(int index, const PadState& state)
{
    if (index < 0 || index >= SHELL_PADS)
        return;
    uint16_t pressed = PadPressed(pads[index], state);
    pads[index] = state;
    if (pressed & PAD_START)
        ShellTogglePause();
    if (pressed & PAD_BACK)
        ShellNewGame();
}

void ShellPadGone(int index)
{
    if (index >= 0 && index < SHELL_PADS)
        pads[index] = PadState{};
}

void ShellReleaseControls()
{
    memset(&keys, 0, sizeof keys);
    for (PadState& p : pads)
        p = PadState{};
}

void ShellFocusChanged(bool focused)
{
    // Keys released while the focus is elsewhere never arrive.
    if (!focused)
        ShellReleaseControls();
    if (started)
        SetPaused(paused, !focused && options.pauseOnFocusLoss);
}

void ShellShowHighScore(bool on)
{
    showHighScore = on;
}

ShellOptions* ShellOptionsInUse()
{
    return &options;
}

void ShellSetDisplay(int32_t widthPixels, int32_t heightPixels)
{
    const int32_t DOTS_PER_INCH = 96;
    SetFieldScreen(FieldScreen{widthPixels, heightPixels,
                               ScreenMillimetres(widthPixels, DOTS_PER_INCH),
                               ScreenMillimetres(heightPixels, DOTS_PER_INCH)});
}

void ShellSetViewSize(int32_t width, int32_t height, int32_t scale)
{
    viewWidth = width > 0 ? width : 0;
    viewHeight = height > 0 ? height : 0;
    viewScale = scale > 0 ? scale : 1;
    stripLayout = StripLayoutFor(viewWidth / viewScale);
    RepaintStrip();
    int32_t w, h;
    FieldFromView(&w, &h);
    // The window's repaint: the background erase, then new extents.
    ResizeFieldBuffer(w, h);
    if (playback && started) {
        FitWatchedField();  // the watched game keeps its field
        return;
    }
    if (started)
        sizePending = true;
}

// The player's input for tick k: a resize of the window first, then the
// commands in the order given, and the controls the keys hold now; the
// replay records all of it.
static FrameInput PlayerInput(uint32_t k, ScriptItem commands[PENDING_ROOM + 1])
{
    size_t n = 0;
    if (sizePending) {
        // The view as it is now: the last of the frame's resizes counts, and
        // one the replay cannot hold (a field of no height) none.
        int32_t w, h, fw, fh;
        FieldFromView(&w, &h);
        FieldClientSize(&fw, &fh);
        sizePending = false;
        if ((w != fw || h != fh) && w >= 1 && h >= 1 && w <= SCRIPT_SIZE_MAX &&
            h <= SCRIPT_SIZE_MAX)
            commands[n++] = ScriptItem{k, k, NAME_SIZE, w, h};
    }
    for (int i = 0; i < pendingCount; i++)
        commands[n++] = ScriptItem{k, k, pending[i].name};
    pendingCount = 0;
    FrameControls controls = ControlsFromKeys(keys, settings.keys);
    for (const PadState& pad : pads)
        controls.bits |= ControlsFromPad(pad).bits;
    FrameInput input = {commands, n, controls};
    for (size_t i = 0; i < n; i++) {
        if (commands[i].name == NAME_SIZE)
            RecordSize(&recorder, k, commands[i].width, commands[i].height);
        else
            RecordCommand(&recorder, k, commands[i].name);
    }
    RecordControls(&recorder, k, input.controls);
    return input;
}

static void RunDueFrame()
{
    const uint32_t k = (uint32_t)(FramesRun() + 1);
    ScriptItem commands[PENDING_ROOM + 1];
    if (!playback)
        BestGamesBeforeFrame(k, pending, (size_t)pendingCount);
    RunFrame(playback ? ScriptFrameInput(&player, k) : PlayerInput(k, commands));
    if (!playback)
        BestGamesAfterFrame();
    EmitStateLine();
    if (playback && FramesRun() >= playbackFrames)
        playbackDone = true;
}

void ShellSkipTo(uint64_t frame)
{
    skipTo = frame;
}

// Frames run at once per call while a watched replay skips ahead: enough
// to pass an hour of play in seconds, few enough to keep the window live.
const int SKIP_BATCH = 400;

// What both kinds of advance do first: nothing while stopped, a batch of a
// watched replay's skip, the clock's start. The frames run, or -1 when the
// clock runs and the caller runs the frames due.
static int AdvanceFirst(uint64_t nowMs)
{
    if (!started || Stopped() || playbackDone)
        return 0;
    if (playback && FramesRun() < skipTo) {
        int ran = 0;
        for (; ran < SKIP_BATCH && FramesRun() < skipTo && !playbackDone; ran++)
            RunDueFrame();
        clockRunning = false;  // game speed from where the skip ends
        return ran;
    }
    if (!clockRunning) {
        StartFrameClock(&frameClock, ClockPeriodFor(frameDelay), nowMs);
        clockRunning = true;
        return 0;
    }
    return -1;
}

int ShellAdvance(uint64_t nowMs)
{
    int first = AdvanceFirst(nowMs);
    if (first >= 0)
        return first > 0 ? 1 : 0;
    if (!FrameDue(&frameClock, nowMs))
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
    for (int due = FramesDueAt(&frameClock, nowMs, earlyMs, catchUpMs); due > 0; due--) {
        RunDueFrame();
        ran++;
        if (playbackDone)
            break;
    }
    return ran;
}

uint64_t ShellMsUntilNextFrame(uint64_t nowMs)
{
    // Nothing to wait for: the frontend sleeps until its next event.
    const uint64_t IDLE_MS = 100;
    if (!started || Stopped() || playbackDone)
        return IDLE_MS;
    if (!clockRunning || (playback && FramesRun() < skipTo))
        return 0;
    return MsUntilFrame(&frameClock, nowMs);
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
    if (Stopped() && screen.height > strip)
        DrawPauseNotice(picture, ClipRect{0, strip, screen.width, screen.height}, paused,
                        PixelOf(paletteRgba[PAUSE_NOTICE_COLOR]));
    if (showHighScore && screen.height >= strip)
        DrawHighScoreNote(picture, strip, viewScale,
                          (STRIP_MARGIN + STATUS_CELL_SIZE * statusCacheLength) * viewScale,
                          highScore, PixelOf(Rgba{0, 0, 0, 255}));
}

const ShellScreen* ShellPaint()
{
    int32_t w = viewWidth, h = viewHeight;
    if (!GrowScreen((size_t)w * (size_t)h * 4)) {
        w = 0;
        h = 0;
    }
    screen.rgba = screenPixels;
    screen.width = w;
    screen.height = h;
    screen.pitch = w * 4;
    int32_t s = viewScale;
    int32_t strip = StripLayoutHeight(stripLayout) * s;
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
                row[x] = StripPixelAt(stripLayout, x / s, y / s);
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
        const uint8_t* from = fieldBuffer.pixels + (size_t)fy * (size_t)fieldBuffer.width;
        for (int32_t x = 0; x < left; x++)
            row[x] = Rgba{0, 0, 0, 255};
        for (int32_t x = left; x < right; x++)
            row[x] = paletteRgba[from[x]];
        for (int32_t x = right; x < w; x++)
            row[x] = Rgba{0, 0, 0, 255};
    }
    PaintNotes(strip);
    return &screen;
}

const char* ShellWindowTitle()
{
    if (!started)
        return TITLE;
    return Stopped() ? TITLE_PAUSED : TITLE_WITH_KEYS;
}

const char* ShellFirstRunNotice(const char* howToReachHelp)
{
    static char text[FIRST_RUN_NOTICE_SIZE];
    FormatFirstRunNotice(text, sizeof text, howToReachHelp);
    return text;
}

void ShellLicenseShown()
{
    StoreLicenseRead();
}

void ShellSetStateLineSink(StateLineSink sink, void* user)
{
    lineSink = sink;
    lineSinkUser = user;
    SetDrawTallying(sink != nullptr);
}

size_t ShellReplayText(char* out, size_t size)
{
    // The controls still held are closed at the last frame in a copy: the
    // recording goes on.
    ScriptRecorder finished = recorder;
    FinishRecording(&finished);
    ReplayOptions options = recordOptions;
    options.frames = finished.lastFrame;
    return FormatReplay(out, size, options, finished.script);
}

bool ShellReplayFinished()
{
    return playbackDone;
}

bool ShellPlayingReplay()
{
    return playback;
}

void ShellSaveSettings(const WindowPlacement* window, const char* stored, size_t length)
{
    // Another copy of the game may have saved since this one read its
    // settings: what it stored is the ground the save writes on, so that
    // the save keeps the higher of the two high scores. A store gone bad
    // meanwhile is left to the frontend; the save goes on over what was read.
    if (stored && length > 0) {
        std::string read = IniText();
        if (LoadIniText(stored, length) == INI_SOME_BAD)
            LoadIniText(read.data(), read.size());
    }
    // A watched game's field size and score are its own, not the player's.
    if (playback)
        SavePlacement(window);
    else
        SaveSettings(window);
    SaveShellOptions(options);
}

const char* ShellSettingsText(size_t* length)
{
    static std::string text;
    text = IniText();
    if (length)
        *length = text.size();
    return text.c_str();
}
