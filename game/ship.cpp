// The player's ship.
#include "game/ship.h"

#include "game/state.h"

int32_t shieldsLeft;
int32_t shieldFrames;
int32_t fireCooldown;

const KeyBindings defaultKeyBindings = {9, 0x25, 0x27, 0x28, 0x26, 0x20, 83};
KeyBindings keyBindings = defaultKeyBindings;

void UpdateShip(FieldDC) {}
void ApplyThrust(int32_t) {}
int HitShip(FieldDC, Entity*) { return 0; }
