// Whether a stored window placement is used: only where a monitor shows it,
// and only with room in it.
// Portable, so that the rule is tested without Windows.
#pragma once

#include <stdint.h>

#include "app/settings.h"

// Screen coordinates; right and bottom lie just outside.
struct ScreenRect {
    int32_t left, top, right, bottom;
};

// CreateMainWindow, after the stored placement is read: a placement that
// lies on none of the monitors (one unplugged, a resolution lowered, a hand
// edit) is given back to the system, position and size alike, so that the
// window opens where CW_USEDEFAULT puts it. A window that is partly on a
// monitor stays as stored. A stored position without a size counts by its
// top left corner. A stored width or height of 0 or less is never used:
// the system chooses position and size alike. Otherwise, without any
// monitor to go by, nothing changes.
void KeepPlacementOnScreen(WindowSettings* s, const ScreenRect* monitors, int32_t monitorCount);
