// The status line's cells, the count groups, the redraw cache and the frame
// geometry the cells are placed by.
#include <gtest/gtest.h>

#include <ostream>

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "render/frame_layout.h"
#include "render/status_cells.h"
#include "tests/unit/case_name.h"

namespace {

// One character a cell, so that a whole line reads at a glance:
// L level, Z size, S score, 0-9 digits, _ blank, - minus, + plus,
// h life, s shield, b bomb, m more.
char CellChar(uint8_t code)
{
    // The digit test relies on the ten digit codes being consecutive from CELL_DIGIT_0, so a code
    // three above it spells '3'. The other codes are matched by name, and a code that is neither
    // comes out as '?', which the extremes test searches for.
    if (code >= CELL_DIGIT_0 && code <= CELL_DIGIT_0 + 9)
        return (char)('0' + (code - CELL_DIGIT_0));
    switch (code) {
    case CELL_BLANK: return '_';
    case CELL_BOMB: return 'b';
    case CELL_LEVEL: return 'L';
    case CELL_LIFE: return 'h';
    case CELL_MORE: return 'm';
    case CELL_SCORE: return 'S';
    case CELL_SHIELD: return 's';
    case CELL_SIZE: return 'Z';
    case CELL_MINUS: return '-';
    case CELL_PLUS: return '+';
    }
    return '?';
}

// Turns cells into text so that a mismatch prints as two readable lines. It reads exactly length
// cells and keeps trailing blanks as underscores, so comparing two spellings also compares their
// lengths.
std::string Spell(const uint8_t* cells, int length)
{
    std::string s;
    for (int i = 0; i < length; i++)
        s += CellChar(cells[i]);
    return s;
}

// The cells with guard bytes on both sides, to catch a write out of bounds.
struct GuardedCells {
    // The three arrays are all bytes and lie in this order without padding, so a write just before
    // or just after the cells lands in a guard.
    uint8_t before[16];
    uint8_t cells[MAX_STATUS_CELLS];
    uint8_t after[16];
};

const uint8_t GUARD = 0xA5;

// Builds a line and checks the guards and the length on every call, so each test that goes through
// here also tests the bounds. The checks are EXPECT and not ASSERT because googletest allows
// ASSERT only in functions that return void.
std::string Line(const StatusValues& v, int* lengthOut = nullptr)
{
    GuardedCells g;
    // Fills the cells as well as the guards, so a place that the builder counts in its length but
    // never writes does not pass for a blank by chance.
    memset(&g, GUARD, sizeof g);
    int length = BuildStatusCells(g.cells, &v);
    for (uint8_t b : g.before)
        EXPECT_EQ(b, GUARD) << "written before the cells";
    for (uint8_t b : g.after)
        EXPECT_EQ(b, GUARD) << "written past the 40 cells";
    EXPECT_GE(length, 0);
    EXPECT_LE(length, MAX_STATUS_CELLS);
    if (lengthOut)
        *lengthOut = length;
    return Spell(g.cells, length);
}

// The baseline the other tests change one value at a time. It spells
// L01_Z_0_S0000000_hhh__sss__bbb__, 32 cells: the score digits are places 9 to 15, and the three
// groups start at 17, 22 and 27.
StatusValues Start()
{
    return StatusValues{1, 12288, 0, 3, 3, 3};
}

// ---- PutCountGroup ------------------------------------------------------

struct GroupCase {
    int32_t n;
    // Five letters are expected for any count, because the group has a fixed width and pads with
    // blanks.
    const char* cells;
};

// Googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of GroupCase. Without it a failing case would be printed as raw bytes.
[[maybe_unused]] void PrintTo(const GroupCase& k, std::ostream* os)
{
    *os << "count" << k.n;
}

class CountGroupTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(CountGroupTest, WritesFiveCellsAndNoMore)
{
    uint8_t cells[COUNT_GROUP_CELLS + 3];
    memset(cells, GUARD, sizeof cells);
    // The return value is the number of cells written, which is 5 even for a count of 0. The three
    // bytes after the group must keep the guard value.
    EXPECT_EQ(PutCountGroup(cells, CELL_LIFE, GetParam().n), 5);
    EXPECT_EQ(Spell(cells, COUNT_GROUP_CELLS), GetParam().cells);
    for (int i = COUNT_GROUP_CELLS; i < (int)sizeof cells; i++)
        EXPECT_EQ(cells[i], GUARD);
}

// Five is the largest count shown one for one. From 6 on, the fifth cell turns into the "more"
// mark, so 6 and INT32_MAX look alike: four icons and the mark. A negative count given directly to
// the group shows nothing.
INSTANTIATE_TEST_SUITE_P(Counts, CountGroupTest,
                         ::testing::Values(GroupCase{0, "_____"}, GroupCase{1, "h____"},
                                           GroupCase{3, "hhh__"}, GroupCase{4, "hhhh_"},
                                           GroupCase{5, "hhhhh"}, GroupCase{6, "hhhhm"},
                                           GroupCase{7, "hhhhm"}, GroupCase{INT32_MAX, "hhhhm"},
                                           GroupCase{-1, "_____"},
                                           GroupCase{INT32_MIN, "_____"}), CaseName());

// ---- The line ------------------------------------------------------------

struct LineCase {
    const char* what;
    // In order: level, field size, score, lives, shields and bombs. The size shown is (12288 -
    // fieldSize) / 1024, so a smaller field gives a plus: 4096 gives +8 and 20480 gives -8.
    StatusValues values;
    // The whole line, trailing blanks included. Level is padded to two digits and score to seven,
    // and longer numbers push the rest to the right. Past 40 cells the end is cut: two ten-digit
    // numbers make 43 cells, so the last three are lost.
    const char* line;
};

[[maybe_unused]] void PrintTo(const LineCase& k, std::ostream* os)
{
    *os << k.what;
}

class StatusLineTest : public ::testing::TestWithParam<LineCase> {};

// Lives differ from shields and bombs when negative: -2 lives show two hearts, while -1 shields
// show none. The cases with INT32_MIN check that its magnitude, which does not fit in an int32_t,
// is still shown correctly.
TEST_P(StatusLineTest, ShowsTheValues)
{
    EXPECT_EQ(Line(GetParam().values), GetParam().line) << GetParam().what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, StatusLineTest, ::testing::Values(
    LineCase{"a new game", {1, 12288, 0, 3, 3, 3},
             "L01_Z_0_S0000000_hhh__sss__bbb__"},
    LineCase{"seven lives: four hearts and the plus", {1, 12288, 0, 7, 3, 3},
             "L01_Z_0_S0000000_hhhhmsss__bbb__"},
    LineCase{"five lives: five hearts, no plus", {1, 12288, 0, 5, 3, 3},
             "L01_Z_0_S0000000_hhhhhsss__bbb__"},
    LineCase{"no bombs: five blanks", {1, 12288, 0, 3, 3, 0},
             "L01_Z_0_S0000000_hhh__sss_______"},
    LineCase{"waiting to restart: the counter's sign is not the lives", {1, 12288, 0, -2, 0, 0},
             "L01_Z_0_S0000000_hh_____________"},
    LineCase{"game over with no lives", {0, 12288, 0, 0, 0, 0},
             "L00_Z_0_S0000000________________"},
    LineCase{"level 0", {0, 12288, 0, 3, 3, 3},
             "L00_Z_0_S0000000_hhh__sss__bbb__"},
    LineCase{"level 123 moves everything after it", {123, 12288, 0, 3, 3, 3},
             "L123_Z_0_S0000000_hhh__sss__bbb__"},
    LineCase{"smallest field: plus and 8", {1, 4096, 0, 3, 3, 3},
             "L01_Z+8_S0000000_hhh__sss__bbb__"},
    LineCase{"largest field: minus and 8", {1, 20480, 0, 3, 3, 3},
             "L01_Z-8_S0000000_hhh__sss__bbb__"},
    LineCase{"one step smaller", {1, 11264, 0, 3, 3, 3},
             "L01_Z+1_S0000000_hhh__sss__bbb__"},
    LineCase{"less than a step either way is 0 (truncated, not floored)", {1, 13311, 0, 3, 3, 3},
             "L01_Z_0_S0000000_hhh__sss__bbb__"},
    LineCase{"seven digits of score", {4, 12288, 9999999, 3, 3, 3},
             "L04_Z_0_S9999999_hhh__sss__bbb__"},
    LineCase{"an eighth digit of score", {4, 12288, 12345678, 3, 3, 3},
             "L04_Z_0_S12345678_hhh__sss__bbb__"},
    LineCase{"negative score: a minus in the first place", {1, 12288, -42, 3, 3, 3},
             "L01_Z_0_S-000042_hhh__sss__bbb__"},
    LineCase{"negative level", {-5, 12288, 0, 3, 3, 3},
             "L-5_Z_0_S0000000_hhh__sss__bbb__"},
    LineCase{"negative shields and bombs show none", {1, 12288, 0, 3, -1, -7},
             "L01_Z_0_S0000000_hhh____________"},
    LineCase{"seven-digit level and ten-digit score fill the 40 cells exactly",
             {1234567, 12288, INT32_MAX, 9, 9, 9},
             "L1234567_Z_0_S2147483647_hhhhmssssmbbbbm"},
    LineCase{"a longer line loses its last cells", {INT32_MAX, 12288, INT32_MAX, 3, 3, 3},
             "L2147483647_Z_0_S2147483647_hhh__sss__bb"},
    LineCase{"the most negative numbers", {INT32_MIN, 12288, INT32_MIN, INT32_MIN, 0, 0},
             "L-2147483648_Z_0_S-2147483648_hhhhm_____"}
), CaseName());
// clang-format on

TEST(StatusLine, HasTwentyThreeCellsBesideTheDigits)
{
    int length = 0;
    Line(Start(), &length);
    // The fixed part is 23 cells, counting the sign and single digit of the size: 23 + 2 level
    // digits + 7 score digits = 32. With level 123 and score 12345678 it is 23 + 3 + 8 = 34.
    EXPECT_EQ(length, 32);
    StatusValues v = Start();
    v.level = 123;
    v.score = 12345678;
    Line(v, &length);
    EXPECT_EQ(length, 34);
}

TEST(StatusLine, NeverLongerThanFortyCellsWhateverTheValues)
{
    // The values sit on both sides of each change in width: 99 and 100 for the two-digit level,
    // 9999999 and 10000000 for the seven-digit score. Thirteen values in four nested loops make
    // 28561 lines, with one count shared by lives, shields and bombs.
    const int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -100000000, -1, 0, 1, 99, 100,
                                12288,     9999999,       10000000,  INT32_MAX - 1, INT32_MAX};
    for (int32_t level : extremes)
        for (int32_t score : extremes)
            for (int32_t field : extremes)
                for (int32_t count : extremes) {
                    StatusValues v{level, field, score, count, count, count};
                    int length = 0;
                    std::string line = Line(v, &length);
                    // ASSERT ends the test at the first bad combination, so that one mistake does
                    // not print thousands of failures.
                    ASSERT_LE(length, MAX_STATUS_CELLS);
                    ASSERT_EQ(line.find('?'), std::string::npos)
                        << "a code without a bitmap for level " << level << " score " << score;
                }
}

