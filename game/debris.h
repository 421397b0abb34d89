// Sparks and shards: how damage and destruction look.
#pragma once

#include "core/entity.h"
#include "core/sys.h"

void Sparks(const Entity* e);

// e's counter must already be 0 or less; e is erased, not unlinked or freed.
void Explode(FieldDC dc, Entity* e);

void UpdateDebris(FieldDC dc);
