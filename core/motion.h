// The world's extents, and the one step every entity takes each frame.
#pragma once

#include <stdint.h>

#include "core/entity.h"
#include "core/sys.h"
#include "core/trig.h"

const int32_t FIELD_SIZE_NORMAL = 12288;
const int32_t FIELD_SIZE_MIN = 4096;
const int32_t FIELD_SIZE_MAX = 20480;
const int32_t FIELD_SIZE_STEP = 1024;

extern int32_t fieldSize;   // the playfield's half-height in world units
extern int32_t halfWidth;   // follows the client area's aspect
extern int32_t halfHeight;  // always fieldSize once computed

// Called at window creation (outer size), at every frame repaint (client
// size) and after a playfield size change. A zero height leaves the
// extents as they were.
void UpdateExtents(int32_t width, int32_t height);

// A coordinate past an edge lands exactly on the opposite edge; the
// overshoot is dropped.
inline int32_t Wrap(int32_t v, int32_t half)
{
    if (v < -half)
        return half;
    if (v > half)
        return -half;
    return v;
}

// Turn, move, wrap, then erase the old outline and draw the new one; an
// entity whose counter is 0 or less is only erased.
void MoveAndDraw(FieldDC dc, Entity* e);

// Adds speed along heading to e's velocity, each axis truncating toward zero.
inline void AddVelocity(Entity* e, int32_t heading, int32_t speed)
{
    int a = (int)((uint32_t)heading & 255);
    e->vx += TrigScale(speed, cosTable[a]);
    e->vy += TrigScale(speed, sinTable[a]);
}

// heading += spin without signed overflow: the heading is never reduced.
inline int32_t AddHeading(int32_t heading, int32_t spin)
{
    return (int32_t)((uint32_t)heading + (uint32_t)spin);
}

// The homing step: the straight difference, not the shorter way across the
// wrap, halved until it is within ±16.
inline int32_t HomingStep(int32_t d)
{
    while (d < -16 || d > 16)
        d = d / 2;
    return d;
}

// One frame of homing on (x, y): each axis loses a sixteenth of its speed
// and gains the homing step toward the target.
inline void HomeOn(Entity* e, int32_t x, int32_t y)
{
    e->vx = e->vx - e->vx / 16 + HomingStep(x - e->x);
    e->vy = e->vy - e->vy / 16 + HomingStep(y - e->y);
}
