// The rule that keeps a stored window placement on some monitor.
#include "app/placement.h"

// In 64 bits: a hand-edited position plus size may pass the 32-bit range.
static bool Overlaps(int64_t left, int64_t top, int64_t right, int64_t bottom,
                     const ScreenRect& m)
{
    return left < m.right && m.left < right && top < m.bottom && m.top < bottom;
}

void KeepPlacementOnScreen(WindowSettings* s, const ScreenRect* monitors, int32_t monitorCount)
{
    const bool sized = s->width != PLACEMENT_DEFAULT;
    // A window of no room would hide the game, stored position or not, and
    // whatever the monitors.
    if (sized && (s->width <= 0 || s->height <= 0)) {
        s->x = s->y = s->width = s->height = PLACEMENT_DEFAULT;
        return;
    }
    if (s->x == PLACEMENT_DEFAULT || monitorCount <= 0)
        return;
    const int64_t left = s->x;
    const int64_t top = s->y;
    const int64_t right = left + (sized ? s->width : 1);
    const int64_t bottom = top + (sized ? s->height : 1);
    for (int32_t i = 0; i < monitorCount; i++) {
        if (Overlaps(left, top, right, bottom, monitors[i]))
            return;
    }
    s->x = s->y = s->width = s->height = PLACEMENT_DEFAULT;
}
