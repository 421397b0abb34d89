// The page's game controllers for the shell: the browser's gamepads (read
// by web/gamepad.js) and the touch controls (web/touch.js), which play as a
// pad of their own in the last slot.
#include <emscripten.h>
#include <stdint.h>

#include "shell/session/gamepad.h"
#include "shell/session/session.h"

extern "C" {

// A pad's state at a change: the PadButton bits held, the left stick's x
// and the triggers in the ranges of shell/session/gamepad.h (clamped here).
EMSCRIPTEN_KEEPALIVE void WebSetPad(int index, int buttons, int leftX, int leftTrigger,
                                    int rightTrigger)
{
    auto clamp = [](int v, int low, int high) { return v < low ? low : v > high ? high : v; };
    PadState state;
    state.buttons = (uint16_t)buttons;
    state.leftX = clamp(leftX, -PAD_AXIS_MAX - 1, PAD_AXIS_MAX);
    state.leftTrigger = clamp(leftTrigger, 0, PAD_AXIS_MAX);
    state.rightTrigger = clamp(rightTrigger, 0, PAD_AXIS_MAX);
    ShellSetPad(index, state);
}

EMSCRIPTEN_KEEPALIVE void WebPadGone(int index)
{
    ShellPadGone(index);
}

// The slots the browser's gamepads may take; the touch controls take the
// one after them.
EMSCRIPTEN_KEEPALIVE int WebPadSlots()
{
    return SHELL_PADS;
}

}  // extern "C"
