// The field rasterizer: the mapping, a line's pixels, erasing and clipping.
#include <gtest/gtest.h>

#include "tests/unit/case_name.h"

#include <string>
#include <vector>

#include "core/motion.h"
#include "core/sys.h"
#include "shell/raster.h"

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
        // 6 across and 2 down: the minor axis moves at the halves, 1.5 and 4.5 rounded up.
        LineCase{"a shallow line steps at the halfway points", 7, 3, {{0, 0, 6, 2, 3}},
                 {"33.....", "..333..", ".....3."}},
        LineCase{"drawn backwards, the halves round away from its own start", 7, 3,
                 {{6, 2, 0, 0, 3}}, {".3.....", "..333..", ".....33"}},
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

// Scale m / fieldSize with m = min(w / 2, h / 2); origin (w / 2, h / 2); y up.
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
        MappingCase{1, 1, 12288, 12288, -12288, 1, 1}),         // m never 0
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
