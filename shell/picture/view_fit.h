// Where a watched replay's field goes in the view: its client area scaled
// by one factor to fit, centred, so that no picture is ever as large as the
// file says its window was.
#pragma once

#include <stdint.h>

#include "shell/picture/sys_raster.h"

// The largest rectangle of client's aspect (clientWidth x clientHeight)
// inside the view, centred; at least 1 x 1 while both are non-empty, and
// 0 x 0 when either is empty.
FieldFrame FitClientInView(int32_t clientWidth, int32_t clientHeight, int32_t viewWidth,
                           int32_t viewHeight);
