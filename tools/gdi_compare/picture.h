// What the two drawings of a case are compared by: the region a case has
// drawn in, and the digest of the lit pixels of a picture, the same on both
// sides.
#pragma once

#include <stdint.h>

// A rectangle of client pixels, right and bottom excluded; empty when
// left >= right or top >= bottom.
struct PixelRect {
    int32_t left, top, right, bottom;
};

const PixelRect EMPTY_RECT = {0, 0, 0, 0};

inline bool RectEmpty(const PixelRect& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// The pixels of a line or a pixel at device points (px[i], py[i]) lie
// inside their bounding box; one pixel more on every side, within a
// width x height picture.
inline PixelRect AddPointsToRect(PixelRect r, const int32_t* px, const int32_t* py, int n,
                                 int32_t width, int32_t height)
{
    if (n <= 0)
        return r;
    int64_t left = px[0], right = px[0], top = py[0], bottom = py[0];
    for (int i = 1; i < n; i++) {
        if (px[i] < left)
            left = px[i];
        if (px[i] > right)
            right = px[i];
        if (py[i] < top)
            top = py[i];
        if (py[i] > bottom)
            bottom = py[i];
    }
    left = left - 1 < 0 ? 0 : left - 1;
    top = top - 1 < 0 ? 0 : top - 1;
    right = right + 2 > width ? width : right + 2;
    bottom = bottom + 2 > height ? height : bottom + 2;
    if (left >= right || top >= bottom)
        return r;
    if (RectEmpty(r))
        return PixelRect{(int32_t)left, (int32_t)top, (int32_t)right, (int32_t)bottom};
    return PixelRect{r.left < left ? r.left : (int32_t)left, r.top < top ? r.top : (int32_t)top,
                     r.right > right ? r.right : (int32_t)right,
                     r.bottom > bottom ? r.bottom : (int32_t)bottom};
}

// The lit pixels (index not 0) in row order: how many, and a 64-bit hash
// of their positions and indices.
struct PictureDigest {
    uint32_t lit;
    uint64_t hash;
};

inline PictureDigest NewDigest()
{
    return PictureDigest{0, 14695981039346656037ull};
}

inline void DigestPixel(PictureDigest* d, int32_t x, int32_t y, uint32_t index)
{
    uint64_t v = ((uint64_t)(uint32_t)y << 40) ^ ((uint64_t)(uint32_t)x << 8) ^ index;
    d->hash = (d->hash ^ v) * 1099511628211ull;
    d->hash ^= d->hash >> 29;
    d->lit++;
}
