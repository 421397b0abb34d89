// One frame of the simulation: the one place that fixes the order of the
// list updates.
#pragma once

// One frame: every list updated once in the fixed order, on one field DC.
// Called through FrameTimerFired on every tick of the frame timer.
void FrameTick();
