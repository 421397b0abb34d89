// The field rasterizer: the mapping, a line's pixels, erasing and clipping.
#include <gtest/gtest.h>

#include "tests/unit/case_name.h"

#include <math.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "core/motion.h"
#include "core/sys.h"
#include "shell/picture/sys_raster.h"

namespace {

// The buffer as rows of characters: '.' for index 0, else the index's hex digit.
std::vector<std::string> Picture()
{
    std::vector<std::string> rows;
    for (int y = 0; y < fieldBuffer.height; y++) {
        std::string row;
        for (int x = 0; x < fieldBuffer.width; x++) {
            int v = fieldBuffer.pixels[y * fieldBuffer.width + x];
            row.push_back(v == 0 ? '.' : "0123456789abcdefg"[v]);
        }
        rows.push_back(row);
    }
    return rows;
}

int CountSet()
{
    int n = 0;
    for (int i = 0; i < fieldBuffer.width * fieldBuffer.height; i++)
        n += fieldBuffer.pixels[i] != 0;
    return n;
}

}  // namespace

struct Line {
    int32_t x0, y0, x1, y1;
    uint8_t index;
};

struct LineCase {
    const char* what;
    int32_t width, height;
    std::vector<Line> lines;
    std::vector<std::string> picture;
};

static void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.what;
}

class ShellLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ShellLines, DrawTheirPixels)
{
    const LineCase& c = GetParam();
    ASSERT_TRUE(ResizeFieldBuffer(c.width, c.height));
    for (const Line& l : c.lines)
        DrawClientLine(l.x0, l.y0, l.x1, l.y1, l.index);
    EXPECT_EQ(Picture(), c.picture) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellLines,
    ::testing::Values(
        LineCase{"the end point is left out, across and upward",
                 8, 4, {{1, 1, 6, 1, 5}, {0, 3, 0, 0, 7}},
                 {"........", "755555..", "7.......", "7......."}},
        // 6 across and 2 down: the minor axis moves at the halfway points.
        LineCase{"a shallow line steps at the halfway points", 7, 3, {{0, 0, 6, 2, 3}},
                 {"33.....", "..333..", ".....3."}},
        LineCase{"drawn backwards, it leaves out its other end", 7, 3, {{6, 2, 0, 0, 3}},
                 {".3.....", "..333..", ".....33"}},
        // 4 across and 1 down: step 2 lies exactly half way between rows 0
        // and 1, and takes the upper row whichever way the line runs.
        LineCase{"a half step down the screen stays on the upper row", 5, 2, {{0, 0, 4, 1, 3}},
                 {"333..", "...3."}},
        LineCase{"a half step up the screen goes to the upper row", 5, 2, {{4, 1, 0, 0, 3}},
                 {".33..", "...33"}},
        LineCase{"a steep half step rightward stays in the left column", 2, 5, {{0, 0, 1, 4, 3}},
                 {"3.", "3.", "3.", ".3", ".."}},
        LineCase{"a steep half step leftward goes to the left column", 2, 5, {{1, 4, 0, 0, 3}},
                 {"..", "3.", "3.", ".3", ".3"}},
        LineCase{"a diagonal", 4, 4, {{0, 3, 4, -1, 2}}, {"...2", "..2.", ".2..", "2..."}},
        LineCase{"a line of no length draws nothing", 3, 1, {{1, 0, 1, 0, 4}}, {"..."}}),
    CaseName());

TEST(ShellRaster, SteepLineAndItsReverseCoverTheirOwnPixelsWhenErased)
{
    ASSERT_TRUE(ResizeFieldBuffer(9, 9));
    DrawClientLine(1, 0, 4, 8, 9);
    EXPECT_EQ(CountSet(), 8);  // 8 steps down, the end point left out
    DrawClientLine(1, 0, 4, 8, 0);
    EXPECT_EQ(CountSet(), 0);
}

