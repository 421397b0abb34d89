// Formats the state line by hand: no printf machinery, nothing allocated,
// and every number an integer.
#include "shell/formats/state_line.h"

#include <string.h>

#include "core/hit_test.h"
#include "core/motion.h"
#include "core/random.h"
#include "game/state.h"

// Writes one JSON object of the game's state into a caller's buffer through a cursor that moves
// forward and a fixed end. FormatStateLine sets the order of the keys, and the small writers below
// it add text, numbers and list summaries to the same cursor. Each writer stops at the end, so a
// line that grows too long is cut short and the buffer is not overrun.
struct LineWriter {
    char* p;
    char* end;
};

static void Put(LineWriter* w, const char* s)
{
    while (*s && w->p < w->end)
        *w->p++ = *s++;
}

// Division yields the lowest digit first, so the digits are buffered and copied out backwards. The
// do-while gives 0 its one digit, and the largest 64-bit value needs 20 of the 24 places.
static void PutUnsigned(LineWriter* w, uint64_t v)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v);
    while (n > 0 && w->p < w->end)
        *w->p++ = digits[--n];
}

static void PutSigned(LineWriter* w, int64_t v)
{
    if (v < 0) {
        Put(w, "-");
        // Negating as unsigned is defined even for the lowest int64_t, whose positive counterpart
        // does not fit the signed type.
        PutUnsigned(w, 0 - (uint64_t)v);
    } else {
        PutUnsigned(w, (uint64_t)v);
    }
}

static void Field(LineWriter* w, const char* key, int64_t v)
{
    Put(w, key);
    PutSigned(w, v);
}

// Two entities at (10,20) and (5,-4) with counters 3 and 1 give [2,15,16,4], or [2] without sums.
static void PutList(LineWriter* w, const EntityList& list, bool sums)
{
    int64_t n = 0, sx = 0, sy = 0, sc = 0;
    const Entity* e = list.head;
    // The count limit ends the walk even if the links form a loop.
    while (e && IsPoolRecord(e) && n < ENTITY_POOL_SIZE) {
        n++;
        sx += e->x;
        sy += e->y;
        sc += e->counter;
        e = e->next;
    }
    Put(w, "[");
    PutSigned(w, n);
    if (sums) {
        Put(w, ",");
        PutSigned(w, sx);
        Put(w, ",");
        PutSigned(w, sy);
        Put(w, ",");
        PutSigned(w, sc);
    }
    Put(w, "]");
}

size_t FormatStateLine(char* line, uint64_t frame, const DrawSince& draws)
{
    // One byte is held back from the writers, so the closing newline fits even after a cut.
    LineWriter w = {line, line + STATE_LINE_SIZE - 1};
    Put(&w, "{\"frame\":");
    PutUnsigned(&w, frame);
    Put(&w, ",\"rng\":");
    PutUnsigned(&w, rngState);
    Field(&w, ",\"score\":", score);
    Field(&w, ",\"highScore\":", highScore);
    Field(&w, ",\"level\":", level);
    Field(&w, ",\"enemyCount\":", enemyCount);
    Field(&w, ",\"transitionPending\":", transitionPending);

    const int32_t shipFields[8] = {ship->x,       ship->y,    ship->vx,      ship->vy,
                                   ship->heading, ship->spin, ship->counter, ship->color};
    Put(&w, ",\"ship\":[");
    for (int i = 0; i < 8; i++) {
        if (i)
            Put(&w, ",");
        PutSigned(&w, shipFields[i]);
    }
    Put(&w, "]");

    Field(&w, ",\"shieldsLeft\":", shieldsLeft);
    Field(&w, ",\"shieldFrames\":", shieldFrames);
    Field(&w, ",\"bombsLeft\":", bombsLeft);
    Field(&w, ",\"bombFrames\":", bombFrames);
    Field(&w, ",\"fireCooldown\":", fireCooldown);
    Field(&w, ",\"fieldSize\":", fieldSize);
    Field(&w, ",\"halfWidth\":", halfWidth);
    Field(&w, ",\"halfHeight\":", halfHeight);

    Field(&w, ",\"shotBox\":[", shotBox.minX);
    Field(&w, ",", shotBox.minY);
    Field(&w, ",", shotBox.maxX);
    Field(&w, ",", shotBox.maxY);
    Put(&w, "]");

    Put(&w, ",\"lists\":{");
    for (int k = 0; k < ENTITY_LIST_COUNT; k++) {
        if (k)
            Put(&w, ",");
        Put(&w, "\"");
        Put(&w, entityLists[k].name);
        Put(&w, "\":");
        // The first list in the table gets its count alone.
        PutList(&w, *entityLists[k].list, k != 0);
    }
    Put(&w, "}");

    Put(&w, ",\"draws\":[");
    PutUnsigned(&w, draws.polylines);
    Put(&w, ",");
    PutUnsigned(&w, draws.pixels);
    Put(&w, ",");
    PutUnsigned(&w, draws.hash);
    Put(&w, "]}");
    *w.p++ = '\n';
    return (size_t)(w.p - line);
}
