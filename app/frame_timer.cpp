// The frame timer's period.
#include "app/frame_timer.h"

int32_t frameDelay = 50;
