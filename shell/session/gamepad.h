// A game controller by the standard layout, as the frontends read it (SDL's
// game-controller API, the browser's Gamepad API in its standard mapping),
// turned into the frame's controls and the two commands a pad gives.
#pragma once

#include <stdint.h>

#include "shell/formats/frame_controls.h"

enum PadButton : uint16_t {
    PAD_A = 1 << 0,      // the bottom face button: fire
    PAD_B = 1 << 1,      // the right one: shield
    PAD_X = 1 << 2,      // the left one: smartbomb
    PAD_Y = 1 << 3,      // the top one: smartbomb
    PAD_BACK = 1 << 4,   // Back or Select: a new game
    PAD_START = 1 << 5,  // pause, and again to go on
    PAD_UP = 1 << 6,     // the D-pad: thrust
    PAD_DOWN = 1 << 7,   // reverse thrust
    PAD_LEFT = 1 << 8,   // turn left
    PAD_RIGHT = 1 << 9,  // turn right
};

const int32_t PAD_AXIS_MAX = 32767;

struct PadState {
    uint16_t buttons;      // PadButton bits held
    int32_t leftX;         // the left stick, -32768 (left) .. 32767 (right)
    int32_t leftTrigger;   // 0 .. 32767: reverse thrust
    int32_t rightTrigger;  // 0 .. 32767: thrust
};

// Half way: a stick or trigger pushed less than this does nothing, so that
// a worn stick resting off centre does not turn the ship.
const int32_t PAD_THRESHOLD = PAD_AXIS_MAX / 2;

FrameControls ControlsFromPad(const PadState& pad);

// The buttons pressed since the last state: the commands fire on the press.
inline uint16_t PadPressed(const PadState& before, const PadState& now)
{
    return (uint16_t)(now.buttons & ~before.buttons);
}

// The mapping as the help shows it, one line a control, lines joined by
// a carriage return and line feed.
extern const char PAD_HELP[];
