// The player's ship: controls, shield, thrust and collisions.
#pragma once

#include <stdint.h>

#include "core/entity.h"
#include "core/sys.h"

// Virtual-key codes of the seven controls, polled once per frame; the
// fields are named as the settings that hold them.
struct KeyBindings {
    int32_t shield;
    int32_t clockwise;
    int32_t ctrClockwise;
    int32_t thrust;
    int32_t revThrust;
    int32_t fire;
    int32_t bomb;
};

extern KeyBindings keyBindings;
// Tab, Left, Right, Down, Up, Space and S.
inline constexpr KeyBindings defaultKeyBindings = {9, 0x25, 0x27, 0x28, 0x26, 0x20, 83};

void UpdateShip(FieldDC dc);

// offset 0 thrusts forward, 128 backward.
void ApplyThrust(int32_t offset);

// Collision response between the ship and other. 1 when the ship was hit and
// lives on; 0 when nothing happened or the hit took the last life.
int HitShip(FieldDC dc, Entity* other);
