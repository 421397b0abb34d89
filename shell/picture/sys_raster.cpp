// The rasterizer behind the seam: mapping, pens, lines and pixels into the
// field buffer. While state lines are asked for, every operation is also
// tallied as the runner's backend does, so that they match the runner's.
#include "shell/picture/sys_raster.h"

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

static FieldScreen screen = DEFAULT_FIELD_SCREEN;

void SetFieldScreen(const FieldScreen& s)
{
    const int32_t most = FIELD_SCREEN_MAX;
    if (s.widthPixels > 0 && s.heightPixels > 0 && s.widthMm > 0 && s.heightMm > 0 &&
        s.widthPixels <= most && s.heightPixels <= most && s.widthMm <= most &&
        s.heightMm <= most)
        screen = s;
}

const FieldScreen& CurrentFieldScreen()
{
    return screen;
}

int32_t ScreenMillimetres(int32_t pixels, int32_t dotsPerInch)
{
    if (dotsPerInch <= 0)
        return 0;
    // MulDiv(pixels, 254, dotsPerInch * 10)
    int64_t d = (int64_t)dotsPerInch * 10;
    return (int32_t)(((int64_t)pixels * 254 + d / 2) / d);
}

struct Extents {
    int32_t windowX, windowY, viewportX, viewportY;
};

// GDI multiplies these in int and lets them wrap.
static uint64_t WrappingProductMagnitude(int32_t a, int32_t b)
{
    int32_t p = (int32_t)(uint32_t)((uint64_t)(uint32_t)a * (uint64_t)(uint32_t)b);
    return p < 0 ? 0 - (uint64_t)p : (uint64_t)p;
}

static uint64_t Magnitude(int32_t v)
{
    return v < 0 ? 0 - (uint64_t)v : (uint64_t)v;
}

// GDI's rounding, floor(v + 1/2), of v = (negative ? -p : p) / q, q > 0.
static int32_t RoundHalfUp(bool negative, uint64_t p, uint64_t q)
{
    if (!negative)
        return (int32_t)((2 * p + q) / (2 * q));
    if (2 * p <= q)
        return 0;
    return -(int32_t)((2 * p - q + 2 * q - 1) / (2 * q));
}

// MM_ISOTROPIC after every change of extent: the viewport extent that is
// the longer in millimetres, |viewport| * mm / (pixels * |window|), shrinks
// to the other's length, rounded half up and never to 0. GDI computes it
// in double; the same quotients exactly give its results (a half among
// them: 812 x 900 on a 1024 x 768 screen of 271 x 203 mm is trimmed to
// 406.5, which GDI rounds to 406). Exact for the screens and clients
// SetFieldScreen and ScreenMapping take.
static void FixIsotropic(const FieldScreen& s, Extents* e)
{
    // xdim = a / b, ydim = c / d
    uint64_t a = Magnitude(e->viewportX) * (uint64_t)s.widthMm;
    uint64_t b = WrappingProductMagnitude(s.widthPixels, e->windowX);
    uint64_t c = Magnitude(e->viewportY) * (uint64_t)s.heightMm;
    uint64_t d = WrappingProductMagnitude(s.heightPixels, e->windowY);
    if (b == 0 || d == 0)
        return;
    if (a * d > c * b) {
        // viewportX * ydim / xdim = sign(viewportX) * c * b / (d * widthMm)
        int32_t least = e->viewportX >= 0 ? 1 : -1;
        e->viewportX = RoundHalfUp(e->viewportX < 0, c * b, d * (uint64_t)s.widthMm);
        if (e->viewportX == 0)
            e->viewportX = least;
    } else if (c != 0) {
        int32_t least = e->viewportY >= 0 ? 1 : -1;
        e->viewportY = RoundHalfUp(e->viewportY < 0, a * d, b * (uint64_t)s.heightMm);
        if (e->viewportY == 0)
            e->viewportY = least;
    }
}

static int FloorLog2(uint64_t v)
{
    int n = -1;
    while (v) {
        v >>= 1;
        n++;
    }
    return n;
}

