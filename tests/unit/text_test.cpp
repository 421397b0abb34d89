// The stroke font, text layout, the messages and the glyphs' life.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "core/motion.h"
#include "core/muldiv.h"
#include "core/sys_record.h"
#include "game/font.h"
#include "game/state.h"
#include "game/text.h"
#include "game/transition.h"
#include "tests/unit/sim_fixture.h"

using Text = SimTest;

// Glyphs from the head: the first character's glyph first.
static std::vector<Entity*> Glyphs()
{
    // The order matches the text because the row is laid out from its last character and each
    // glyph goes in at the head. Characters without a stroke add no entry, so an index here is not
    // always an index into the text.
    std::vector<Entity*> v;
    for (Entity* g = glyphList.head; g; g = g->next)
        v.push_back(g);
    return v;
}

// The stroke a glyph was built from, recovered from its shape's angles
// (every font point has a distinct angle but g and h, which share 0).
static void ExpectStroke(const Entity* g, const char* stroke, int32_t half)
{
    // The stroke is a string of letters naming font points, 'a' being entry 0. The point count is
    // asserted first because the loop indexes the shape by it; a failed ASSERT leaves only this
    // helper, not the calling test.
    int n = (int)strlen(stroke);
    ASSERT_EQ(g->pointCount, n);
    for (int j = 0; j < n; j++) {
        const ShapePoint& p = fontPoints[stroke[j] - 'a'];
        EXPECT_EQ(g->shape[j].angle, p.angle) << "point " << j;
        EXPECT_EQ(g->shape[j].radius, MulDivRound(p.radius, half, 256)) << "point " << j;
    }
}

TEST_F(Text, FontTableCoversDigitsLettersAndTwoMarks)
{
    for (char c = '0'; c <= '9'; c++)
        EXPECT_NE(FindStroke(c), nullptr) << c;
    for (char c = 'A'; c <= 'Z'; c++) {
        ASSERT_NE(FindStroke(c), nullptr) << c;
        EXPECT_STREQ(FindStroke((char)(c - 'A' + 'a')), FindStroke(c));
    }
    EXPECT_STREQ(FindStroke('.'), "l");
    EXPECT_STREQ(FindStroke('-'), "fh");
    EXPECT_STREQ(FindStroke('Q'), "mlidbejl");
    // These are mostly the neighbours of the valid ranges: '/' and ':' around the digits, '@' and
    // '[' around the capitals, '`' and '{' around the small letters. The last two are negative
    // where char is signed, so they must not be used as an index unchecked.
    for (char c : {' ', '!', '%', '+', '/', ':', '@', '[', '`', '{', '\x7f', '\x80', '\xff'})
        EXPECT_EQ(FindStroke(c), nullptr) << (int)(unsigned char)c;
    for (const GlyphStroke& g : glyphStrokes) {
        size_t n = strlen(g.points);
        EXPECT_GE(n, 1u);
        EXPECT_LE(n, 8u);
        for (size_t j = 0; j < n; j++) {
            // Letters from a to m keep the index into fontPoints between 0 and 12.
            EXPECT_GE(g.points[j], 'a');
            EXPECT_LE(g.points[j], 'm');
        }
    }
}

TEST_F(Text, EmptyTextMakesNothing)
{
    ShowText("", 9, 0, 0, 0, 0, 456);
    EXPECT_EQ(glyphList.head, nullptr);
    // A reset leaves one record fewer than the pool size free, so this count means that no record
    // was taken.
    EXPECT_EQ(ListLength(freeList), ENTITY_POOL_SIZE - 1);
}

TEST_F(Text, RowIsCentredAndEachGlyphSet)
{
    // size 100: half 50, cells 150 apart; 3 cells centred on 1000.
    ShowText("I07", 9, 1000, -20, 3, -4, 100);
    std::vector<Entity*> g = Glyphs();
    ASSERT_EQ(g.size(), 3u);
    // The step is the size plus its half, 100 + 50 = 150, and the row spans two steps, so the
    // first cell is at 1000 - 150 = 850.
    const int32_t xs[3] = {850, 1000, 1150};
    const char* strokes[3] = {"bl", "cakmck", "acgl"};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g[i]->x, xs[i]);
        EXPECT_EQ(g[i]->y, -20);
        EXPECT_EQ(g[i]->vx, 3);
        EXPECT_EQ(g[i]->vy, -4);
        EXPECT_EQ(g[i]->color, 9);
        EXPECT_EQ(g[i]->mass, 1);
        EXPECT_EQ(g[i]->heading, 0);
        EXPECT_EQ(g[i]->spin, 0);
        // The glyph's remaining life in frames, which UpdateGlyphs counts down.
        EXPECT_EQ(g[i]->counter, 40);
        ExpectStroke(g[i], strokes[i], 50);
    }
}

