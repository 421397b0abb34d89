// The loop's key poll: the game asks SysKeyHeld (core/sys.h) during a
// tick, and the answer comes from the frame's controls the loop set.
#pragma once

#include "shell/formats/frame_controls.h"

// The loop, before each tick: what SysKeyHeld answers during it (a key
// bound to a control held is held; every other key is not).
void SetFrameControls(FrameControls controls);
