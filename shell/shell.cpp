// The shared game loop: what the Windows window procedure and message loop
// do, with frames counted by the shell's clock and commands delivered
// before the next frame, so that every game is a replay of its input.
#include "shell/shell.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "app/commands.h"
#include "app/frame_timer.h"
#include "app/settings.h"
#include "app/settings_text.h"
#include "core/draw_tally.h"
#include "core/entity.h"
#include "core/motion.h"
#include "game/flow.h"
#include "game/reset.h"
#include "game/ship.h"
#include "game/state.h"
#include "render/colors.h"
#include "shell/clock.h"
#include "shell/frame_timers.h"
#include "shell/ini_store.h"
#include "shell/keymap.h"
#include "shell/raster.h"
#include "shell/key_script.h"
#include "shell/replay.h"
#include "shell/state_lines.h"
#include "shell/status_strip.h"

static const char TITLE[] = "Kravolt";
static const char TITLE_WITH_KEYS[] = "Kravolt  (Ctrl+N new game, Ctrl+H help, Esc pause)";
static const char TITLE_PAUSED[] = "Kravolt  (paused: Esc to go on)";

static const char FIRST_RUN_NOTICE[] =
    "Kravolt is free. You may play it as much as you like, copy it and give it to anyone, as "
    "long as you pass it on whole and unchanged and ask nothing for it.\n\n"
    "It comes with no warranty of any kind. You play it at your own risk; nobody who made it "
    "or passed it on is liable for what it does.\n\n"
    "%s This notice is shown only once.";

// Commands wait here for the next frame; more than this between two
// frames are dropped (a key held on auto-repeat fills a few at most).
const int PENDING_ROOM = 64;

// Palette index of the size change's true-black clear, outside the
// sixteen settings colours.
const uint8_t TRUE_BLACK = 16;

static bool settingsGood = true;

// What the settings gave, kept for every game started from them.
struct LoadedSettings {
    int32_t frameDelay;
    int32_t fieldSize;
    KeyBindings keys;
    int32_t highScore;
};
static LoadedSettings loaded = {50, FIELD_SIZE_NORMAL, defaultKeyBindings, 0};
static WindowSettings windowSettings;
static PaletteSettings paletteSettings;
static Rgba paletteRgba[256];

static bool started;
static bool paused;
static bool playback;
static bool playbackDone;
static uint32_t playbackFrames;
static uint64_t frames;  // ticks run
static FrameClock frameClock;
static bool clockRunning;
static int64_t period;

static int32_t viewWidth, viewHeight, viewScale = 1;
static int32_t fieldWidth, fieldHeight;  // the field's client area as the game knows it

static ScriptItem pending[PENDING_ROOM];  // frames are given at delivery

// The session's recording and the replay being watched.
static ReplayOptions recordOptions;
static ScriptRecorder recorder;
static KeyScript playbackScript;
static ScriptPlayer player;
static int pendingCount;
static bool sizePending;

static StateLineSink lineSink;
static void* lineSinkUser;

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
    settingsGood = LoadIniText(text, length) != INI_BAD;
    LoadPaletteSettings(&paletteSettings);
    BuildPaletteTable();
    LoadSettings();
    LoadWindowSettings(&windowSettings);
    loaded = LoadedSettings{frameDelay, fieldSize, keyBindings, highScore};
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

static void EmitStateLine()
{
    if (lineSink)
        EmitStateLineTo(frames, lineSink, lineSinkUser);
}

// Start-up in the runner's order: the whole simulation reset and seeded,
// the settings, then the window's creation.
static void StartUp(uint32_t seed, int32_t width, int32_t height, int32_t delay,
                    int32_t fieldNumber, const KeyBindings& keys, int32_t hiscore)
{
    ResetToStartup(seed);
    frameDelay = delay;
    fieldSize = FieldSizeFromNumber(fieldNumber);
    keyBindings = keys;
    highScore = hiscore;

    fieldWidth = width;
    fieldHeight = height;
    period = ClockPeriodFor(frameDelay);
    frames = 0;
    SetTimerClock(period, 1);
    StopAllFrameTimers();
    ResetDrawTally();
    ResetStateLineTally();
    ShellReleaseKeys();
    pendingCount = 0;
    sizePending = false;
    paused = false;
    clockRunning = false;
    started = true;
    InvalidateStatusCache();

    UpdateExtents(width, height);
    BeginRound();
    EmitStateLine();
}

// The field's client area from the view.
static void FieldFromView(int32_t* w, int32_t* h)
{
    *w = viewWidth;
    *h = viewHeight - ShellStripHeight(viewScale);
    if (*h < 0)
        *h = 0;
}

