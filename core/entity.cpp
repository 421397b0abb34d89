// The entity pool and its lists.
#include "core/entity.h"

#include <string.h>

// Hands out entity records from one fixed array and threads them on doubly linked lists.
// InitEntityPool must run first; after that a record goes from freeList through AllocEntity to
// another list by PushEntity, and comes back by UnlinkEntity and then FreeEntity. The ship is
// taken out once and reached through its own pointer.
Entity entityPool[ENTITY_POOL_SIZE];
Entity* ship;

EntityList freeList;
EntityList shotList;
EntityList asteroidList;
EntityList chaserList;
EntityList splitterList;
EntityList gunshipList;
EntityList enemyShotList;
EntityList prizeList;
EntityList debrisList;
EntityList glyphList;

const NamedList entityLists[ENTITY_LIST_COUNT] = {
    {"free", &freeList},         {"shot", &shotList},       {"asteroid", &asteroidList},
    {"chaser", &chaserList},     {"splitter", &splitterList}, {"gunship", &gunshipList},
    {"enemyShot", &enemyShotList}, {"prize", &prizeList},   {"debris", &debrisList},
    {"glyph", &glyphList},
};

static const ShapePoint shipShape[5] = {
    {0, 0}, {160, 150}, {0, 250}, {96, 150}, {0, 0},
};

void InitEntityPool()
{
    memset(entityPool, 0, sizeof entityPool);
    for (const NamedList& l : entityLists)
        *l.list = EntityList{nullptr, nullptr};
    // Pushing at the head reverses the order: entityPool[1999] ends up first and becomes the ship.
    for (int i = 0; i < ENTITY_POOL_SIZE; i++)
        PushEntity(&freeList, &entityPool[i]);

    ship = AllocEntity();
    ship->pointCount = 5;
    ship->mass = 256;
    memcpy(ship->shape, shipShape, sizeof shipShape);
}

Entity* AllocEntity()
{
    Entity* e = freeList.head;
    if (!e)
        return nullptr;
    if (e == freeList.tail) {
        freeList.head = nullptr;
        freeList.tail = nullptr;
    } else {
        freeList.head = e->next;
        freeList.head->prev = nullptr;
    }
    return e;
}

void PushEntity(EntityList* list, Entity* e)
{
    Entity* h = list->head;
    if (h) {
        e->next = h;
        e->prev = nullptr;
        h->prev = e;
        list->head = e;
    } else {
        list->head = e;
        list->tail = e;
        e->next = nullptr;
        e->prev = nullptr;
    }
}

void UnlinkEntity(EntityList* list, Entity* e)
{
    // With no neighbour on a side, e is that end of the list, so list must be the one that holds
    // e.
    if (e->prev)
        e->prev->next = e->next;
    else
        list->head = e->next;
    if (e->next)
        e->next->prev = e->prev;
    else
        list->tail = e->prev;
}

void FreeEntity(Entity* e)
{
    // This overwrites both links, so e must already be off its old list.
    PushEntity(&freeList, e);
}
