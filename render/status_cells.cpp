// The status line's cell sequence and the cache of what is on the screen.
#include "render/status_cells.h"

#include <string.h>

#include "core/entity.h"
#include "core/motion.h"
#include "game/state.h"

uint8_t statusCache[MAX_STATUS_CELLS];
int statusCacheLength;

// Room for the longest line any 32-bit values make (51 cells: eleven for a
// level or score of -2147483648, seven for the size of a wild fieldSize);
// the result is cut to MAX_STATUS_CELLS afterwards.
const int BUILD_ROOM = 64;

struct CellWriter {
    uint8_t cells[BUILD_ROOM];
    int length;
};

static void Put(CellWriter* w, uint8_t code)
{
    if (w->length < BUILD_ROOM)
        w->cells[w->length++] = code;
}

// As "%0*d" would print it, one cell a character: at least width cells,
// a minus counted among them.
static void PutNumber(CellWriter* w, int64_t value, int width)
{
    uint64_t magnitude = value < 0 ? (uint64_t)(-value) : (uint64_t)value;
    uint8_t digits[20];
    int count = 0;
    do {
        digits[count++] = (uint8_t)(magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        Put(w, CELL_MINUS);
        width--;
    }
    for (int i = count; i < width; i++)
        Put(w, CELL_DIGIT_0);
    while (count > 0)
        Put(w, (uint8_t)(CELL_DIGIT_0 + digits[--count]));
}

int PutCountGroup(uint8_t* cells, uint8_t code, int32_t n)
{
    if (n < 0)
        n = 0;
    if (n > COUNT_GROUP_CELLS) {
        for (int i = 0; i < COUNT_GROUP_CELLS - 1; i++)
            cells[i] = code;
        cells[COUNT_GROUP_CELLS - 1] = CELL_MORE;
        return COUNT_GROUP_CELLS;
    }
    for (int i = 0; i < COUNT_GROUP_CELLS; i++)
        cells[i] = i < n ? code : CELL_BLANK;
    return COUNT_GROUP_CELLS;
}

static void PutGroup(CellWriter* w, uint8_t code, int32_t n)
{
    uint8_t group[COUNT_GROUP_CELLS];
    PutCountGroup(group, code, n);
    for (uint8_t c : group)
        Put(w, c);
}

int BuildStatusCells(uint8_t cells[MAX_STATUS_CELLS], const StatusValues* v)
{
    CellWriter w;
    w.length = 0;

    Put(&w, CELL_LEVEL);
    PutNumber(&w, v->level, 2);

    Put(&w, CELL_BLANK);
    Put(&w, CELL_SIZE);
    int64_t size = ((int64_t)FIELD_SIZE_NORMAL - v->fieldSize) / FIELD_SIZE_STEP;
    Put(&w, size < 0 ? CELL_MINUS : size > 0 ? CELL_PLUS : CELL_BLANK);
    PutNumber(&w, size < 0 ? -size : size, 1);

    Put(&w, CELL_BLANK);
    Put(&w, CELL_SCORE);
    PutNumber(&w, v->score, 7);

    Put(&w, CELL_BLANK);
    // The counter's sign tells the ship's state; its size is the lives.
    // INT32_MIN has no 32-bit magnitude but is "many" all the same.
    int32_t lives = v->shipCounter == INT32_MIN ? INT32_MAX
                    : v->shipCounter < 0       ? -v->shipCounter
                                               : v->shipCounter;
    PutGroup(&w, CELL_LIFE, lives);
    PutGroup(&w, CELL_SHIELD, v->shieldsLeft);
    PutGroup(&w, CELL_BOMB, v->bombsLeft);

    int length = w.length < MAX_STATUS_CELLS ? w.length : MAX_STATUS_CELLS;
    memcpy(cells, w.cells, (size_t)length);
    return length;
}

int RefreshStatusCache(const uint8_t* cells, int length, StatusDraw draws[MAX_STATUS_CELLS])
{
    if (length < 0)
        length = 0;
    if (length > MAX_STATUS_CELLS)
        length = MAX_STATUS_CELLS;
    int count = 0;
    for (int i = 0; i < length; i++) {
        if (cells[i] != statusCache[i]) {
            draws[count++] = StatusDraw{i, cells[i]};
            statusCache[i] = cells[i];
        }
    }
    // The line got shorter: blank what it left behind.
    for (int i = length; i < statusCacheLength; i++) {
        if (statusCache[i] != CELL_BLANK) {
            draws[count++] = StatusDraw{i, CELL_BLANK};
            statusCache[i] = CELL_BLANK;
        }
    }
    statusCacheLength = length;
    return count;
}

int RefreshStatusFromGame(StatusDraw draws[MAX_STATUS_CELLS])
{
    StatusValues v;
    v.level = level;
    v.fieldSize = fieldSize;
    v.score = score;
    v.shipCounter = ship ? ship->counter : 0;
    v.shieldsLeft = shieldsLeft;
    v.bombsLeft = bombsLeft;
    uint8_t cells[MAX_STATUS_CELLS];
    int length = BuildStatusCells(cells, &v);
    return RefreshStatusCache(cells, length, draws);
}

// Only the places the line covers now; past them the cache keeps what it
// last stored there.
void InvalidateStatusCache()
{
    memset(statusCache, 0, (size_t)statusCacheLength);
}
