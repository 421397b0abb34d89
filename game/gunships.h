// Gunships and the shots they fire.
#pragma once

#include "core/entity.h"
#include "core/sys.h"

void SpawnGunship();
void FireEnemyShot(const Entity* gunship);
void UpdateGunships(FieldDC dc);
void UpdateEnemyShots(FieldDC dc);