TEST(StatusLine, WildFieldSizesShowTheirWholeAmount)
{
    StatusValues v = Start();
    // A field size of 0 is twelve steps below 12288, so the size takes two digits and the line
    // grows by one cell.
    v.fieldSize = 12288 - 12 * 1024;  // beyond the normal -8..8
    EXPECT_EQ(Line(v).substr(0, 8), "L01_Z+12");
    // The difference is 2147495936, more than an int32_t can hold, so the subtraction must be done
    // in a wider type. Divided by 1024 it is exactly 2097164.
    v.fieldSize = INT32_MIN;  // (12288 - INT32_MIN) / 1024 without overflow
    EXPECT_EQ(Line(v).substr(0, 13), "L01_Z+2097164");
}

// ---- The redraw cache ------------------------------------------------------

class StatusCacheTest : public ::testing::Test {
protected:
    // The cache and its length are globals that outlive a test, so both are cleared here. A zero
    // entry matches none of the codes in the lines drawn below, which is why a first refresh draws
    // each cell.
    void SetUp() override
    {
        memset(statusCache, 0, sizeof statusCache);
        statusCacheLength = 0;
    }

    // The draws one refresh with these values makes, as "index:cell" items.
    std::vector<std::string> Refresh(const StatusValues& v)
    {
        uint8_t cells[MAX_STATUS_CELLS];
        int length = BuildStatusCells(cells, &v);
        // Guard bytes make an index that was counted but never filled in fall outside 0 to 39,
        // whatever its width, so the range checks below catch it.
        StatusDraw draws[MAX_STATUS_CELLS + 8];
        memset(draws, GUARD, sizeof draws);
        int count = RefreshStatusCache(cells, length, draws);
        EXPECT_GE(count, 0);
        EXPECT_LE(count, MAX_STATUS_CELLS);
        std::vector<std::string> out;
        for (int i = 0; i < count; i++) {
            EXPECT_GE(draws[i].index, 0);
            EXPECT_LT(draws[i].index, MAX_STATUS_CELLS);
            out.push_back(std::to_string(draws[i].index) + ":" + CellChar(draws[i].code));
        }
        // After a refresh the cache must equal the line just built, whether or not anything was
        // drawn. Calls therefore build on each other: each one is compared with the line of the
        // call before.
        EXPECT_EQ(statusCacheLength, length);
        EXPECT_EQ(Spell(statusCache, length), Spell(cells, length));
        return out;
    }
};

