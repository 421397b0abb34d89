// The single-operation cases: chosen in client pixels through the field's
// mapping, so that every size class meets the same kinds of line.
#include "tools/gdi_compare/single_cases.h"

#include "core/entity.h"
#include "core/motion.h"
#include "tools/gdi_compare/case_file.h"

struct ClientSize {
    int32_t width, height;
};

// From a single pixel to very wide and very tall; the 4:3 and wide screens
// of players; odd halves; 812 and 813 wide, where trimming the viewport to
// the default screen's aspect lands exactly on a half.
static const ClientSize clientSizes[] = {
    {1, 1},     {1, 2},      {2, 1},     {2, 2},     {3, 3},      {1, 600},   {600, 1},
    {2, 600},   {600, 2},    {3, 5},     {7, 4},     {17, 9},     {64, 64},   {100, 37},
    {320, 200}, {640, 480},  {800, 600}, {801, 601}, {1023, 767}, {1024, 768}, {812, 900},
    {813, 1000}, {2436, 2500}, {1280, 720}, {1366, 768}, {1920, 1080}, {2560, 1440},
    {3840, 2160}, {4000, 3},  {3, 4000},  {12000, 5}, {5, 12000},  {30000, 40}, {40, 30000},
};

struct CaseRandom {
    uint64_t state;
};

