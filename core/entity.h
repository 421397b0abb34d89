// The entity record, the pool that holds every one of them, and the lists.
#pragma once

#include <stdint.h>

const int ENTITY_POOL_SIZE = 2000;
const int MAX_SHAPE_POINTS = 14;

// A polar outline vertex, relative to the entity's position and heading.
struct ShapePoint {
    int32_t angle;   // 256ths of a turn, added to the heading
    int32_t radius;  // world units
};

struct FieldPoint {
    int32_t x;
    int32_t y;
};

struct Entity {
    Entity* next;
    Entity* prev;
    int32_t x, y;
    int32_t vx, vy;
    int32_t mass;
    int32_t heading;  // accumulates spin for ever; only the low 8 bits count
    int32_t spin;
    int32_t counter;  // kind-specific; 0 or less means erased and not drawn
    int32_t timer;
    uint8_t color;
    uint8_t pointCount;  // 1 means a single pixel
    ShapePoint shape[MAX_SHAPE_POINTS];
    FieldPoint drawn[MAX_SHAPE_POINTS];  // where the outline was last drawn
};

struct EntityList {
    Entity* head;
    Entity* tail;
};

extern Entity entityPool[ENTITY_POOL_SIZE];
extern Entity* ship;

extern EntityList freeList;
extern EntityList shotList;
extern EntityList asteroidList;
extern EntityList chaserList;
extern EntityList splitterList;
extern EntityList gunshipList;
extern EntityList enemyShotList;
extern EntityList prizeList;
extern EntityList debrisList;
extern EntityList glyphList;

struct NamedList {
    const char* name;
    EntityList* list;
};

const int ENTITY_LIST_COUNT = 10;

// Every list, freeList first, then the kinds in the order the runner's state
// line reports them. Whatever walks all the lists walks this table.
extern const NamedList entityLists[ENTITY_LIST_COUNT];

// True when e is one of the pool's records (not just any address), so that
// a walk over a damaged list stops instead of reading wild memory.
inline bool IsPoolRecord(const Entity* e)
{
    uintptr_t p = (uintptr_t)e;
    uintptr_t base = (uintptr_t)entityPool;
    return p >= base && p < base + sizeof entityPool && (p - base) % sizeof(Entity) == 0;
}

// At start-up and at every reset: every record cleared and onto freeList,
// every other list emptied, then the ship out.
void InitEntityPool();

// The head of freeList, or nullptr when the pool is exhausted. No field is
// cleared: the creator sets what its kind uses.
Entity* AllocEntity();

// Every insertion is at the head.
void PushEntity(EntityList* list, Entity* e);

// Leaves e's own links as they were.
void UnlinkEntity(EntityList* list, Entity* e);

void FreeEntity(Entity* e);
