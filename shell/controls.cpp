// The frame's controls and the game's key poll that answers from them.
#include "shell/controls.h"

#include "core/sys.h"
#include "shell/keymap.h"

static FrameControls frameControls;

int32_t BindingOf(const KeyBindings& b, int control)
{
    switch (control) {
    case 0: return b.shield;
    case 1: return b.clockwise;
    case 2: return b.ctrClockwise;
    case 3: return b.thrust;
    case 4: return b.revThrust;
    case 5: return b.fire;
    case 6: return b.bomb;
    }
    return 0;
}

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

bool KeyHeld(const KeyTable& keys, int32_t virtualKey)
{
    const bool* k = keys.down;
    switch (virtualKey) {
    case VK_SHIFT_ANY:
        return k[VK_SHIFT_ANY] || k[VK_LSHIFT_KEY] || k[VK_RSHIFT_KEY];
    case VK_CONTROL_ANY:
        return k[VK_CONTROL_ANY] || k[VK_LCONTROL_KEY] || k[VK_RCONTROL_KEY];
    case VK_MENU_ANY:
        return k[VK_MENU_ANY] || k[VK_LMENU_KEY] || k[VK_RMENU_KEY];
    }
    // No key reports code 0, so a binding of 0 never acts.
    return virtualKey > 0 && virtualKey < 256 && k[virtualKey];
}

FrameControls ControlsFromKeys(const KeyTable& keys, const KeyBindings& bindings)
{
    FrameControls controls = {0};
    for (int c = 0; c < CONTROL_COUNT; c++)
        HoldControl(&controls, c, KeyHeld(keys, BindingOf(bindings, c)));
    return controls;
}