TEST_F(StatusCacheTest, FirstRefreshDrawsEveryCellInOrder)
{
    std::vector<std::string> draws = Refresh(Start());
    ASSERT_EQ(draws.size(), 32u);
    for (size_t i = 0; i < draws.size(); i++)
        EXPECT_EQ(draws[i].substr(0, draws[i].find(':')), std::to_string(i));
}

TEST_F(StatusCacheTest, AnUnchangedLineDrawsNothing)
{
    Refresh(Start());
    EXPECT_TRUE(Refresh(Start()).empty());
}

TEST_F(StatusCacheTest, OnlyTheChangedCellsAreDrawn)
{
    // The first refresh only fills the cache; its draws are ignored. Going from three bombs to two
    // changes a single cell, the third of the group at place 29.
    Refresh(Start());
    StatusValues v = Start();
    v.score = 150;  // S0000150: places 13 and 14 change
    v.bombsLeft = 2;
    EXPECT_EQ(Refresh(v), (std::vector<std::string>{"13:1", "14:5", "29:_"}));
}

TEST_F(StatusCacheTest, AShorterLineBlanksWhatItLeftBehind)
{
    StatusValues v = Start();
    v.score = 12345678;
    // With eight score digits the bombs group covers places 28 to 32, so five bombs put an icon in
    // place 32. The shorter line ends at 31, and without the extra blank that icon would stay on
    // the screen.
    v.bombsLeft = 5;  // the last cell is a bomb, not a blank
    Refresh(v);       // 33 cells
    v.score = 0;
    std::vector<std::string> draws = Refresh(v);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back(), "32:_");
    EXPECT_EQ(statusCache[32], CELL_BLANK);
    // Once blank, a place past the line is left alone.
    EXPECT_TRUE(Refresh(v).empty());
}

