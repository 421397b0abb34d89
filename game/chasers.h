// Chasers: enemies that home on the ship.
#pragma once

#include "core/sys.h"

void SpawnChaser();
void UpdateChasers(FieldDC dc);
