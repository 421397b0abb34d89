// The frame's controls behind the game's key poll.
#include "shell/loop/sys_keys.h"

#include "core/sys.h"

static FrameControls frameControls;

void SetFrameControls(FrameControls controls)
{
    frameControls = controls;
}

bool SysKeyHeld(int virtualKey)
{
    // The game polls only its bindings; a key two controls share is held
    // when either is (the frontend filled both from the same key).
    for (int c = 0; c < CONTROL_COUNT; c++)
        if (ControlHeld(frameControls, c) && BindingOf(keyBindings, c) == virtualKey)
            return true;
    return false;
}
