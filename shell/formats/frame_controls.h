// The frame's controls: the seven ship controls held during one tick, as
// one value, whatever gave them (keys, a pad, a replay). A key-script line
// holds them by name; the loop hands them to the game's key poll.
#pragma once

#include <stdint.h>

#include "game/ship.h"

// Controls in the order of the KeyBindings fields: shield, clockwise,
// counter-clockwise, thrust, reverse thrust, fire, smartbomb.
const int CONTROL_COUNT = 7;

struct FrameControls {
    uint8_t bits;  // bit c: control c held
};

inline bool ControlHeld(FrameControls controls, int control)
{
    return ((controls.bits >> control) & 1u) != 0;
}

inline void HoldControl(FrameControls* controls, int control, bool held)
{
    uint8_t bit = (uint8_t)(1u << control);
    controls->bits = held ? (uint8_t)(controls->bits | bit) : (uint8_t)(controls->bits & ~bit);
}

// The virtual key the binding of control gives.
int32_t BindingOf(const KeyBindings& bindings, int control);