TEST_F(Text, EvenLengthCentreTruncatesTowardZero)
{
    // size 101: half 50, step 151; (2 - 1) x 151 / 2 = 75.5 -> 75.
    ShowText("11", 2, 0, 0, 0, 0, 101);
    std::vector<Entity*> g = Glyphs();
    ASSERT_EQ(g.size(), 2u);
    // The last character is placed first and the others step back from it. The truncated half
    // therefore fixes the right end at 75, and the left one follows at 75 - 151 = -76, not at -75.
    EXPECT_EQ(g[1]->x, 75);
    EXPECT_EQ(g[0]->x, 75 - 151);
}

TEST_F(Text, LevelSizePointsAreScaledWithRounding)
{
    ShowText("A", 9, 0, 0, 0, 0, 456);
    ASSERT_NE(glyphList.head, nullptr);
    // "kdbemhf": k then d then b.
    const Entity* a = glyphList.head;
    EXPECT_EQ(a->shape[0].radius, 509);  // 572 x 228 / 256 = 509.4
    EXPECT_EQ(a->shape[2].radius, 456);  // b: 512 x 228 / 256
    EXPECT_EQ(a->shape[1].radius, 322);  // d: 362 x 228 / 256 = 322.4
    // Empties the list, so that the head below can only be the E. The pointer to the A must not be
    // read after this.
    ResetSimulation();
    ShowText("E", 9, 0, 0, 0, 0, 1001);
    // half 500: f 256 x 500 / 256 = 500; a 572 x 500 / 256 = 1117.19 -> 1117.
    ExpectStroke(glyphList.head, "cafgfkm", 500);
    EXPECT_EQ(glyphList.head->shape[1].radius, 1117);
}

TEST_F(Text, LowerCaseAndAFullStopDrawAsCapitalsAndAPixel)
{
    // Cells are 200 + 100 = 300 apart, which puts the full stop in the middle cell at x 0. Colour
    // 11 is what the search below uses to pick out its pixel.
    ShowText("a.b", 11, 0, 0, 0, 0, 200);
    std::vector<Entity*> g = Glyphs();
    ASSERT_EQ(g.size(), 3u);
    ExpectStroke(g[0], "kdbemhf", 100);
    ExpectStroke(g[1], "l", 100);
    ExpectStroke(g[2], "kabegjlk", 100);

    UpdateGlyphs(GetFieldDC());
    // The full stop: one pixel at the bottom centre of its cell, radius 200
    // at angle 192 lying 199 below (200 x -16383 / 16384).
    bool dot = false;
    // A stroke with a single point has no line to draw, so it is logged as a pixel. The flag is
    // needed because a loop that matched nothing would otherwise pass.
    for (int i = 0; i < recordLogCount; i++)
        if (recordLog[i].kind == RECORD_PIXEL && recordLog[i].index == 11) {
            EXPECT_EQ(recordLog[i].points[0].x, 0);
            EXPECT_EQ(recordLog[i].points[0].y, -199);
            dot = true;
        }
    EXPECT_TRUE(dot);
}

TEST_F(Text, CharactersWithoutAGlyphKeepTheirCells)
{
    ShowText("1 !1", 9, 0, 0, 0, 0, 100);
    std::vector<Entity*> g = Glyphs();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0]->x, -225);  // cells at -225, -75, 75, 225
    EXPECT_EQ(g[1]->x, 225);
}

TEST_F(Text, EmptyPoolLeavesLettersOutButKeepsTheOthersInPlace)
{
    EntityList hold = {nullptr, nullptr};
    // Moves all but two of the free records to a private list, so that three characters compete
    // for two records.
    while (ListLength(freeList) > 2)
        PushEntity(&hold, AllocEntity());
    ShowText("123", 9, 0, 0, 0, 0, 100);
    // Laid out from the last: "3" and "2" take the two records.
    std::vector<Entity*> g = Glyphs();
    ASSERT_EQ(g.size(), 2u);
    // The cells are at -150, 0 and 150. The missing "1" must not shift the others, so the first
    // glyph found is the "2" in the middle cell.
    EXPECT_EQ(g[0]->x, 0);
    EXPECT_EQ(g[1]->x, 150);
    ExpectStroke(g[0], "abekm", 50);
}

