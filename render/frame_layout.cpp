// The window frame's geometry.
#include "render/frame_layout.h"

FrameLayout ComputeFrameLayout(int32_t windowWidth, int32_t windowHeight, int32_t clientWidth,
                               int32_t clientHeight, int32_t pictureWidth, int32_t buttonsWidth)
{
    FrameLayout f;
    // Two of the difference on each side are the client edge's.
    f.border = (windowWidth - clientWidth) / 2 - 2;
    f.clientTop = windowHeight - f.border - clientHeight - 2;
    f.status.left = 2 * f.border + pictureWidth;
    f.status.top = f.border + 1;
    f.status.right = windowWidth - f.border - buttonsWidth;
    f.status.bottom = windowHeight - clientHeight - 2;
    return f;
}
