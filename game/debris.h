// Sparks and shards: how damage and destruction look.
#pragma once

#include "core/entity.h"
#include "core/sys.h"

// Up to six sparks flying out of e; e itself is not changed.
void Sparks(const Entity* e);

// e's counter must already be 0 or less; e is erased, not unlinked or freed.
void Explode(FieldDC dc, Entity* e);

// Explode, then e off list and back to the pool.
void ExplodeAndFree(FieldDC dc, EntityList* list, Entity* e);

// Once per frame, right after the ship's update.
void UpdateDebris(FieldDC dc);
