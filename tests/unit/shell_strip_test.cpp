// The status strip: the embedded cells decode to their art, a refresh
// copies only what changed, and the screen shows the strip over the field.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "core/entity.h"
#include "core/motion.h"
#include "game/state.h"
#include "render/status_cells.h"
#include "shell/picture/status_strip.h"
#include "shell/picture/sys_raster.h"

namespace {

// The legend colours of the cells' art.
char ArtChar(const Rgba& c)
{
    struct Named {
        char ch;
        uint8_t r, g, b;
    };
    // resources/art/legend.txt
    static const Named legend[] = {
        {'K', 0, 0, 0},     {'d', 128, 128, 128}, {'.', 192, 192, 192}, {'W', 255, 255, 255},
        {'r', 128, 0, 0},   {'R', 255, 0, 0},     {'g', 0, 128, 0},     {'G', 0, 255, 0},
        {'b', 0, 0, 128},   {'B', 0, 0, 255},     {'y', 128, 128, 0},   {'Y', 255, 255, 0},
        {'c', 0, 128, 128}, {'C', 0, 255, 255},   {'m', 128, 0, 128},   {'M', 255, 0, 255}};
    for (const Named& n : legend)
        if (n.r == c.red && n.g == c.green && n.b == c.blue)
            return n.ch;
    return '?';
}

std::vector<std::string> CellArt(uint8_t code)
{
    std::vector<std::string> rows;
    for (int y = 0; y < STATUS_CELL_SIZE; y++) {
        std::string row;
        for (int x = 0; x < STATUS_CELL_SIZE; x++)
            row.push_back(ArtChar(cellPixels[code - CELL_BLANK][y][x]));
        rows.push_back(row);
    }
    return rows;
}

// Entity state the strip reads: a ship with 3 lives.
Entity shipRecord;

void Values(int32_t lv, int32_t sc)
{
    ship = &shipRecord;
    ship->counter = 3;
    level = lv;
    score = sc;
    fieldSize = 12288;
    shieldsLeft = 3;
    bombsLeft = 3;
}

}  // namespace

TEST(ShellStrip, EmbeddedDigitFiveIsItsArt)
{
    ASSERT_TRUE(LoadCellPictures());
    EXPECT_EQ(CellArt(CELL_DIGIT_0 + 5), (std::vector<std::string>{
                                              "................",
                                              "...KKKKKKKKKK...",
                                              "...KBBBBBBBBK...",
                                              "...KBBBBBBBBK...",
                                              "...KBBKKKKKKK...",
                                              "...KBBKKKKK.....",
                                              "...KBBBBBBKK....",
                                              "...KBBBBBBBKK...",
                                              "...KKKKKKKYYK...",
                                              ".........KYYK...",
                                              "...KKKK..KYYK...",
                                              "...KYYKKKKYYK...",
                                              "...KKYYYYYYKK...",
                                              "....KKYYYYKK....",
                                              ".....KKKKKK.....",
                                              "................",
                                          }));
    // Every cell decodes to the legend's colours only, and no two are alike.
    for (int a = 0; a < CELL_CODE_COUNT; a++) {
        std::vector<std::string> art = CellArt((uint8_t)(CELL_BLANK + a));
        for (const std::string& row : art)
            EXPECT_EQ(row.find('?'), std::string::npos) << "cell " << CELL_BLANK + a;
        for (int b = 0; b < a; b++)
            EXPECT_NE(art, CellArt((uint8_t)(CELL_BLANK + b))) << a << " and " << b;
    }
}

TEST(ShellStrip, RefusesPicturesItCannotRead)
{
    Rgba out[STATUS_CELL_SIZE][STATUS_CELL_SIZE];
    ASSERT_TRUE(LoadCellPictures());
    std::vector<unsigned char> good(374);
    // A well-formed 8-bit picture to spoil: header of a 16x16, 16 colours.
    unsigned char header[54] = {'B', 'M'};
    header[10] = 54 + 64;  // data offset
    header[14] = 40;
    header[18] = 16;
    header[22] = 16;
    header[26] = 1;
    header[28] = 8;
    header[46] = 16;
    memcpy(good.data(), header, sizeof header);
    ASSERT_TRUE(DecodeCellBmp(good.data(), good.size(), out));

    std::vector<unsigned char> bad = good;
    bad[0] = 'X';
    EXPECT_FALSE(DecodeCellBmp(bad.data(), bad.size(), out));
    bad = good;
    bad[18] = 17;  // not 16 wide
    EXPECT_FALSE(DecodeCellBmp(bad.data(), bad.size(), out));
    bad = good;
    bad[30] = 1;  // run-length compressed
    EXPECT_FALSE(DecodeCellBmp(bad.data(), bad.size(), out));
    bad = good;
    bad[118] = 16;  // a pixel past the 16 palette entries
    EXPECT_FALSE(DecodeCellBmp(bad.data(), bad.size(), out));
    // Cut short: the rows do not fit.
    EXPECT_FALSE(DecodeCellBmp(good.data(), good.size() - 1, out));
    EXPECT_FALSE(DecodeCellBmp(good.data(), 20, out));
    bad = good;
    bad[10] = 0xFF;
    bad[11] = 0xFF;  // data offset past the end
    EXPECT_FALSE(DecodeCellBmp(bad.data(), bad.size(), out));
}

TEST(ShellStrip, RefreshCopiesOnlyChangedCellsAndAFramePaintRedrawsAll)
{
    ASSERT_TRUE(LoadCellPictures());
    Values(1, 0);
    PaintStripFrame(800);
    EXPECT_EQ(RefreshStatusStrip(), 32);  // the whole line after a frame paint
    EXPECT_EQ(RefreshStatusStrip(), 0);   // nothing changed
    score = 5;                            // the last score digit
    EXPECT_EQ(RefreshStatusStrip(), 1);
    int x = STRIP_MARGIN + STATUS_CELL_SIZE * 15;  // LEVEL 0 1 _ SIZE _ 0 _ SCORE and 7 digits
    EXPECT_EQ(ArtChar(statusStrip.pixels[STRIP_MARGIN + 1][x + 3]), 'K');
    EXPECT_EQ(ArtChar(statusStrip.pixels[STRIP_MARGIN + 2][x + 4]), 'B');  // the 5's blue top
    PaintStripFrame(800);
    EXPECT_EQ(RefreshStatusStrip(), 32);
}

TEST(ShellStrip, CellsPastTheStripsEndAreCutOff)
{
    ASSERT_TRUE(LoadCellPictures());
    Values(1, 0);
    // Room for the first cell and half of the second.
    PaintStripFrame(STRIP_MARGIN + 24);
    statusStrip.pixels[0][STRIP_MARGIN + 24] = Rgba{1, 2, 3, 4};  // just past the end
    RefreshStatusStrip();
    EXPECT_EQ(statusStrip.pixels[0][STRIP_MARGIN + 24].red, 1);
    EXPECT_EQ(statusStrip.width, STRIP_MARGIN + 24);
}