void ShellStartGame(uint32_t seed, int32_t width, int32_t height)
{
    playback = false;
    playbackDone = false;
    if (!LoadCellPictures())
        memset(cellPixels, 0, sizeof cellPixels);
    // A blank field of the size the game is told, as the window's first
    // background erase leaves it (a watched replay may have left another).
    ResizeFieldBuffer(width, height);
    // The settings loaded frameDelay, fieldSize, the keys and highScore;
    // the replay records exactly these.
    int32_t number = FieldSizeToNumber(loaded.fieldSize);
    StartUp(seed, width, height, loaded.frameDelay, number, loaded.keys, loaded.highScore);
    recordOptions = ReplayOptions{seed, 0, width, height, number, loaded.frameDelay,
                                  loaded.highScore};
    StartRecording(&recorder);
}

bool ShellStartReplay(const char* text, size_t length, char* error, size_t errorSize)
{
    ReplayOptions h;
    KeyScript script;
    if (!ParseReplay(text, length, &h, &script, error, errorSize))
        return false;
    playbackScript = script;
    StartPlayback(playbackScript, &player);
    if (!LoadCellPictures())
        memset(cellPixels, 0, sizeof cellPixels);
    playback = true;
    playbackDone = h.frames == 0;
    playbackFrames = h.frames;
    StartUp(h.seed, h.width, h.height, h.drawDelay, h.field, defaultKeyBindings,
            h.hiscore > 0 ? h.hiscore : 0);
    // The watched game's field keeps its recorded size, whatever the window.
    ResizeFieldBuffer(h.width, h.height);
    PaintStripFrame(viewWidth / (viewScale > 0 ? viewScale : 1));
    return true;
}

static void Queue(uint8_t name)
{
    if (!started || paused || playback)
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
    ShellSetKey(virtualKey, true);
    // Function keys repeat as WM_KEYDOWN does; the game ignores them
    // while a message is pending.
    if (virtualKey >= VK_F1_KEY && virtualKey <= VK_F12_KEY)
        Queue((uint8_t)(NAME_F1 + virtualKey - VK_F1_KEY));
}

void ShellKeyUp(int virtualKey)
{
    ShellSetKey(virtualKey, false);
}

