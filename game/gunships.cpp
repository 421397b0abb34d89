// Gunships and enemy shots.
#include "game/gunships.h"

void SpawnGunship() {}
void FireEnemyShot(const Entity*) {}
void UpdateGunships(FieldDC) {}
void UpdateEnemyShots(FieldDC) {}