static uint64_t Next(CaseRandom* r)
{
    uint64_t z = (r->state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

static int64_t Between(CaseRandom* r, int64_t lo, int64_t hi)
{
    return lo + (int64_t)(Next(r) % (uint64_t)(hi - lo + 1));
}

static int32_t Clamp32(int64_t v)
{
    return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : (int32_t)v;
}

// The nearest world coordinate of a device coordinate on one axis.
static int32_t WorldOf(int64_t device, int32_t origin, int32_t viewport, int32_t window)
{
    // (device - origin) * window / viewport, rounded
    int64_t n = (device - origin) * (int64_t)window;
    int64_t d = viewport;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    int64_t q = n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
    return Clamp32(q);
}

static FieldPoint World(const FieldMapping& m, int64_t dx, int64_t dy)
{
    return FieldPoint{WorldOf(dx, m.originX, m.viewportExtX, m.windowExtX),
                      WorldOf(dy, m.originY, m.viewportExtY, m.windowExtY)};
}

struct Writer {
    FILE* out;
    uint32_t sample;
    uint64_t seen;  // cases offered
    long written;
    int32_t width, height, fieldSize;
    CaseRandom* random;
};

// A case of one polyline (or one pixel when count is 0) in a colour 1..15.
static void Offer(Writer* w, const char* label, const FieldPoint* points, int count)
{
    uint64_t n = w->seen++;
    if (w->sample > 1) {
        // Spread the kept cases over every kind and size.
        uint64_t h = n * 0x9E3779B97F4A7C15ull;
        if ((h >> 40) % w->sample != 0)
            return;
    }
    int index = (int)(1 + n % 15);
    WriteCaseBegin(w->out, w->width, w->height, w->fieldSize, label);
    if (count == 0) {
        WritePixel(w->out, points[0], index);
    } else {
        WritePen(w->out, index);
        WritePolyline(w->out, points, count);
    }
    fputs("k\ne\n", w->out);
    w->written++;
}

static void Line(Writer* w, const char* label, FieldPoint a, FieldPoint b)
{
    FieldPoint p[2] = {a, b};
    Offer(w, label, p, 2);
}

// Every slope: from a point near the middle to each pixel of a square
// ring of radius 6 and back (the even radius gives halves), and long lines
// across the client area.
static void Slopes(Writer* w, const FieldMapping& m)
{
    const int r = 6;
    int64_t cx = w->width / 2 + Between(w->random, -3, 3);
    int64_t cy = w->height / 2 + Between(w->random, -3, 3);
    FieldPoint centre = World(m, cx, cy);
    for (int i = -r; i < r; i++) {
        const int64_t ring[4][2] = {{i, -r}, {r, i}, {-i, r}, {-r, -i}};
        for (const auto& d : ring) {
            FieldPoint end = World(m, cx + d[0], cy + d[1]);
            Line(w, "slope", centre, end);
            Line(w, "slope", end, centre);
        }
    }
    for (int i = 0; i < 16; i++) {
        FieldPoint a = World(m, Between(w->random, -w->width, 2 * w->width),
                             Between(w->random, -w->height, 2 * w->height));
        FieldPoint b = World(m, Between(w->random, -w->width, 2 * w->width),
                             Between(w->random, -w->height, 2 * w->height));
        Line(w, "long", a, b);
    }
}

// World coordinates v where v * viewport / window lies on a half pixel, or
// the nearest to one: the points where the float scale's error decides.
static int32_t NearHalf(CaseRandom* r, int32_t viewport, int32_t window, int32_t span)
{
    int64_t a = viewport < 0 ? -(int64_t)viewport : viewport;
    int64_t k = Between(r, -span, span);
    // (k + 1/2) * window / a, rounded down
    int64_t n = (2 * k + 1) * (int64_t)window;
    int64_t d = 2 * a;
    int64_t q = n >= 0 ? n / d : -((-n + d - 1) / d);
    return Clamp32(q + Between(r, -1, 2));
}

static void Halves(Writer* w, const FieldMapping& m)
{
    int32_t spanX = w->width / 2 + 2, spanY = w->height / 2 + 2;
    for (int i = 0; i < 16; i++) {
        FieldPoint p = {NearHalf(w->random, m.viewportExtX, m.windowExtX, spanX),
                        NearHalf(w->random, m.viewportExtY, m.windowExtY, spanY)};
        Offer(w, "half", &p, 0);
    }
    for (int i = 0; i < 16; i++) {
        FieldPoint p[2];
        p[0] = FieldPoint{NearHalf(w->random, m.viewportExtX, m.windowExtX, spanX),
                          NearHalf(w->random, m.viewportExtY, m.windowExtY, spanY)};
        p[1] = i % 2 ? FieldPoint{NearHalf(w->random, m.viewportExtX, m.windowExtX, spanX),
                                  NearHalf(w->random, m.viewportExtY, m.windowExtY, spanY)}
                     : World(m, Between(w->random, 0, w->width), Between(w->random, 0, w->height));
        Offer(w, "half", p, 2);
    }
}

// Ends a pixel or two either side of an edge, and along the edges.
static void NearClipping(Writer* w, const FieldMapping& m)
{
    int64_t W = w->width, H = w->height;
    for (int i = 0; i < 24; i++) {
        int64_t edgeX[] = {Between(w->random, -3, 2), Between(w->random, W - 3, W + 2)};
        int64_t edgeY[] = {Between(w->random, -3, 2), Between(w->random, H - 3, H + 2)};
        FieldPoint a, b;
        switch (i % 4) {
        case 0:  // across the left or right edge
            a = World(m, edgeX[i / 4 % 2], Between(w->random, -2, H + 1));
            b = World(m, Between(w->random, -W / 2, W + W / 2), Between(w->random, -2, H + 1));
            break;
        case 1:  // across the top or bottom edge
            a = World(m, Between(w->random, -2, W + 1), edgeY[i / 4 % 2]);
            b = World(m, Between(w->random, -2, W + 1), Between(w->random, -H / 2, H + H / 2));
            break;
        case 2:  // along an edge
            a = World(m, edgeX[0], Between(w->random, -4, H + 3));
            b = World(m, edgeX[0] + Between(w->random, -1, 1), Between(w->random, -4, H + 3));
            break;
        default:  // corner to corner, just outside
            a = World(m, edgeX[0], edgeY[0]);
            b = World(m, edgeX[1], edgeY[1]);
            break;
        }
        Line(w, "clip-near", a, b);
    }
}

// One end, or both, far outside: up to 2^26 pixels away, within the world's
// 32 bits.
static void FarClipping(Writer* w, const FieldMapping& m)
{
    for (int i = 0; i < 16; i++) {
        int64_t far = (int64_t)1 << Between(w->random, 10, 26);
        int64_t fx = (i & 1 ? far : -far) + Between(w->random, -999, 999);
        int64_t fy = (i & 2 ? far : -far) / Between(w->random, 1, 50);
        FieldPoint a = World(m, fx, fy);
        FieldPoint b = i & 4 ? World(m, Between(w->random, 0, w->width), Between(w->random, 0, w->height))
                             : World(m, -fx / 3, -fy + Between(w->random, -50, 50));
        Line(w, "clip-far", a, b);
    }
}

// A single point, a line of no length, repeated and closing points.
static void Points(Writer* w, const FieldMapping& m)
{
    FieldPoint a = World(m, Between(w->random, 0, w->width), Between(w->random, 0, w->height));
    FieldPoint b = World(m, Between(w->random, 0, w->width), Between(w->random, 0, w->height));
    FieldPoint one[1] = {a};
    Offer(w, "point", one, 1);
    FieldPoint same[2] = {a, a};
    Offer(w, "point", same, 2);
    FieldPoint repeated[5] = {a, a, b, b, a};
    Offer(w, "point", repeated, 5);
    FieldPoint outside[1] = {World(m, -5, w->height + 5)};
    Offer(w, "point", outside, 1);
    Offer(w, "point", outside, 0);
    FieldPoint corner[1] = {World(m, w->width - 1, w->height - 1)};
    Offer(w, "point", corner, 0);
    FieldPoint unitStep[2] = {a, FieldPoint{a.x + 1, a.y - 1}};
    Offer(w, "point", unitStep, 2);
    FieldPoint tiny[3] = {a, FieldPoint{a.x + 3, a.y}, FieldPoint{a.x, a.y + 3}};
    Offer(w, "point", tiny, 3);
}

// Outlines as the game draws them: up to 14 vertices around a centre,
// some closed, from a few world units to thousands.
static void Outlines(Writer* w, const FieldMapping& m)
{
    for (int i = 0; i < 24; i++) {
        FieldPoint c = World(m, Between(w->random, -10, w->width + 10),
                             Between(w->random, -10, w->height + 10));
        int n = (int)Between(w->random, 2, MAX_SHAPE_POINTS);
        int64_t radius = (int64_t)1 << Between(w->random, 2, 12);
        FieldPoint p[MAX_SHAPE_POINTS];
        for (int k = 0; k < n; k++)
            p[k] = FieldPoint{Clamp32(c.x + Between(w->random, -radius, radius)),
                              Clamp32(c.y + Between(w->random, -radius, radius))};
        if (i % 3 == 0 && n > 2)
            p[n - 1] = p[0];
        Offer(w, "outline", p, n);
    }
}

static void Pixels(Writer* w, const FieldMapping& m)
{
    for (int i = 0; i < 16; i++) {
        FieldPoint p = World(m, Between(w->random, -2, w->width + 1),
                             Between(w->random, -2, w->height + 1));
        p.x = Clamp32(p.x + Between(w->random, -40, 40));
        p.y = Clamp32(p.y + Between(w->random, -40, 40));
        Offer(w, "pixel", &p, 0);
    }
}

// Clients whose longer viewport extent the isotropic mode trims to exactly
// k + 1/2 on screen: a half-height t trims the width to
// t * heightMm * widthPixels / (heightPixels * widthMm), and the other way
// round. The first two of each way, within the bitmaps the Windows side
// makes.
static int HalfTrimmedSizes(const FieldScreen& s, ClientSize* sizes)
{
    int n = 0;
    for (int across = 0; across < 2; across++) {
        // The kept half t, the trimmed one t * p / q.
        int64_t p = across ? (int64_t)s.heightMm * s.widthPixels : (int64_t)s.widthMm * s.heightPixels;
        int64_t q = across ? (int64_t)s.heightPixels * s.widthMm : (int64_t)s.widthPixels * s.heightMm;
        int found = 0;
        for (int64_t t = 1; t < 16000 && found < 2; t++) {
            if ((2 * t * p) % (2 * q) != q)
                continue;
            int32_t kept = (int32_t)(2 * t);
            int32_t other = (int32_t)(2 * (t * p / q) + 6);  // long enough to be trimmed
            if ((int64_t)kept * other > CASE_PIXELS_MAX)
                break;
            sizes[n++] = across ? ClientSize{other, kept} : ClientSize{kept, other};
            found++;
        }
    }
    return n;
}

// Clients as long across as down on the screen, within a pixel, where the
// trim after the origin moves the extent the first trim kept: both come
// out shorter than asked. The first two.
static int TwiceTrimmedSizes(const FieldScreen& s, ClientSize* sizes)
{
    int n = 0;
    int64_t p = (int64_t)s.widthMm * s.heightPixels, q = (int64_t)s.widthPixels * s.heightMm;
    for (int32_t t = 2; t < 16000 && n < 2; t++) {
        for (int32_t dh = -1; dh <= 1 && n < 2; dh++) {
            int32_t down = (int32_t)((t * p + q / 2) / q) + dh;  // the half-height
            if (down < 1 || (int64_t)4 * t * down > CASE_PIXELS_MAX)
                continue;
            FieldMapping m = ScreenMapping(s, 2 * t, 2 * down, FIELD_SIZE_NORMAL);
            if (m.viewportExtX != t && m.viewportExtY != -down)
                sizes[n++] = ClientSize{2 * t, 2 * down};
        }
    }
    return n;
}

long WriteSingleCases(FILE* out, uint32_t sample, const FieldScreen& screen)
{
    Writer w = {out, sample, 0, 0, 0, 0, 0, nullptr};
    ClientSize sizes[sizeof clientSizes / sizeof clientSizes[0] + 6];
    int count = 0;
    for (const ClientSize& size : clientSizes)
        sizes[count++] = size;
    count += HalfTrimmedSizes(screen, sizes + count);
    count += TwiceTrimmedSizes(screen, sizes + count);
    for (int i = 0; i < count; i++) {
        const ClientSize& size = sizes[i];
        for (int32_t field = 4096; field <= 20480; field += 1024) {
            CaseRandom random = {(uint64_t)size.width * 1000003u + (uint64_t)size.height * 7919u +
                                 (uint64_t)field};
            w.random = &random;
            w.width = size.width;
            w.height = size.height;
            w.fieldSize = field;
            FieldMapping m = ScreenMapping(screen, size.width, size.height, field);
            Slopes(&w, m);
            Halves(&w, m);
            NearClipping(&w, m);
            FarClipping(&w, m);
            Points(&w, m);
            Outlines(&w, m);
            Pixels(&w, m);
        }
    }
    return w.written;
}
