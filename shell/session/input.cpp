// The keys and pads held, and the commands queued for the next frame.
#include "shell/session/input.h"

#include <string.h>

#include "shell/session/key_table.h"
#include "shell/session/keymap.h"
#include "shell/session/pause_clock.h"
#include "shell/session/session.h"
#include "shell/session/session_settings.h"
#include "shell/session/view.h"
#include "shell/session/watch.h"

static KeyTable keys;  // the keys down, as the frontend reports them
static PadState pads[SHELL_PADS];
static ScriptItem pending[PENDING_ROOM];  // frames are given at delivery
static int pendingCount;
static bool sizePending;

void ResetInput()
{
    ShellReleaseControls();
    pendingCount = 0;
    sizePending = false;
}

void MarkSizePending()
{
    sizePending = true;
}

const ScriptItem* PendingCommands(size_t* count)
{
    *count = (size_t)pendingCount;
    return pending;
}

static void Queue(uint8_t name)
{
    if (!SessionStarted() || Stopped() || Watching())
        return;
    if (pendingCount < PENDING_ROOM)
        pending[pendingCount++] = ScriptItem{0, 0, name};
}

void ShellKeyDown(int virtualKey, bool repeat)
{
    // Esc stops a watched replay, which the frontend does.
    if (virtualKey == VK_ESCAPE_KEY) {
        if (!repeat && !Watching())
            ShellTogglePause();
        return;
    }
    int32_t pace = WatchSpeed();
    if (WatchSpeedKey(virtualKey)) {
        if (WatchSpeed() != pace)
            StopClock();  // it starts again at the new pace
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
    if (SessionStarted())
        SetPaused(PausedByPlayer(), !focused && ShellOptionsInUse()->pauseOnFocusLoss);
}

FrameInput PlayerInput(uint32_t k, ScriptItem commands[PENDING_ROOM + 1])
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
    FrameControls controls = ControlsFromKeys(keys, SessionGameSettings().keys);
    for (const PadState& pad : pads)
        controls.bits |= ControlsFromPad(pad).bits;
    return FrameInput{commands, n, controls};
}
