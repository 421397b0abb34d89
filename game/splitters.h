// Splitters: enemies that divide as they age.
#pragma once

#include <stdint.h>

#include "core/sys.h"

void SpawnSplitter(int32_t heading, int32_t size, int32_t x, int32_t y);
void UpdateSplitters(FieldDC dc);
