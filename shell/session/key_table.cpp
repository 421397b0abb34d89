// The keys held, read as the game's controls.
#include "shell/session/key_table.h"

#include "shell/session/keymap.h"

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
