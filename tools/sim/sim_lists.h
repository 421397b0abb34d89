// The entity lists as the runner reports and checks them, in state-line order.
#pragma once

#include <stdint.h>

#include "core/entity.h"

struct NamedList {
    const char* name;
    EntityList* list;
};

const int SIM_LIST_COUNT = 10;

// freeList first, then the kinds in the state line's order.
extern const NamedList simLists[SIM_LIST_COUNT];

// True when e is one of the pool's records (not just any address), so that
// a walk over a damaged list stops instead of reading wild memory.
inline bool IsPoolRecord(const Entity* e)
{
    uintptr_t p = (uintptr_t)e;
    uintptr_t base = (uintptr_t)entityPool;
    return p >= base && p < base + sizeof entityPool && (p - base) % sizeof(Entity) == 0;
}