TEST_F(StatusCacheTest, APlacePastTheLineThatIsAlreadyBlankIsNotDrawnAgain)
{
    StatusValues v = Start();
    v.score = 12345678;
    Refresh(v);  // 33 cells, the last a blank of the bombs group
    v.score = 0;
    // Three bombs leave place 32 blank in the long line, and the cache already says so. Shrinking
    // must not draw it a second time.
    for (const std::string& d : Refresh(v))
        EXPECT_NE(d.substr(0, 3), "32:");
    EXPECT_EQ(statusCache[32], CELL_BLANK);
}

TEST_F(StatusCacheTest, AfterAFramePaintEveryCellIsDrawnAgain)
{
    Refresh(Start());
    InvalidateStatusCache();
    EXPECT_EQ(Refresh(Start()).size(), 32u);
}

TEST_F(StatusCacheTest, AfterAFramePaintALineThatShrankBlanksItsOldEnd)
{
    StatusValues v = Start();
    v.score = 12345678;
    Refresh(v);
    // Forgetting the cells must not forget the old length of 33. The next refresh needs it to know
    // that place 32 still has to be blanked.
    InvalidateStatusCache();
    v.score = 0;
    std::vector<std::string> draws = Refresh(v);
    EXPECT_EQ(draws.size(), 33u);  // the 32 cells and the blank at 32
    EXPECT_EQ(draws.back(), "32:_");
}

