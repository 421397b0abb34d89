// Vector text: rows of glyph entities drawn with the stroke font.
#include "game/text.h"

#include <string.h>

#include "core/entity.h"
#include "core/motion.h"
#include "core/muldiv.h"
#include "game/font.h"

// Makes one glyph centred at (x, y), or nullptr when the character has no
// glyph or the pool is empty. Its drawn[] is left from the record's last
// occupant: the first erase retraces that old outline in black, harmlessly.
static Entity* MakeGlyph(char c, uint8_t color, int32_t x, int32_t y, int32_t vx, int32_t vy,
                         int32_t half)
{
    const char* stroke = FindStroke(c);
    if (!stroke)
        return nullptr;
    Entity* g = AllocEntity();
    if (!g)
        return nullptr;
    g->mass = 1;
    g->heading = 0;
    g->spin = 0;
    g->counter = 40;
    int n = 0;
    for (; stroke[n] && n < MAX_SHAPE_POINTS; n++) {
        const ShapePoint& p = fontPoints[stroke[n] - 'a'];
        g->shape[n] = ShapePoint{p.angle, MulDivRound(p.radius, half, 256)};
    }
    g->pointCount = (uint8_t)n;
    PushEntity(&glyphList, g);
    g->x = x;
    g->y = y;
    g->vx = vx;
    g->vy = vy;
    g->color = color;
    return g;
}

// Lays the row out from its last character to its first, so the first ends
// at the head of glyphList. flyApart is GAME OVER's: each letter drifts out
// from the middle cell (position 4), faster farther out, and spins.
static void LayOutRow(const char* text, uint8_t color, int32_t x, int32_t y, int32_t vx,
                      int32_t vy, int32_t size, bool flyApart)
{
    int32_t len = (int32_t)strlen(text);
    int32_t half = size / 2;
    int32_t step = size + half;
    int32_t cx = x + ((len - 1) * step) / 2;
    for (int32_t i = len - 1; i >= 0; i--) {
        Entity* g = MakeGlyph(text[i], color, cx, y, vx, vy, half);
        if (g && flyApart) {
            g->vx = vx + 32 * (i - 4);
            g->spin = 8 - 2 * i;
        }
        cx -= step;  // a character without a glyph still takes its cell
    }
}

void ShowText(const char* text, uint8_t color, int32_t x, int32_t y, int32_t vx, int32_t vy,
              int32_t size)
{
    LayOutRow(text, color, x, y, vx, vy, size, false);
}

void ShowGameOver(int32_t x, int32_t y, int32_t vx, int32_t vy, int32_t size)
{
    LayOutRow("GAME OVER", 5, x, y, vx, vy, size, true);
}

void ShowAward(const char* text)
{
    ShowText(text, 7, ship->x, ship->y - 400, 0, -50, (fieldSize / 1024) * 18);
}

void UpdateGlyphs(FieldDC dc)
{
    Entity* next;
    for (Entity* g = glyphList.head; g; g = next) {
        next = g->next;
        g->counter -= 1;
        if (g->counter <= 0) {
            UnlinkEntity(&glyphList, g);
            FreeEntity(g);
        } else if (g->counter == 3 && g->color > 0) {
            g->color -= 1;  // the dark shade for the last three frames
        }
        MoveAndDraw(dc, g);
    }
}
