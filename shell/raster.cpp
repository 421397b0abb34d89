// The rasterizer behind the seam: mapping, pens, lines and pixels into the
// field buffer. While state lines are asked for, every operation is also
// tallied as the runner's backend does, so that they match the runner's.
#include "shell/raster.h"

#include <stdlib.h>
#include <string.h>

#include "core/draw_tally.h"
#include "core/motion.h"
#include "core/sys.h"

FieldBuffer fieldBuffer;
FieldFrame fieldFrame;

// The context GetFieldDC hands out: the mapping of that frame and the pen.
struct FieldContext {
    FieldMapping mapping;
    uint8_t pen;
};

static FieldContext fieldContext;
static bool tallying;

void SetDrawTallying(bool on)
{
    tallying = on;
}

bool ResizeFieldBuffer(int32_t width, int32_t height)
{
    if (width < 0)
        width = 0;
    if (height < 0)
        height = 0;
    size_t bytes = (size_t)width * (size_t)height;
    if (bytes > fieldBuffer.capacity) {
        uint8_t* grown = (uint8_t*)realloc(fieldBuffer.pixels, bytes);
        if (!grown) {
            fieldBuffer.width = 0;
            fieldBuffer.height = 0;
            fieldFrame = FieldFrame{0, 0, 0, 0};
            return false;
        }
        fieldBuffer.pixels = grown;
        fieldBuffer.capacity = bytes;
    }
    fieldBuffer.width = width;
    fieldBuffer.height = height;
    fieldFrame = FieldFrame{0, 0, width, height};
    ClearFieldBuffer(0);
    return true;
}

void SetFieldFrame(const FieldFrame& frame)
{
    fieldFrame = frame;
}

void ClearFieldBuffer(uint8_t index)
{
    if (fieldBuffer.pixels)
        memset(fieldBuffer.pixels, index, (size_t)fieldBuffer.width * (size_t)fieldBuffer.height);
}

FieldMapping MappingFor(int32_t width, int32_t height, int32_t size)
{
    FieldMapping m;
    m.originX = width / 2;
    m.originY = height / 2;
    // MM_ISOTROPIC shrinks the larger viewport extent to the smaller one,
    // and never to nothing.
    int32_t half = width / 2 < height / 2 ? width / 2 : height / 2;
    m.scale = half > 0 ? half : 1;
    m.extent = size != 0 ? size : 1;
    return m;
}

// floor(n / d) for d > 0.
static int64_t FloorDiv(int64_t n, int64_t d)
{
    int64_t q = n / d;
    if ((n % d) != 0 && n < 0)
        q--;
    return q;
}

void MapPoint(const FieldMapping& m, int32_t x, int32_t y, int32_t* px, int32_t* py)
{
    // round(v * scale / extent), halves upward, as GDI rounds its transform.
    int64_t twice = 2 * m.extent;
    *px = m.originX + (int32_t)FloorDiv(2 * (int64_t)x * m.scale + m.extent, twice);
    *py = m.originY + (int32_t)FloorDiv(-2 * (int64_t)y * m.scale + m.extent, twice);
}

static inline void PutPixel(int32_t x, int32_t y, uint8_t index)
{
    if ((uint32_t)x < (uint32_t)fieldBuffer.width && (uint32_t)y < (uint32_t)fieldBuffer.height)
        fieldBuffer.pixels[(size_t)y * (size_t)fieldBuffer.width + (size_t)x] = index;
}

void SetClientPixel(int32_t x, int32_t y, uint8_t index)
{
    PutPixel(x, y, index);
}

// Step i of n along the major axis puts the minor axis at
// round(i * dMinor / n), halves away from the start; so a line and the
// same line drawn again for erasing cover exactly the same pixels. Only
// the steps whose major coordinate lies inside the buffer are walked.
void DrawClientLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t index)
{
    int64_t dx = (int64_t)x1 - x0;
    int64_t dy = (int64_t)y1 - y0;
    int64_t adx = dx < 0 ? -dx : dx;
    int64_t ady = dy < 0 ? -dy : dy;
    if (adx == 0 && ady == 0)
        return;
    bool xMajor = adx >= ady;
    int64_t n = xMajor ? adx : ady;        // steps; the end point is step n, not drawn
    int64_t dMinor = xMajor ? ady : adx;
    int64_t majorStart = xMajor ? x0 : y0;
    int64_t minorStart = xMajor ? y0 : x0;
    int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    int64_t majorLimit = xMajor ? fieldBuffer.width : fieldBuffer.height;
    if (majorLimit <= 0)
        return;

    // Steps i in [first, last) keep the major coordinate on the buffer.
    int64_t first, last;
    if (majorStep > 0) {
        first = majorStart < 0 ? -majorStart : 0;
        last = majorLimit - majorStart;
    } else {
        first = majorStart >= majorLimit ? majorStart - majorLimit + 1 : 0;
        last = majorStart + 1;
    }
    if (first < 0)
        first = 0;
    if (last > n)
        last = n;
    if (first >= last)
        return;

    // minor(i) = floor((2 i dMinor + n) / 2n); walked incrementally from first.
    int64_t twoN = 2 * n;
    int64_t numerator = 2 * first * dMinor + n;
    int64_t offset = numerator / twoN;
    int64_t error = numerator - offset * twoN;  // 0 <= error < 2n
    int64_t major = majorStart + (int64_t)majorStep * first;
    int64_t minor = minorStart + (int64_t)minorStep * offset;
    for (int64_t i = first; i < last; i++) {
        if (xMajor)
            PutPixel((int32_t)major, (int32_t)minor, index);
        else
            PutPixel((int32_t)minor, (int32_t)major, index);
        major += majorStep;
        error += 2 * dMinor;
        while (error >= twoN) {
            error -= twoN;
            minor += minorStep;
        }
    }
}

FieldDC GetFieldDC()
{
    fieldContext.mapping = MappingFor(fieldFrame.width, fieldFrame.height, fieldSize);
    fieldContext.mapping.originX += fieldFrame.left;
    fieldContext.mapping.originY += fieldFrame.top;
    return &fieldContext;
}

void ReleaseFieldDC(FieldDC)
{
}

void SysSelectPen(FieldDC dc, int index)
{
    if (tallying)
        TallyPen(index);
    dc->pen = (uint8_t)(index & 15);
}

void SysPolyline(FieldDC dc, const FieldPoint* points, int count)
{
    if (tallying)
        TallyPolyline(points, count);
    if (count < 2)
        return;
    int32_t px, py;
    MapPoint(dc->mapping, points[0].x, points[0].y, &px, &py);
    for (int i = 1; i < count; i++) {
        int32_t qx, qy;
        MapPoint(dc->mapping, points[i].x, points[i].y, &qx, &qy);
        DrawClientLine(px, py, qx, qy, dc->pen);
        px = qx;
        py = qy;
    }
}

void SysSetPixel(FieldDC dc, int x, int y, int index)
{
    if (tallying)
        TallyPixel(x, y, index);
    int32_t px, py;
    MapPoint(dc->mapping, x, y, &px, &py);
    PutPixel(px, py, (uint8_t)(index & 15));
}