TEST(ShellRaster, ClippedLineDrawsOnlyWhatLiesInside)
{
    ASSERT_TRUE(ResizeFieldBuffer(5, 3));
    DrawClientLine(-100, 1, 100, 1, 2);
    DrawClientLine(2, -50, 2, 50, 4);
    EXPECT_EQ(Picture(), (std::vector<std::string>{
                             "..4..",
                             "22422",
                             "..4..",
                         }));
    // Wholly outside on every side: nothing, and nothing written elsewhere.
    ResizeFieldBuffer(5, 3);
    DrawClientLine(-10, -10, -1, 20, 6);
    DrawClientLine(5, 0, 9, 2, 6);
    DrawClientLine(0, -3, 4, -1, 6);
    DrawClientLine(0, 3, 4, 8, 6);
    EXPECT_EQ(CountSet(), 0);
}

TEST(ShellRaster, ClippedLineKeepsThePixelsOfTheWholeLine)
{
    // The part inside is exactly the part of the unclipped line.
    ASSERT_TRUE(ResizeFieldBuffer(40, 20));
    DrawClientLine(3, 2, 37, 15, 1);
    std::vector<std::string> whole = Picture();
    ASSERT_TRUE(ResizeFieldBuffer(40, 20));
    ClearFieldBuffer(0);
    // The same line from a start far outside, through the same points.
    DrawClientLine(3 - 34 * 3, 2 - 13 * 3, 37, 15, 1);
    std::vector<std::string> longer = Picture();
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 40; x++)
            if (whole[y][x] != '.') {
                EXPECT_EQ(longer[y][x], '1') << x << "," << y;
            }
}

struct MappingCase {
    int32_t width, height, fieldSize;
    int32_t x, y;
    int32_t px, py;
};

static void PrintTo(const MappingCase& c, std::ostream* os)
{
    *os << c.width << "x" << c.height << "_field" << c.fieldSize << "_at_" << c.x << "_" << c.y;
}

class ShellMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ShellMapping, MapsAsTheIsotropicMode)
{
    const MappingCase& c = GetParam();
    FieldMapping m = MappingFor(c.width, c.height, c.fieldSize);
    int32_t px, py;
    MapPoint(m, c.x, c.y, &px, &py);
    EXPECT_EQ(px, c.px);
    EXPECT_EQ(py, c.py);
}

// Scale: the viewport extent (w / 2, -(h / 2), the longer trimmed to the
// screen's aspect) over fieldSize, held as a float; origin (w / 2, h / 2);
// y up. The default screen: 1024 x 768 pixels, 271 x 203 mm.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellMapping,
    ::testing::Values(
        MappingCase{800, 600, 12288, 0, 0, 400, 300},
        MappingCase{800, 600, 12288, 12288, 12288, 700, 0},      // m = 300
        MappingCase{800, 600, 12288, -12288, -12288, 100, 600},
        MappingCase{801, 601, 12288, 12288, 0, 700, 300},        // odd: halves truncate
        MappingCase{801, 601, 12288, 41, 0, 401, 300},           // 41 * 300 / 12288 = 1.0009
        MappingCase{801, 601, 12288, 20, 0, 400, 300},           // 0.488 rounds down
        MappingCase{801, 601, 12288, 21, 0, 401, 300},           // 0.513 rounds up
        MappingCase{801, 601, 12288, 0, 21, 400, 299},
        MappingCase{801, 601, 12288, 0, -21, 400, 301},
        MappingCase{301, 999, 4096, 4096, 4096, 300, 349},      // m = 150: x limited
        MappingCase{101, 51, 12288, 0, 12288, 50, 0},           // m = 25
        // Too small for a viewport extent of half its size: the mode keeps
        // its own, the screen's width and height trimmed to its aspect.
        MappingCase{1, 1, 12288, 12288, -12288, 767, 768},
        // 300 / 7168 is a float a hair above it: -2688 lands a hair short
        // of the half 287.5 and rounds down.
        MappingCase{800, 600, 7168, -2688, 3038, 287, 173},
        // 383 / 12288 is a float a hair below it: +-6144 and the halves
        // 702.5, 319.5, 191.5 and 574.5 fall towards the origin.
        MappingCase{1023, 767, 12288, 6144, 0, 702, 383},
        MappingCase{1023, 767, 12288, -6144, 0, 320, 383},
        MappingCase{1023, 767, 12288, 0, 6144, 511, 192},
        MappingCase{1023, 767, 12288, 0, -6144, 511, 574},
        // 300 / 12288 = 25 / 1024 is exact: the halves 412.5 and 312.5
        // round up, as GDI's sum does.
        MappingCase{800, 600, 12288, 512, 0, 413, 300},
        MappingCase{800, 600, 12288, 0, -512, 400, 313}),
    CaseName());

