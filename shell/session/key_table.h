// The keys a frontend reports held, and the frame's controls they give.
#pragma once

#include <stdint.h>

#include "shell/formats/frame_controls.h"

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
