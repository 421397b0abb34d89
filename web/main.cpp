// The browser frontend: the canvas, the page's keys and its animation frames
// around the portable shell. The page's scripts (web/*.js) call the Web*
// functions; everything else happens in the callbacks registered here.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "app/settings.h"
#include "shell/picture/sys_raster.h"
#include "shell/session/best_games.h"
#include "shell/session/keymap.h"
#include "shell/session/session.h"
#include "shell/session/settings_notice.h"

// The page's own side of drawing and state lines (web/page.js).
EM_JS(void, PagePresent, (const uint8_t* rgba, int width, int height, int pitch), {
    Module.kravoltPresent(rgba, width, height, pitch);
});
EM_JS(void, PageStateLine, (const char* line, size_t length), {
    Module.kravoltStateLine(UTF8ToString(line, length));
});
EM_JS(void, PageFrameRan, (int frames, double time), { Module.kravoltFrameRan(frames, time); });
// Before the frames of an animation frame: the game controllers, the focus
// and the pause shown.
EM_JS(void, PageBeforeFrames, (), { Module.kravoltBeforeFrames(); });
// False while the keys are not the game's: a box of the page is open, or
// the focus is in a text field.
EM_JS(int, PageGameHasKeys, (), { return Module.kravoltGameHasKeys() ? 1 : 0; });
// Esc while a replay plays: back to the player's game, as New Game does.
EM_JS(void, PageStopWatching, (), { Module.kravoltPage.newGame(); });

static bool started;
static bool repaint;  // something besides a frame changed the picture
static bool held;     // a box of the page is open: the game stands still

static void KeepStateLine(const char* line, size_t length, void*)
{
    PageStateLine(line, length);
}

static void Present()
{
    const ShellScreen* screen = ShellPaint();
    PagePresent(screen->rgba, screen->width, screen->height, screen->pitch);
    repaint = false;
}

// A key with Ctrl, Alt or Meta is the browser's (reload, devtools, tabs);
// any other key the game knows is kept from the page, so that F5 restarts
// at level 5 instead of reloading and Tab raises the shield instead of
// moving the focus.
static bool BrowserKey(const EmscriptenKeyboardEvent* e)
{
    return e->ctrlKey || e->altKey || e->metaKey;
}

static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void*)
{
    if (BrowserKey(e) || !PageGameHasKeys())
        return EM_FALSE;
    int key = VirtualKeyFromCode(e->code);
    if (key == VK_ESCAPE_KEY && ShellPlayingReplay()) {
        if (!e->repeat)
            PageStopWatching();
        return EM_TRUE;
    }
    // The typed character: "+" comes from Shift with "=" or from the keypad,
    // whatever the layout, as WM_CHAR gives it on Windows.
    bool typed = e->key[0] != '\0' && e->key[1] == '\0';
    if (key != 0)
        ShellKeyDown(key, e->repeat != 0);
    if (typed)
        ShellChar((uint32_t)(unsigned char)e->key[0]);
    repaint = true;
    return key != 0 || typed;
}

// A release always counts; it is kept from the page only while the keys
// are the game's.
static EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void*)
{
    int key = VirtualKeyFromCode(e->code);
    if (key != 0)
        ShellKeyUp(key);
    return key != 0 && !BrowserKey(e) && PageGameHasKeys();
}

// The display's interval, the median of the last few between animation
// frames: what the frames due are counted against.
const int BEATS_KEPT = 9;
static double beats[BEATS_KEPT];
static int beatCount;
static double lastBeat = -1, lastNow;

static double DisplayInterval(double beat)
{
    if (lastBeat >= 0 && beat > lastBeat && beat - lastBeat < 100) {
        for (int i = BEATS_KEPT - 1; i > 0; i--)
            beats[i] = beats[i - 1];
        beats[0] = beat - lastBeat;
        if (beatCount < BEATS_KEPT)
            beatCount++;
    }
    lastBeat = beat;
    if (beatCount == 0)
        return 1000.0 / 60;
    double sorted[BEATS_KEPT];
    for (int i = 0; i < beatCount; i++) {
        int j = i;
        for (; j > 0 && sorted[j - 1] > beats[i]; j--)
            sorted[j] = sorted[j - 1];
        sorted[j] = beats[i];
    }
    return sorted[beatCount / 2];
}