TEST(ShellRaster, HalfwayRoundsUpInScreenTerms)
{
    // 600 x 600: m = 300; 12288 / 300 = 40.96 world units a pixel. A world
    // x of 2048 is exactly 50 pixels; so is y.
    FieldMapping m = MappingFor(600, 600, 12288);
    int32_t px, py;
    MapPoint(m, 2048, 2048, &px, &py);
    EXPECT_EQ(px, 350);
    EXPECT_EQ(py, 250);
    // Exactly half a pixel: 1024 * 300 / 12288 = 25; 20.48 is half of 40.96.
    FieldMapping n = MappingFor(2, 2, 2);  // m = 1, extent 2: half a pixel a unit
    MapPoint(n, 1, 1, &px, &py);
    EXPECT_EQ(px, 2);  // 1 + 0.5 rounds up
    EXPECT_EQ(py, 1);  // 1 - 0.5 rounds up to 1
}

TEST(ShellRaster, PolylineThroughTheSeamDrawsThePenAndErasesInBlack)
{
    ASSERT_TRUE(ResizeFieldBuffer(200, 100));
    fieldSize = 12288;  // m = 50
    FieldPoint outline[4] = {{0, 0}, {4096, 0}, {4096, 4096}, {0, 0}};
    FieldDC dc = GetFieldDC();
    SysSelectPen(dc, 13);
    SysPolyline(dc, outline, 4);
    SysSetPixel(dc, -12288, 12288, 9);
    ReleaseFieldDC(dc);
    // 4096 world units are 16.67 pixels: 17 rounded.
    EXPECT_EQ(fieldBuffer.pixels[50 * 200 + 100], 13);
    EXPECT_EQ(fieldBuffer.pixels[50 * 200 + 116], 13);
    EXPECT_EQ(fieldBuffer.pixels[33 * 200 + 117], 13);  // the corner, drawn by the second side
    EXPECT_EQ(fieldBuffer.pixels[0 * 200 + 50], 9);
    EXPECT_GT(CountSet(), 40);

    dc = GetFieldDC();
    SysSelectPen(dc, 0);
    SysPolyline(dc, outline, 4);
    SysSetPixel(dc, -12288, 12288, 0);
    ReleaseFieldDC(dc);
    EXPECT_EQ(CountSet(), 0);
}

TEST(ShellRaster, PixelsOutsideTheBufferAreDropped)
{
    ASSERT_TRUE(ResizeFieldBuffer(10, 10));
    fieldSize = 12288;
    FieldDC dc = GetFieldDC();
    SysSetPixel(dc, 40000, 0, 3);
    SysSetPixel(dc, 0, -40000, 3);
    SysSetPixel(dc, -2147483647, 2147483647, 3);
    ReleaseFieldDC(dc);
    EXPECT_EQ(CountSet(), 0);
}

TEST(ShellRaster, LineThroughHalvesTakesTheUpperPixelsAsGdi)
{
    // 800 x 600, field 4096: the ends map to (-203, -230) and (445, 355);
    // 585 down in 648 across puts five steps exactly half way between two
    // rows, and each takes the upper one (the rasterizer used to take the
    // lower, away from the start).
    ASSERT_TRUE(ResizeFieldBuffer(800, 600));
    fieldSize = 4096;
    FieldPoint line[2] = {{-8233, 7237}, {614, -751}};
    FieldDC dc = GetFieldDC();
    SysSelectPen(dc, 5);
    SysPolyline(dc, line, 2);
    ReleaseFieldDC(dc);
    const int upper[5][2] = {{121, 62}, {193, 127}, {265, 192}, {337, 257}, {409, 322}};
    for (const auto& p : upper) {
        EXPECT_EQ(fieldBuffer.pixels[p[1] * 800 + p[0]], 5) << p[0] << "," << p[1];
        EXPECT_EQ(fieldBuffer.pixels[(p[1] + 1) * 800 + p[0]], 0) << p[0] << "," << p[1] + 1;
    }
    EXPECT_EQ(fieldBuffer.pixels[0 * 800 + 52], 5);  // where it enters the top edge
    EXPECT_EQ(CountSet(), 393);  // one a column from x 52 to 444
    fieldSize = FIELD_SIZE_NORMAL;
}

