// The browser frontend: the canvas, the page's keys and its animation frames
// around the portable shell. The page's script (web/page.js) calls the Web*
// functions; everything else happens in the callbacks registered here.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "app/help_text.h"
#include "app/settings.h"
#include "shell/keymap.h"
#include "shell/settings_notice.h"
#include "shell/shell.h"

static const char CANVAS[] = "#canvas";

// The page's own side of drawing and state lines (web/page.js).
EM_JS(void, PagePresent, (const uint8_t* rgba, int width, int height, int pitch), {
    Module.kravoltPresent(rgba, width, height, pitch);
});
EM_JS(void, PageStateLine, (const char* line, size_t length), {
    Module.kravoltStateLine(UTF8ToString(line, length));
});
EM_JS(void, PageFrameRan, (), { Module.kravoltFrameRan(); });

static bool started;
static bool repaint;  // something besides a frame changed the picture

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
    if (BrowserKey(e))
        return EM_FALSE;
    int key = VirtualKeyFromCode(e->code);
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

static EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void*)
{
    int key = VirtualKeyFromCode(e->code);
    if (key != 0)
        ShellKeyUp(key);
    return key != 0 && !BrowserKey(e);
}

// Keys released while the focus was elsewhere never arrive: none is held.
static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*)
{
    ShellFocusChanged(false);
    repaint = true;
    return EM_FALSE;
}

static EM_BOOL OnFocus(int, const EmscriptenFocusEvent*, void*)
{
    ShellFocusChanged(true);
    repaint = true;
    return EM_FALSE;
}

static EM_BOOL OnAnimationFrame(double now, void*)
{
    if (ShellAdvance((uint64_t)now)) {
        Present();
        PageFrameRan();
    } else if (repaint) {
        Present();
    }
    return EM_TRUE;
}

extern "C" {

// The page's settings text (the stored INI, or none) before anything else.
EMSCRIPTEN_KEEPALIVE void WebLoadSettings(const char* text, int length)
{
    ShellLoadSettings(length > 0 ? text : nullptr, length > 0 ? (size_t)length : 0);
}

// Whether the last WebLoadSettings understood every line, and when not,
// the player's notice of the lines it left out; keptAs names where the
// text as it was is kept, or is empty when it could not be.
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

static void StartLoop()
{
    if (started)
        return;
    started = true;
    emscripten_set_keydown_callback(CANVAS, nullptr, EM_FALSE, OnKeyDown);
    emscripten_set_keyup_callback(CANVAS, nullptr, EM_FALSE, OnKeyUp);
    emscripten_set_blur_callback(CANVAS, nullptr, EM_FALSE, OnBlur);
    emscripten_set_focus_callback(CANVAS, nullptr, EM_FALSE, OnFocus);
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
EMSCRIPTEN_KEEPALIVE void WebStartGame(uint32_t seed, int fieldWidth, int fieldHeight)
{
    ShellSetStateLineSink(stateLines ? KeepStateLine : nullptr, nullptr);
    ShellStartGame(seed, fieldWidth, fieldHeight);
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

// The field the game plays on (a watched replay's own), for the page's layout.
EMSCRIPTEN_KEEPALIVE int WebFieldWidth()
{
    int32_t w, h;
    ShellFieldSize(&w, &h);
    return w;
}

EMSCRIPTEN_KEEPALIVE int WebFieldHeight()
{
    int32_t w, h;
    ShellFieldSize(&w, &h);
    return h;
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

// 0 and 1: the keys help; 2 and 3: the settings help (caption, text).
EMSCRIPTEN_KEEPALIVE const char* WebHelpText(int which)
{
    switch (which) {
    case 0:
        return KEYS_HELP_CAPTION;
    case 1:
        return KEYS_HELP;
    case 2:
        return SETTINGS_HELP_CAPTION;
    default:
        return SETTINGS_HELP;
    }
}

EMSCRIPTEN_KEEPALIVE int WebStripHeight(int scale)
{
    return ShellStripHeight(scale);
}

}  // extern "C"