// Frames fall due by the clock and are shown at the display's beat: a tick
// within half a beat counts as due at this one, every tick due runs (several
// when the clock is quicker than the display), and a clock more than three
// beats behind has stalled and makes none up. The beat's own time keeps the
// frames on the display's rhythm; after a busy main thread the browser hands
// on the time of a beat long gone, and the present time counts instead.
static EM_BOOL OnAnimationFrame(double beat, void*)
{
    double interval = DisplayInterval(beat);
    double now = emscripten_get_now();
    double at = beat < now - interval ? now : beat;
    if (at < lastNow)
        at = lastNow;
    lastNow = at;
    PageBeforeFrames();
    int ran = 0;
    if (!held)
        ran = ShellAdvanceDue((uint64_t)at, (uint64_t)(interval / 2), (uint64_t)(3 * interval));
    if (ran > 0 || repaint)
        Present();
    if (ran > 0)
        PageFrameRan(ran, at);
    return EM_TRUE;
}

extern "C" {

// The page's settings text (the stored INI, or none) before anything else.
EMSCRIPTEN_KEEPALIVE void WebLoadSettings(const char* text, int length)
{
    ShellLoadSettings(length > 0 ? text : nullptr, length > 0 ? (size_t)length : 0);
    KeepBestGames();
}

// Whether the last WebLoadSettings understood every line, and the
// player's notice of the lines it left out and the names it does not know
// (empty when there are none); keptAs names where the text as it was is
// kept, or is empty when it could not be or need not be.
EMSCRIPTEN_KEEPALIVE int WebSettingsGood()
{
    return ShellSettingsGood() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* WebSettingsNotice(const char* keptAs)
{
    static std::string notice;
    std::string kept = keptAs && *keptAs ? std::string(keptAs) + " in this browser's storage" : "";
    notice = SettingsNotice("the settings this browser keeps for the page (kravolt.ini)",
                            kept.empty() ? nullptr : kept.c_str());
    return notice.c_str();
}

// The drawable size of the canvas in device pixels and the strip's whole
// scale; the field is what the strip leaves.
EMSCRIPTEN_KEEPALIVE void WebResize(int width, int height, int scale)
{
    ShellSetViewSize(width, height, scale);
    repaint = true;
}

// The screen the page is on, in device pixels.
EMSCRIPTEN_KEEPALIVE void WebSetDisplay(int width, int height)
{
    ShellSetDisplay(width, height);
}

// The screen the field's mapping measures: 0, 1 its pixels, 2, 3 its
// millimetres, for the page's tests.
EMSCRIPTEN_KEEPALIVE int WebFieldScreen(int which)
{
    const FieldScreen& s = CurrentFieldScreen();
    const int32_t values[4] = {s.widthPixels, s.heightPixels, s.widthMm, s.heightMm};
    return which >= 0 && which < 4 ? values[which] : 0;
}

static void StartLoop()
{
    if (started)
        return;
    started = true;
    // The keys wherever the focus is on the page (the canvas, a button just
    // clicked, the page itself), unless they are a box's or a text field's.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnKeyDown);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnKeyUp);
    emscripten_request_animation_frame_loop(OnAnimationFrame, nullptr);
}

// The state line of every frame goes to the page, from the next start on;
// only when asked for, since it costs the drawing tally.
static bool stateLines;
EMSCRIPTEN_KEEPALIVE void WebKeepStateLines(int keep)
{
    stateLines = keep != 0;
}

// A new game from start-up, as the program starts; the field is the canvas
// less the strip.
EMSCRIPTEN_KEEPALIVE void WebStartGame(uint32_t seed)
{
    ShellSetStateLineSink(stateLines ? KeepStateLine : nullptr, nullptr);
    ShellStartGameInView(seed);
    repaint = true;
    StartLoop();
}

// A page served by a board: every frame's final line kept for its games'
// submissions, from the next start on.
EMSCRIPTEN_KEEPALIVE void WebKeepFinalLines(int keep)
{
    ShellKeepStateLines(keep != 0);
}

// A new game from the board's ticket, as from start-up.
EMSCRIPTEN_KEEPALIVE void WebStartTicketGame(uint32_t seed, const char* ticket)
{
    ShellSetStateLineSink(stateLines ? KeepStateLine : nullptr, nullptr);
    ShellStartTicketGame(seed, ticket);
    repaint = true;
    StartLoop();
}

// Plays a replay file at game speed in place of the game; false with the
// reason in error when the file is not a replay.
EMSCRIPTEN_KEEPALIVE int WebStartReplay(const char* text, int length, char* error, int errorSize)
{
    ShellSetStateLineSink(stateLines ? KeepStateLine : nullptr, nullptr);
    if (!ShellStartReplay(text, (size_t)length, error, (size_t)errorSize))
        return 0;
    repaint = true;
    StartLoop();
    return 1;
}

EMSCRIPTEN_KEEPALIVE int WebReplayFinished()
{
    return ShellReplayFinished() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double WebFrameCount()
{
    return (double)ShellFrameCount();
}

EMSCRIPTEN_KEEPALIVE int WebPaused()
{
    return ShellPaused() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void WebNewGame()
{
    ShellNewGame();
}

// The replay of the game so far; called twice, first with size 0 to learn
// the length (without the terminator).
EMSCRIPTEN_KEEPALIVE int WebReplayText(char* out, int size)
{
    return (int)ShellReplayText(out, size > 0 ? (size_t)size : 0);
}

// The save at exit (the page being left or hidden), over what the storage
// holds now: another page of the game may have stored a higher score since
// this one started, and the save keeps the higher one. The page has no
// window placement of its own, so the stored one is left as it is.
EMSCRIPTEN_KEEPALIVE const char* WebSaveSettings(const char* stored, int length)
{
    WindowPlacement w = {WINDOW_MINIMIZED, 0, 0, 0, 0};
    ShellSaveSettings(&w, length > 0 ? stored : nullptr, length > 0 ? (size_t)length : 0);
    size_t size = 0;
    return ShellSettingsText(&size);
}

EMSCRIPTEN_KEEPALIVE int WebLicenseRead()
{
    return ShellWindowSettings()->licenseRead ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* WebFirstRunNotice()
{
    return ShellFirstRunNotice(
        "The buttons above the game start a new game and show the help on the keys and the "
        "settings.");
}

EMSCRIPTEN_KEEPALIVE void WebLicenseShown()
{
    ShellLicenseShown();
}

EMSCRIPTEN_KEEPALIVE int WebStripHeight(int width, int scale)
{
    return ShellStripHeightAt(width, scale);
}

// In fullscreen the bar is out of sight: the field shows the high score
// at the strip's end, as the native program's does.
EMSCRIPTEN_KEEPALIVE void WebShowHighScore(int on)
{
    ShellShowHighScore(on != 0);
    repaint = true;
}

// A character typed other than by the keyboard (the touch controls' size
// keys), as the keyboard's would be.
EMSCRIPTEN_KEEPALIVE void WebTypeChar(int character)
{
    ShellChar((uint32_t)character);
    repaint = true;
}

// A box of the page opened or closed: the game stands still behind it and
// goes on after it from a clock that makes nothing up (a stall to it).
// A box of the page opened or closed: the game stands still behind it, and
// the keys held when it opened are let go.
EMSCRIPTEN_KEEPALIVE void WebHold(int hold)
{
    held = hold != 0;
    if (held)
        ShellReleaseControls();
}

// The page is in front and shown, or not: keys and pads are let go, and
// with PauseOnFocusLoss the game pauses.
EMSCRIPTEN_KEEPALIVE void WebFocusChanged(int focused)
{
    ShellFocusChanged(focused != 0);
    repaint = true;
}

}  // extern "C"