struct ExtentsCase {
    const char* what;
    FieldScreen screen;
    int32_t width, height, fieldSize;
    int32_t viewportX, viewportY, originX, originY;
};

static void PrintTo(const ExtentsCase& c, std::ostream* os)
{
    *os << c.what;
}

class ShellExtents : public ::testing::TestWithParam<ExtentsCase> {};

TEST_P(ShellExtents, TrimToTheScreensAspectAsGdi)
{
    const ExtentsCase& c = GetParam();
    FieldMapping m = ScreenMapping(c.screen, c.width, c.height, c.fieldSize);
    EXPECT_EQ(m.windowExtX, c.fieldSize);
    EXPECT_EQ(m.windowExtY, c.fieldSize);
    EXPECT_EQ(m.viewportExtX, c.viewportX);
    EXPECT_EQ(m.viewportExtY, c.viewportY);
    EXPECT_EQ(m.originX, c.originX);
    EXPECT_EQ(m.originY, c.originY);
}

// GDI's own answers under Wine with no X display (1024 x 768, 271 x 203 mm)
// where they were read back, the rule's otherwise.
const FieldScreen WIDE_SCREEN = {1920, 1080, 508, 286};  // 96 dots an inch
const FieldScreen SQUARE_PIXELS = {1000, 1000, 250, 250};
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellExtents,
    ::testing::Values(
        ExtentsCase{"a 4 by 3 client keeps both halves", DEFAULT_FIELD_SCREEN, 800, 600, 12288,
                    300, -300, 400, 300},
        ExtentsCase{"1920 by 1080 is trimmed a pixel across", DEFAULT_FIELD_SCREEN, 1920, 1080,
                    12288, 539, -540, 960, 540},
        ExtentsCase{"812 by 900 is trimmed to 406.5 down, rounded up", DEFAULT_FIELD_SCREEN,
                    812, 900, 6144, 406, -406, 406, 450},
        ExtentsCase{"813 by 1000 the same", DEFAULT_FIELD_SCREEN, 813, 1000, 4096, 406, -406,
                    406, 500},
        ExtentsCase{"600 by 800 is trimmed down", DEFAULT_FIELD_SCREEN, 600, 800, 12288, 300,
                    -300, 300, 400},
        ExtentsCase{"a client 1 wide keeps the mode's extents", DEFAULT_FIELD_SCREEN, 1, 600,
                    12288, 767, -768, 0, 300},
        ExtentsCase{"a client 1 high the same", DEFAULT_FIELD_SCREEN, 600, 1, 12288, 767, -768,
                    300, 0},
        ExtentsCase{"on a 1920 by 1080 screen a client of its size is not trimmed", WIDE_SCREEN,
                    1920, 1080, 12288, 540, -540, 960, 540},
        ExtentsCase{"on it a very wide client is", WIDE_SCREEN, 30000, 40, 12288, 20, -20,
                    15000, 20},
        // Down to 571.5, rounded to 571; setting the origin trims again,
        // and now the width is the longer by 0.4996.
        ExtentsCase{"on it 1144 by 1148 is trimmed down, then across", WIDE_SCREEN, 1144, 1148,
                    4096, 571, -571, 572, 574},
        ExtentsCase{"square pixels leave the smaller half", SQUARE_PIXELS, 1920, 1080, 20480,
                    540, -540, 960, 540}),
    CaseName());

TEST(ShellRaster, ScreenMillimetresAreWholeAsGdiReportsThem)
{
    EXPECT_EQ(ScreenMillimetres(1024, 96), 271);
    EXPECT_EQ(ScreenMillimetres(768, 96), 203);
    EXPECT_EQ(ScreenMillimetres(1920, 96), 508);
    EXPECT_EQ(ScreenMillimetres(1080, 96), 286);   // 285.75
    EXPECT_EQ(ScreenMillimetres(1080, 144), 191);  // 190.5
    EXPECT_EQ(ScreenMillimetres(1080, 0), 0);
}

// GDI's sum: the point in double, the scale viewport / window a float.
static int32_t GdiMapped(int32_t v, int32_t viewport, int32_t window, int32_t origin)
{
    float scale = (float)((double)viewport / (double)window);
    return (int32_t)floor((double)v * scale + (double)origin + 0.5);
}