TEST_F(Text, SizeMinusTwoMessage)
{
    // Two steps above 12288 makes the shown size (12288 - 14336) / 1024 = -2, the same sign rule
    // as in the status line.
    fieldSize = 12288 + 2 * 1024;
    StartTransition(TRANSITION_RESIZE);
    // F 14: size 700, half 350, step 1050; seven cells, the space empty.
    std::vector<Entity*> g = Glyphs();
    ASSERT_EQ(g.size(), 6u);
    const int32_t xs[6] = {-3150, -2100, -1050, 0, 2100, 3150};
    const char* strokes[6] = {"ebdjli", "bl", "ackm", "cafgfkm", "fh", "abekm"};
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g[i]->x, xs[i]);
        EXPECT_EQ(g[i]->y, 0);
        EXPECT_EQ(g[i]->color, 2);
        ExpectStroke(g[i], strokes[i], 350);
    }
    EXPECT_EQ(g[4]->pointCount, 2);
}

struct MessageCase {
    int kind;
    int32_t field;
    int32_t level;
    // The level shown is one more than the variable: 3 reads LEVEL 4.
    const char* text;  // without the spaces, which make no glyph
    uint8_t color;
    // The size follows the field in units of 1024. Level messages use 38 for each unit, 12 x 38 =
    // 456 and 4 x 38 = 152; size and game over messages use 50, 12 x 50 = 600.
    int32_t size;
};

class MessageLook : public ::testing::TestWithParam<MessageCase> {
protected:
    void SetUp() override { ResetSimulation(); }
};

