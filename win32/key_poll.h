// The ship's key poll on the Windows desktop. Windows only.
#pragma once

// Before each frame: whether the window in front is the game's or one of
// its boxes (About, help, first-run notice). The frame's key polls answer
// by it, so that it is asked once a frame, not once a key.
void NoteForegroundForFrame();
