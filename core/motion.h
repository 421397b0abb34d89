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
