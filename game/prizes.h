// Prize pods and their awards.
#pragma once

#include "core/sys.h"

void SpawnPrize();
void UpdatePrizes(FieldDC dc);