TEST_F(StatusCacheTest, AFramePaintForgetsOnlyThePlacesTheLineCovers)
{
    StatusValues v = Start();
    v.score = 12345678;
    Refresh(v);
    v.score = 0;
    Refresh(v);  // place 32 blanked, the line 32 long
    InvalidateStatusCache();
    // Zero marks a forgotten place. Only places below the current length of 32 are reset, so place
    // 32 keeps the blank recorded when the line shrank.
    for (int i = 0; i < 32; i++)
        EXPECT_EQ(statusCache[i], 0) << "place " << i;
    EXPECT_EQ(statusCache[32], CELL_BLANK);
    // Growing again, place 32 holds a blank of the bombs group, as the
    // cache says it does: only the 32 forgotten places are drawn.
    v.score = 12345678;
    std::vector<std::string> draws = Refresh(v);
    ASSERT_EQ(draws.size(), 32u);
    EXPECT_EQ(draws.back(), "31:_");
}

TEST_F(StatusCacheTest, LengthsOutsideTheLineAreHeldToIt)
{
    uint8_t cells[MAX_STATUS_CELLS + 10];
    memset(cells, CELL_LIFE, sizeof cells);
    StatusDraw draws[MAX_STATUS_CELLS];
    // This array has exactly 40 entries, so a length of 50 has to be cut to 40 before anything is
    // written. A length of -3 counts as 0, and all 40 life cells from the first call are then
    // blanked.
    EXPECT_EQ(RefreshStatusCache(cells, MAX_STATUS_CELLS + 10, draws), MAX_STATUS_CELLS);
    EXPECT_EQ(statusCacheLength, MAX_STATUS_CELLS);
    EXPECT_EQ(RefreshStatusCache(cells, -3, draws), MAX_STATUS_CELLS);  // all blanked
    EXPECT_EQ(statusCacheLength, 0);
}

// ---- Frame geometry ------------------------------------------------------

struct LayoutCase {
    const char* what;
    // Window width and height, client width and height, then the widths taken by the picture on
    // the left and by the buttons on the right.
    int32_t w, h, cw, ch, picture, buttons;
    int32_t border, clientTop;
    FrameBox status;
};

[[maybe_unused]] void PrintTo(const LayoutCase& k, std::ostream* os)
{
    *os << k.what;
}

class FrameLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FrameLayoutTest, PlacesTheParts)
{
    const LayoutCase& c = GetParam();
    // For the common frame the sides differ by 812 - 800 = 12, or 6 a side: 4 of border and 2 of
    // client edge. The status box then runs from 4 + 16 + 4 = 24 to 812 - 4 - 54 = 754.
    FrameLayout f = ComputeFrameLayout(c.w, c.h, c.cw, c.ch, c.picture, c.buttons);
    EXPECT_EQ(f.border, c.border) << c.what;
    EXPECT_EQ(f.clientTop, c.clientTop) << c.what;
    EXPECT_EQ(f.status.left, c.status.left) << c.what;
    EXPECT_EQ(f.status.top, c.status.top) << c.what;
    EXPECT_EQ(f.status.right, c.status.right) << c.what;
    EXPECT_EQ(f.status.bottom, c.status.bottom) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Windows, FrameLayoutTest, ::testing::Values(
    // 4-pixel sizing frame, 2-pixel client edge, 22-pixel caption.
    LayoutCase{"a common frame", 812, 634, 800, 600, 16, 54, 4, 28, {24, 5, 754, 32}},
    LayoutCase{"an odd difference truncates", 813, 634, 800, 600, 16, 54, 4, 28, {24, 5, 755, 32}},
    LayoutCase{"pictures that did not load", 812, 634, 800, 600, 0, 0, 4, 28, {8, 5, 808, 32}},
    LayoutCase{"a narrow window leaves room for few cells", 200, 634, 188, 600, 16, 54, 4, 28,
               {24, 5, 142, 32}}
), CaseName());
// clang-format on

TEST(FrameLayout, TheCaptionBandHoldsACellRowOnACommonFrame)
{
    FrameLayout f = ComputeFrameLayout(812, 634, 800, 600, 16, 54);
    // The band is 32 - 5 = 27 pixels high and 754 - 24 = 730 wide. For the 32 cells of an ordinary
    // line to fit, a cell can be at most 22 pixels wide, so enlarging the cells may break this
    // test.
    EXPECT_GE(f.status.bottom - f.status.top, STATUS_CELL_SIZE);
    EXPECT_GE(f.status.right - f.status.left, 32 * STATUS_CELL_SIZE);
}

}  // namespace
