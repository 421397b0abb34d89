// The player's shots and the smartbomb.
#pragma once

#include "core/entity.h"
#include "core/sys.h"

void FireShot();
void UpdateShots(FieldDC dc);
void SparkAll(EntityList* list);
