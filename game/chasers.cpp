// Chasers.
#include "game/chasers.h"

void SpawnChaser() {}
void UpdateChasers(FieldDC) {}