// GDI's scale viewport / window, a double quotient kept as a float: the
// quotient rounded to 24 significant bits, halves to even (rounding first
// to 53 bits changes nothing while the window extent is below 2^27).
static FieldAxis AxisFor(int32_t viewport, int32_t window, int32_t origin)
{
    FieldAxis a;
    uint64_t n = viewport < 0 ? 0 - (uint64_t)viewport : (uint64_t)viewport;
    uint64_t d = window < 0 ? 0 - (uint64_t)window : (uint64_t)window;
    int64_t mantissa = 0;
    int shift = 1;
    if (n != 0 && d != 0) {
        // 2^23 <= n * 2^shift / d < 2^24
        shift = 23 + FloorLog2(d) - FloorLog2(n);
        for (;;) {
            uint64_t num = shift >= 0 ? n << shift : n;
            uint64_t den = shift >= 0 ? d : d << -shift;
            uint64_t q = num / den, r = num % den;
            if (q >= (1u << 24)) {
                shift--;
                continue;
            }
            if (q < (1u << 23)) {
                shift++;
                continue;
            }
            if (2 * r > den || (2 * r == den && (q & 1)))
                q++;
            if (q == (1u << 24)) {
                q >>= 1;
                shift--;
            }
            mantissa = (int64_t)q;
            break;
        }
        // The origin's half needs a shift of at least 1.
        while (shift < 1) {
            mantissa *= 2;
            shift++;
        }
    }
    a.multiplier = ((viewport < 0) != (window < 0)) ? -mantissa : mantissa;
    a.shift = shift;
    a.offset = (2 * (int64_t)origin + 1) * ((int64_t)1 << (shift - 1));
    return a;
}

FieldMapping ScreenMapping(const FieldScreen& s, int32_t width, int32_t height, int32_t size)
{
    // SetMapMode(MM_ISOTROPIC) starts from MM_LOMETRIC's extents.
    Extents e = {s.widthMm * 10, s.heightMm * 10, s.widthPixels, -s.heightPixels};
    // SetWindowExtEx and SetViewportExtEx refuse a zero and change nothing.
    if (size != 0) {
        e.windowX = size;
        e.windowY = size;
        FixIsotropic(s, &e);
    }
    int32_t vx = width / 2, vy = -(height / 2);
    if (vx != 0 && vy != 0) {
        e.viewportX = vx;
        e.viewportY = vy;
        FixIsotropic(s, &e);
    }
    // SetViewportOrgEx makes the transform again, trimming once more: after
    // a trim that rounded, the other extent can be the longer by a pixel.
    FixIsotropic(s, &e);
    FieldMapping m;
    m.windowExtX = e.windowX;
    m.windowExtY = e.windowY;
    m.viewportExtX = e.viewportX;
    m.viewportExtY = e.viewportY;
    m.originX = width / 2;
    m.originY = height / 2;
    m.x = AxisFor(e.viewportX, e.windowX, m.originX);
    m.y = AxisFor(e.viewportY, e.windowY, m.originY);
    return m;
}

FieldMapping MappingFor(int32_t width, int32_t height, int32_t size)
{
    return ScreenMapping(screen, width, height, size);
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
// round(i * dMinor / n), a half to the smaller coordinate (up or left on
// the screen) whichever way the line runs, as GDI's biased Bresenham
// does; so a line and the same line drawn again for erasing cover exactly
// the same pixels. Only the steps whose major coordinate lies inside the
// buffer are walked.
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

    // minor(i) = floor((2 i dMinor + n - down) / 2n), down = 1 when the
    // minor axis grows, so that a half rounds towards it; walked
    // incrementally from first.
    int64_t twoN = 2 * n;
    int64_t numerator = 2 * first * dMinor + n - (minorStep > 0 ? 1 : 0);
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

// The mapping is made again only when what it depends on changes.
struct MappingKey {
    FieldFrame frame;
    int32_t fieldSize;
    FieldScreen screen;
};
static MappingKey mappingKey;
static bool mappingMade;

static bool SameKey(const MappingKey& a, const MappingKey& b)
{
    return a.frame.left == b.frame.left && a.frame.top == b.frame.top &&
           a.frame.width == b.frame.width && a.frame.height == b.frame.height &&
           a.fieldSize == b.fieldSize &&
           a.screen.widthPixels == b.screen.widthPixels &&
           a.screen.heightPixels == b.screen.heightPixels &&
           a.screen.widthMm == b.screen.widthMm && a.screen.heightMm == b.screen.heightMm;
}

FieldDC GetFieldDC()
{
    MappingKey key = {fieldFrame, fieldSize, screen};
    if (!mappingMade || !SameKey(key, mappingKey)) {
        FieldMapping m = MappingFor(key.frame.width, key.frame.height, key.fieldSize);
        // The frame's corner: whole pixels added to every point.
        m.originX += key.frame.left;
        m.originY += key.frame.top;
        m.x.offset += (int64_t)key.frame.left * ((int64_t)1 << m.x.shift);
        m.y.offset += (int64_t)key.frame.top * ((int64_t)1 << m.y.shift);
        fieldContext.mapping = m;
        mappingKey = key;
        mappingMade = true;
    }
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
