// The stored window placement fitted to the displays.
#include "shell/session/window_fit.h"

// Fits a stored placement in steps that depend on their order. The position is checked against the
// displays first, then a missing size is filled in, because the overlap that picks the display
// needs both settled. Each dimension is then cut to that display's usable span, with the borders
// added since the stored size is the client's alone.
const int32_t MAX_DISPLAYS = 16;

static int64_t Overlap(int64_t a0, int64_t a1, int64_t b0, int64_t b1)
{
    // 100 to 900 against 800 to 1600 shares 100; spans apart give 0, so two negatives never
    // multiply into an area.
    int64_t lo = a0 > b0 ? a0 : b0, hi = a1 < b1 ? a1 : b1;
    return hi > lo ? hi - lo : 0;
}

// One dimension: the frame's outer length within the usable span.
static void FitSpan(int32_t* start, int32_t* length, int32_t border, bool placed, int32_t lo,
                    int32_t hi)
{
    if ((int64_t)*length + border <= (int64_t)hi - lo)
        return;
    // With a span of 0 to 1920 and borders of 16, a length of 2000 becomes 1904; an unplaced
    // window keeps its default start.
    int32_t room = hi - lo - border;
    *length = room > 1 ? room : 1;
    if (placed)
        *start = lo;
}

void FitPlacement(WindowSettings* s, int32_t defaultWidth, int32_t defaultHeight,
                  const DisplayArea* displays, int32_t displayCount, const FrameBorders& borders)
{
    if (displayCount > MAX_DISPLAYS)
        displayCount = MAX_DISPLAYS;
    ScreenRect bounds[MAX_DISPLAYS];
    for (int32_t i = 0; i < displayCount; i++)
        bounds[i] = displays[i].bounds;
    KeepPlacementOnScreen(s, bounds, displayCount);
    if (s->width == PLACEMENT_DEFAULT || s->height == PLACEMENT_DEFAULT || s->width <= 0 ||
        s->height <= 0) {
        s->width = defaultWidth;
        s->height = defaultHeight;
    }
    if (displayCount <= 0)
        return;
    const bool placed = s->x != PLACEMENT_DEFAULT && s->y != PLACEMENT_DEFAULT;
    int32_t best = 0;
    if (placed) {
        int64_t left = s->x, top = s->y;
        int64_t right = left + s->width + borders.left + borders.right;
        int64_t bottom = top + s->height + borders.top + borders.bottom;
        int64_t most = -1;
        for (int32_t i = 0; i < displayCount; i++) {
            const ScreenRect& b = displays[i].bounds;
            int64_t area =
                Overlap(left, right, b.left, b.right) * Overlap(top, bottom, b.top, b.bottom);
            // The strict test keeps the earlier display on a tie.
            if (area > most) {
                most = area;
                best = i;
            }
        }
    }
    const ScreenRect& u = displays[best].usable;
    FitSpan(&s->x, &s->width, borders.left + borders.right, placed, u.left, u.right);
    FitSpan(&s->y, &s->height, borders.top + borders.bottom, placed, u.top, u.bottom);
}
