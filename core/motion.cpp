// Motion, wrap-around and outline drawing.
#include "core/motion.h"

#include "core/trig.h"

int32_t fieldSize = FIELD_SIZE_NORMAL;
int32_t halfWidth;
int32_t halfHeight;

void UpdateExtents(int32_t width, int32_t height)
{
    if (height == 0)
        return;
    halfHeight = fieldSize;
    halfWidth = width * fieldSize / height;
}

// The outline at the entity's present position and heading, in world points.
static inline void PlaceOutline(const Entity* e, FieldPoint* p)
{
    int n = e->pointCount;
    for (int i = 0; i < n; i++) {
        int a = (int)(((uint32_t)e->shape[i].angle + (uint32_t)e->heading) & 255);
        p[i].x = e->x + TrigScale(e->shape[i].radius, cosTable[a]);
        p[i].y = e->y + TrigScale(e->shape[i].radius, sinTable[a]);
    }
}

void MoveAndDraw(FieldDC dc, Entity* e)
{
    e->heading = AddHeading(e->heading, e->spin);
    e->x = Wrap(e->x + e->vx, halfWidth);
    e->y = Wrap(e->y + e->vy, halfHeight);

    // The new outline is placed straight into drawn[] once the old one has
    // been erased from it: no copy, and nothing placed for an entity that
    // is only erased.
    if (e->pointCount == 1) {
        SysSetPixel(dc, e->drawn[0].x, e->drawn[0].y, 0);
        if (e->counter <= 0)
            return;
        PlaceOutline(e, e->drawn);
        SysSetPixel(dc, e->drawn[0].x, e->drawn[0].y, e->color);
        return;
    }

    SysSelectPen(dc, 0);
    SysPolyline(dc, e->drawn, e->pointCount);
    if (e->counter <= 0)
        return;  // drawn[] keeps the outline just erased
    PlaceOutline(e, e->drawn);
    SysSelectPen(dc, e->color);
    SysPolyline(dc, e->drawn, e->pointCount);
}