TEST_P(MessageLook, EachMessageHasItsTextColourAndSize)
{
    const MessageCase& k = GetParam();
    fieldSize = k.field;
    level = k.level;
    StartTransition(k.kind);
    std::vector<Entity*> g = Glyphs();
    // This has to stop the test on a mismatch, since the loop reads one character of the text for
    // each glyph.
    ASSERT_EQ(g.size(), strlen(k.text));
    for (size_t i = 0; i < g.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g[i]->color, k.color);
        EXPECT_EQ(g[i]->y, 0);
        ExpectStroke(g[i], FindStroke(k.text[i]), k.size / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, MessageLook, ::testing::Values(
    MessageCase{TRANSITION_GET_READY, 12288, 1, "GETREADY", 9, 456},
    MessageCase{TRANSITION_LEVEL, 12288, 3, "LEVEL4", 9, 456},
    MessageCase{TRANSITION_RESTART, 12288, 11, "LEVEL12", 9, 456},
    MessageCase{TRANSITION_LEVEL, 4096, 0, "LEVEL1", 9, 152},
    MessageCase{TRANSITION_RESIZE, 12288, 1, "SIZE0", 2, 600},
    MessageCase{TRANSITION_RESIZE, 4096, 1, "SIZE8", 2, 200},
    MessageCase{TRANSITION_RESIZE, 20480, 1, "SIZE-8", 2, 1000},
    MessageCase{TRANSITION_GAME_OVER, 12288, 1, "GAMEOVER", 5, 600}));

TEST_F(Text, GameOverLettersFlyApartAndSpin)
{
    StartTransition(TRANSITION_GAME_OVER);
    std::vector<Entity*> g = Glyphs();
    ASSERT_EQ(g.size(), 8u);
    // F 12: size 600, step 900; positions 0..8 with the space at 4.
    const int positions[8] = {0, 1, 2, 3, 5, 6, 7, 8};
    for (int j = 0; j < 8; j++) {
        SCOPED_TRACE(j);
        // From glyph number to cell number: the space takes cell 4 but has no glyph. Cell 1, for
        // example, starts at -2700, drifts at -96 and spins at 6, while its mirror image, cell 7,
        // has the same numbers with the signs changed.
        int i = positions[j];
        EXPECT_EQ(g[j]->x, (i - 4) * 900);
        EXPECT_EQ(g[j]->vx, 32 * (i - 4));
        EXPECT_EQ(g[j]->vy, 0);
        EXPECT_EQ(g[j]->spin, 8 - 2 * i);
        EXPECT_EQ(g[j]->color, 5);
    }
    EXPECT_EQ(g[0]->vx, -128);
    EXPECT_EQ(g[0]->spin, 8);
    EXPECT_EQ(g[7]->vx, 128);
    EXPECT_EQ(g[7]->spin, -8);
}

TEST_F(Text, GameOverAddsItsSpreadToTheGivenDrift)
{
    ShowGameOver(100, 200, 10, -7, 100);
    std::vector<Entity*> g = Glyphs();
    ASSERT_EQ(g.size(), 8u);
    // With size 100 the step is 150, but the outer letters still get 128 of extra speed, as they
    // do at size 600. The spread depends on the cell alone, not on the size.
    EXPECT_EQ(g[0]->x, 100 - 4 * 150);
    EXPECT_EQ(g[0]->vx, 10 - 128);
    EXPECT_EQ(g[0]->vy, -7);
    EXPECT_EQ(g[7]->x, 100 + 4 * 150);
    EXPECT_EQ(g[7]->vx, 10 + 128);
}

TEST_F(Text, AwardSinksFromBelowTheShip)
{
    ship->x = 500;
    ship->y = -1000;
    fieldSize = 8192;
    ShowAward("EXTRA BOMB");
    std::vector<Entity*> g = Glyphs();
    ASSERT_EQ(g.size(), 9u);
    // size 8 x 18 = 144: half 72, step 216; ten cells centred on 500.
    EXPECT_EQ(g[0]->x, 500 - (9 * 216) / 2);
    for (Entity* e : g) {
        EXPECT_EQ(e->y, -1400);
        EXPECT_EQ(e->vx, 0);
        EXPECT_EQ(e->vy, -50);
        EXPECT_EQ(e->color, 7);
    }
    ExpectStroke(g[0], "cafgfkm", 72);
}

TEST_F(Text, GlyphLivesFortyFramesAndDarkensForTheLastThree)
{
    ShowText("1", 9, 0, 0, 0, 0, 100);
    Entity* g = glyphList.head;
    int blue = 0, dkBlue = 0;
    for (int frame = 1; frame <= 40; frame++) {
        // Cleared every frame so that pens are counted once, and so that after the loop the log
        // holds the fortieth frame alone.
        ClearRecordLog();
        UpdateGlyphs(GetFieldDC());
        for (int i = 0; i < recordLogCount; i++)
            if (recordLog[i].kind == RECORD_PEN) {
                blue += recordLog[i].index == 9;
                dkBlue += recordLog[i].index == 8;
            }
        // After 37 updates the counter is 40 - 37 = 3, and the colour changes before that frame is
        // drawn. This gives 36 frames in colour 9, three in colour 8 and a last one that only
        // erases with pen 0.
        if (frame == 37) {
            EXPECT_EQ(g->color, 8);
            EXPECT_EQ(g->counter, 3);
        }
    }
    EXPECT_EQ(blue, 36);
    EXPECT_EQ(dkBlue, 3);
    // The fortieth frame only erases.
    ASSERT_EQ(recordLogCount, 2);
    EXPECT_EQ(recordLog[0].index, 0);
    EXPECT_EQ(glyphList.head, nullptr);
}

TEST_F(Text, GlyphOutlineIsDrawnThroughTheScaledPoints)
{
    ShowText("I", 7, 300, 400, 0, 0, 100);
    UpdateGlyphs(GetFieldDC());
    // "bl": radius 100 straight up and straight down (x 100 x 0 / 16384).
    bool drawn = false;
    for (int i = 0; i + 1 < recordLogCount; i++)
        if (recordLog[i].kind == RECORD_PEN && recordLog[i].index == 7) {
            // The outline is logged right after its pen, and the loop stops one entry early so
            // that this index exists. Looking for pen 7 passes over any erasing, which uses pen 0.
            const RecordedOp& op = recordLog[i + 1];
            ASSERT_EQ(op.count, 2);
            EXPECT_EQ(op.points[0].x, 300);
            // The radius is 512 x 50 / 256 = 100, but the sine table peaks at 16383 / 16384, so
            // 99.99 truncates to 99. The ends are therefore 400 + 99 and 400 - 99.
            EXPECT_EQ(op.points[0].y, 499);
            EXPECT_EQ(op.points[1].x, 300);
            EXPECT_EQ(op.points[1].y, 301);
            drawn = true;
        }
    EXPECT_TRUE(drawn);
}