TEST(ShellRaster, IntegerMappingIsGdisFloatMapping)
{
    // Square pixels: the viewport extents are exactly w / 2 and -(h / 2).
    uint64_t state = 12345;
    auto next = [&state]() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return (uint32_t)(state >> 33);
    };
    int tested = 0;
    for (int i = 0; i < 200000; i++) {
        int32_t w = 2 + (int32_t)(next() % 32000);
        int32_t h = 2 + (int32_t)(next() % 32000);
        int32_t size = 1 + (int32_t)(next() % (i % 2 ? 20480 : (1 << 23)));
        FieldMapping m = ScreenMapping(SQUARE_PIXELS, w, h, size);
        int32_t half = w / 2 < h / 2 ? w / 2 : h / 2;
        ASSERT_EQ(m.viewportExtX, half);
        ASSERT_EQ(m.viewportExtY, -half);
        // Near a half of a pixel as often as not; within 2^28 world units.
        int32_t x = (int32_t)(next() % (1u << 29)) - (1 << 28);
        if (i % 2)
            x = (int32_t)(((2 * (int64_t)(next() % 2000) - 1999) * size) / (2 * half)) +
                (int32_t)(next() % 3) - 1;
        // Only what lands within 2^30 pixels: beyond 32 bits GDI has no answer.
        if (llabs((int64_t)x * half) > ((int64_t)1 << 30) * size)
            continue;
        tested++;
        int32_t px, py;
        MapPoint(m, x, x, &px, &py);
        ASSERT_EQ(px, GdiMapped(x, half, size, w / 2)) << w << "x" << h << " " << size << " " << x;
        ASSERT_EQ(py, GdiMapped(x, -half, size, h / 2)) << w << "x" << h << " " << size << " " << x;
    }
    EXPECT_GT(tested, 100000);
}

TEST(ShellRaster, FieldDCFollowsTheScreen)
{
    ASSERT_TRUE(ResizeFieldBuffer(1920, 1080));
    fieldSize = 12288;
    FieldDC dc = GetFieldDC();
    SysSetPixel(dc, 12288, 0, 7);  // 960 + 539
    ReleaseFieldDC(dc);
    EXPECT_EQ(fieldBuffer.pixels[540 * 1920 + 1499], 7);
    SetFieldScreen(SQUARE_PIXELS);
    dc = GetFieldDC();
    SysSetPixel(dc, 12288, 0, 9);  // 960 + 540
    ReleaseFieldDC(dc);
    EXPECT_EQ(fieldBuffer.pixels[540 * 1920 + 1500], 9);
    // A screen with no size is refused and changes nothing.
    SetFieldScreen(FieldScreen{1920, 1080, 0, 286});
    SetFieldScreen(FieldScreen{70000, 1080, 508, 286});
    EXPECT_EQ(CurrentFieldScreen().widthMm, SQUARE_PIXELS.widthMm);
    EXPECT_EQ(CurrentFieldScreen().widthPixels, SQUARE_PIXELS.widthPixels);
    SetFieldScreen(DEFAULT_FIELD_SCREEN);
    fieldSize = FIELD_SIZE_NORMAL;
}

TEST(ShellRaster, FramedFieldDrawsAsItsClientMovedByTheCorner)
{
    // A 1023 x 767 client inside a larger view: the same pixels as on its
    // own, every one moved by the frame's corner (here the half 702.5 that
    // GDI's float scale puts on 702).
    ASSERT_TRUE(ResizeFieldBuffer(1200, 900));
    SetFieldFrame(FieldFrame{90, 70, 1023, 767});
    fieldSize = 12288;
    FieldDC dc = GetFieldDC();
    SysSetPixel(dc, 6144, 0, 4);
    SysSetPixel(dc, 0, -6144, 6);
    ReleaseFieldDC(dc);
    EXPECT_EQ(fieldBuffer.pixels[(70 + 383) * 1200 + 90 + 702], 4);
    EXPECT_EQ(fieldBuffer.pixels[(70 + 574) * 1200 + 90 + 511], 6);
    EXPECT_EQ(CountSet(), 2);
    ASSERT_TRUE(ResizeFieldBuffer(10, 10));  // the frame is the whole buffer again
    fieldSize = FIELD_SIZE_NORMAL;
}
