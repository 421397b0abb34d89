// Where the native window opens: the stored placement against the displays
// as they are now. Portable, so that the rule is tested without a screen.
#pragma once

#include <stdint.h>

#include "app/placement.h"
#include "app/settings.h"

struct DisplayArea {
    ScreenRect bounds;  // the whole display
    ScreenRect usable;  // without the desktop's panels
};

// The window manager's frame around the client area, in pixels each side
// (all 0 without a window manager, or before the window is shown).
struct FrameBorders {
    int32_t left, top, right, bottom;
};

// s holds the frame's top left corner (WindowX, WindowY) and the client
// area's size (WindowW, WindowH), PLACEMENT_DEFAULT where absent. A
// placement on none of the displays is given back to the system, as the
// Windows program does (KeepPlacementOnScreen: an empty size counts as none
// of them either); a missing size becomes the default one; a window whose
// frame is wider or higher than its display's usable area (it was saved on a
// larger screen, or edited by hand) is made as wide or high as that area and
// moved onto it. Its display is the one it overlaps most, the first one when
// it has no position. Without any display, only the size's default is filled
// in.
void FitPlacement(WindowSettings* s, int32_t defaultWidth, int32_t defaultHeight,
                  const DisplayArea* displays, int32_t displayCount, const FrameBorders& borders);