void ShellReleaseAllKeys()
{
    ShellReleaseKeys();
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

void ShellTogglePause()
{
    if (!started)
        return;
    paused = !paused;
    // The clock starts again a whole period after the game comes back.
    clockRunning = false;
    if (!paused)
        InvalidateStatusCache();
}

bool ShellPaused()
{
    return paused;
}

void ShellSetViewSize(int32_t width, int32_t height, int32_t scale)
{
    viewWidth = width > 0 ? width : 0;
    viewHeight = height > 0 ? height : 0;
    viewScale = scale > 0 ? scale : 1;
    PaintStripFrame(viewWidth / viewScale);
    if (playback && started)
        return;  // the watched game keeps its field
    int32_t w, h;
    FieldFromView(&w, &h);
    // The window's repaint: the background erase, then new extents.
    ResizeFieldBuffer(w, h);
    if (started && (w != fieldWidth || h != fieldHeight) && w >= 1 && h >= 1 && w <= 32767 &&
        h <= 32767)
        sizePending = true;
}

// A command before tick k, as the window procedure would have taken it.
static void Deliver(uint32_t k, const ScriptItem& c)
{
    if (!playback) {
        if (c.name == NAME_SIZE)
            RecordSize(&recorder, k, c.width, c.height);
        else
            RecordCommand(&recorder, k, c.name);
    }
    if (c.name >= NAME_F1 && c.name <= NAME_F12) {
        int32_t n = 0;
        if (KeyDownCommand(KEY_F1 + (uint32_t)(c.name - NAME_F1), transitionPending != 0, &n) ==
            KEYDOWN_RESTART)
            RestartAtLevel(n);
        return;
    }
    switch (c.name) {
    case NAME_NEW_GAME:
        NewGame();
        return;
    case NAME_SIZE:
        fieldWidth = c.width;
        fieldHeight = c.height;
        UpdateExtents(fieldWidth, fieldHeight);
        // A watched game shows its field at the size it was played at.
        if (playback)
            ResizeFieldBuffer(fieldWidth, fieldHeight);
        return;
    case NAME_SMALLER:
    case NAME_LARGER:
    case NAME_NORMAL:
        break;
    default:
        return;
    }
    const uint32_t character = c.name == NAME_SMALLER ? '+' : c.name == NAME_LARGER ? '-' : 'n';
    if (CharCommand(character, &fieldSize) == CHAR_RESIZE) {
        UpdateExtents(fieldWidth, fieldHeight);
        // True black, not palette entry 0, until the next background erase.
        ClearFieldBuffer(TRUE_BLACK);
        ResizeField();
    }
}

static void Controls(bool held[CONTROL_COUNT])
{
    const int32_t keys[CONTROL_COUNT] = {
        keyBindings.shield, keyBindings.clockwise, keyBindings.ctrClockwise, keyBindings.thrust,
        keyBindings.revThrust, keyBindings.fire, keyBindings.bomb};
    for (int c = 0; c < CONTROL_COUNT; c++)
        held[c] = SysKeyHeld(keys[c]);
}

static void HoldControls(const bool held[CONTROL_COUNT])
{
    const int32_t keys[CONTROL_COUNT] = {
        keyBindings.shield, keyBindings.clockwise, keyBindings.ctrClockwise, keyBindings.thrust,
        keyBindings.revThrust, keyBindings.fire, keyBindings.bomb};
    ShellReleaseKeys();
    for (int c = 0; c < CONTROL_COUNT; c++)
        if (held[c])
            ShellSetKey(keys[c], true);
}

static void RefreshStrip()
{
    RefreshStatusStrip();
}

static void RunFrame()
{
    uint32_t k = (uint32_t)(frames + 1);
    AdvanceTimerClock(k);
    if (playback) {
        ScriptItem command;
        while (NextCommand(&player, k, &command))
            Deliver(k, command);
    } else {
        if (sizePending) {
            int32_t w, h;
            FieldFromView(&w, &h);
            sizePending = false;
            if (w != fieldWidth || h != fieldHeight)
                Deliver(k, ScriptItem{k, k, NAME_SIZE, w, h});
        }
        for (int i = 0; i < pendingCount; i++)
            Deliver(k, pending[i]);
        pendingCount = 0;
    }
    FireDueFrameTimers(k, MessageTimerExpired);

    bool held[CONTROL_COUNT];
    if (playback) {
        HeldControls(&player, k, held);
        HoldControls(held);
    } else {
        Controls(held);
        RecordControls(&recorder, k, held);
    }
    FrameTimerFired(false, RefreshStrip);
    frames = k;
    AdvanceTimerClock(k + 1);
    EmitStateLine();
    if (playback && frames >= playbackFrames)
        playbackDone = true;
}

int ShellAdvance(uint64_t nowMs)
{
    if (!started || paused || playbackDone)
        return 0;
    if (!clockRunning) {
        StartFrameClock(&frameClock, period, nowMs);
        clockRunning = true;
        return 0;
    }
    if (!FrameDue(&frameClock, nowMs))
        return 0;
    RunFrame();
    return 1;
}

uint64_t ShellMsUntilNextFrame(uint64_t nowMs)
{
    // Nothing to wait for: the frontend sleeps until its next event.
    const uint64_t IDLE_MS = 100;
    if (!started || paused || playbackDone)
        return IDLE_MS;
    if (!clockRunning)
        return 0;
    return MsUntilFrame(&frameClock, nowMs);
}

uint64_t ShellFrameCount()
{
    return frames;
}

void ShellFieldSize(int32_t* width, int32_t* height)
{
    *width = fieldWidth;
    *height = fieldHeight;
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
    int32_t strip = ShellStripHeight(s);
    for (int32_t y = 0; y < h; y++) {
        Rgba* row = (Rgba*)(screenPixels + (size_t)y * (size_t)screen.pitch);
        if (y < strip) {
            const Rgba* from = statusStrip.pixels[y / s];
            for (int32_t x = 0; x < w; x++) {
                int32_t sx = x / s;
                row[x] = sx < statusStrip.width ? from[sx] : Rgba{192, 192, 192, 255};
            }
            continue;
        }
        int32_t fy = y - strip;
        if (paused || fy >= fieldBuffer.height) {
            for (int32_t x = 0; x < w; x++)
                row[x] = Rgba{0, 0, 0, 255};
            continue;
        }
        const uint8_t* from = fieldBuffer.pixels + (size_t)fy * (size_t)fieldBuffer.width;
        int32_t fw = fieldBuffer.width < w ? fieldBuffer.width : w;
        for (int32_t x = 0; x < fw; x++)
            row[x] = paletteRgba[from[x]];
        for (int32_t x = fw; x < w; x++)
            row[x] = Rgba{0, 0, 0, 255};
    }
    return &screen;
}

const char* ShellWindowTitle()
{
    if (!started)
        return TITLE;
    return paused ? TITLE_PAUSED : TITLE_WITH_KEYS;
}

const char* ShellFirstRunNotice(const char* howToReachHelp)
{
    static char text[1024];
    snprintf(text, sizeof text, FIRST_RUN_NOTICE, howToReachHelp ? howToReachHelp : "");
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

void ShellSaveSettings(const WindowPlacement* window)
{
    SaveSettings(window);
}

const char* ShellSettingsText(size_t* length)
{
    static std::string text;
    text = IniText();
    if (length)
        *length = text.size();
    return text.c_str();
}
