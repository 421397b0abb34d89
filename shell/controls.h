// The frame's controls: the seven ship controls held during one tick, as
// one value, whatever gave them (keys, a pad, a replay). The loop hands the
// value to the game's key poll, SysKeyHeld, which answers from it; the
// recorder writes it and the replay player fills it.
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

// The loop, before each tick: what SysKeyHeld answers during it (a key
// bound to a control held is held; every other key is not).
void SetFrameControls(FrameControls controls);

// The keys a frontend has seen go down and not yet up, by Windows
// virtual-key code.
struct KeyTable {
    bool down[256];
};

// As GetAsyncKeyState sees the table: a generic modifier code (Shift,
// Control, Alt) is held when either side's key is; no key has code 0.
bool KeyHeld(const KeyTable& keys, int32_t virtualKey);

// The controls the bindings give from the keys held.
FrameControls ControlsFromKeys(const KeyTable& keys, const KeyBindings& bindings);
