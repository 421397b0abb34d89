// The invariant check: the pool's lists, the enemy count, the live
// entities' fields, the field size and the message timers.
#include "sim/invariants.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "core/entity.h"
#include "core/motion.h"
#include "core/sys.h"
#include "core/sys_record.h"
#include "game/state.h"

#if defined(__GNUC__)
// Proves the simulation's state consistent in one pass over the entity lists, followed by checks
// on single counters. The walk marks each record it reaches in owner and counts each list's
// records; the later steps use those marks to find records on no list and those counts to verify
// enemyCount. Checking stops at the first failure, whose text Broken formats while returning
// false. The order matters, since a pointer is tested for lying in the pool before anything is
// read through it.
__attribute__((format(printf, 3, 4)))
#endif
static bool Broken(char* message, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(message, size, format, args);
    va_end(args);
    return false;
}

// The subtraction is defined only for a pointer into entityPool, so callers test IsPoolRecord
// first.
static int RecordIndex(const Entity* e)
{
    return (int)(e - entityPool);
}

// Which list holds each record: 0 for none, else the list's index + 1.
static uint8_t owner[ENTITY_POOL_SIZE];

static bool HasLiveFields(const Entity* e)
{
    return e->color <= 15 && e->pointCount >= 1 && e->pointCount <= MAX_SHAPE_POINTS;
}

bool CheckInvariants(bool messageTimerRunning, char* message, size_t size)
{
    // This comes first because the ship's fields are read further down.
    if (!IsPoolRecord(ship))
        return Broken(message, size, "list links: the ship is not a pool record");
    // owner is static and still holds the previous call's marks, which would read as duplicates.
    memset(owner, 0, sizeof owner);
    int lengths[ENTITY_LIST_COUNT] = {};

    for (int k = 0; k < ENTITY_LIST_COUNT; k++) {
        const char* name = entityLists[k].name;
        const EntityList& list = *entityLists[k].list;
        if ((list.head == nullptr) != (list.tail == nullptr))
            return Broken(message, size, "list links: %s list has a head or a tail but not both",
                          name);
        const Entity* prev = nullptr;
        for (const Entity* e = list.head; e; e = e->next) {
            // Tested before the body reads e or the loop follows e->next, so a stray link is
            // reported and not followed.
            if (!IsPoolRecord(e))
                return Broken(message, size, "list links: %s list links to a record outside the pool",
                              name);
            int i = RecordIndex(e);
            if (e == ship)
                return Broken(message, size, "list links: the ship is on the %s list", name);
            // This also ends a circular list: the walk stops at the first record met again, after
            // at most ENTITY_POOL_SIZE new ones.
            if (owner[i] == k + 1)
                return Broken(message, size, "list links: %s list reaches record %d twice", name, i);
            if (owner[i])
                return Broken(message, size, "list links: record %d is on the %s list and the %s list",
                              i, entityLists[owner[i] - 1].name, name);
            owner[i] = (uint8_t)(k + 1);
            if (e->prev != prev)
                return Broken(message, size,
                              "list links: %s list, record %d's prev link does not name the record before it",
                              name, i);
            // The list at index 0 is exempt: its records need sound links but no valid color or
            // pointCount.
            if (k != 0 && !HasLiveFields(e))
                return Broken(message, size,
                              "live entity: %s list, record %d has color %d and pointCount %d",
                              name, i, e->color, e->pointCount);
            lengths[k]++;
            prev = e;
        }
        // For an empty list prev is still null and matches the null tail.
        if (list.tail != prev)
            return Broken(message, size, "list links: %s list's tail is not its last record", name);
    }

    // With the duplicate tests above, this puts every record but the ship on exactly one list.
    for (int i = 0; i < ENTITY_POOL_SIZE; i++) {
        if (&entityPool[i] != ship && !owner[i])
            return Broken(message, size, "list links: record %d is on no list", i);
    }
    if (!HasLiveFields(ship))
        return Broken(message, size, "live entity: the ship has color %d and pointCount %d",
                      ship->color, ship->pointCount);

    int enemies = 0;
    for (int k = 0; k < ENTITY_LIST_COUNT; k++) {
        const EntityList* l = entityLists[k].list;
        // Matching by address keeps the sum independent of the order of entityLists.
        if (l == &asteroidList || l == &chaserList || l == &splitterList || l == &gunshipList)
            enemies += lengths[k];
    }
    if (enemyCount != enemies)
        return Broken(message, size,
                      "enemy count: enemyCount is %d but the enemy lists hold %d records",
                      enemyCount, enemies);

    if (fieldSize < FIELD_SIZE_MIN || fieldSize > FIELD_SIZE_MAX)
        return Broken(message, size, "field size: fieldSize %d is outside %d..%d", fieldSize,
                      FIELD_SIZE_MIN, FIELD_SIZE_MAX);

    // Exactly 0 or 1 passes, so a value of 2 fails even while a timer runs.
    if (transitionPending != (messageTimerRunning ? 1 : 0))
        return Broken(message, size, "transition: transitionPending is %d while %s", transitionPending,
                      messageTimerRunning ? "a message timer runs" : "no message timer runs");

    if (openFieldDCs != 0)
        return Broken(message, size, "field DCs: %d taken and not released", openFieldDCs);
    return true;
}
