// Where the painted window frame puts its parts, from the window's and the
// client area's sizes. Portable; win32/window_frame.cpp paints by it.
#pragma once

#include <stdint.h>

struct FrameBox {
    int32_t left, top, right, bottom;
};

struct FrameLayout {
    int32_t border;     // b: the sizing frame's width, inside the outer edges
    int32_t clientTop;  // T0: the top of the sunken edge around the playfield
    FrameBox status;    // where the status cells go, window coordinates
};

// windowWidth/Height: the window rectangle; clientWidth/Height: the client
// rectangle; pictureWidth: the caption picture at the left; buttonsWidth:
// the button picture at the right (0 for a picture that did not load).
FrameLayout ComputeFrameLayout(int32_t windowWidth, int32_t windowHeight, int32_t clientWidth,
                               int32_t clientHeight, int32_t pictureWidth, int32_t buttonsWidth);
