// A control's place among the key bindings.
#include "shell/formats/frame_controls.h"

// The case numbers match the bit positions in FrameControls: bits == 8 holds control 3, whose key
// is b.thrust.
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
    // A control outside 0..6 gets 0.
    return 0;
}
