// The whole simulation back to its start-up state.
#pragma once

#include <stdint.h>

#include "game/ship.h"

// What the settings store gives the game at start-up: DrawDelay, FieldSize
// and the seven bindings, converted and clamped.
struct GameSettings {
    int32_t frameDelay;  // ms
    int32_t fieldSize;   // the field's half-height, 4096..20480
    KeyBindings keys;
};

extern const GameSettings defaultGameSettings;

// Every global of the simulation at the value a fresh program has, in the
// program's start-up order: the generator seeded, the tables filled, the
// settings in place, then the pool and the ship built. What the program
// does at start-up, and what every driver that starts over (the runner,
// the shells, the tests, the benchmarks) does. The extents are unset: the
// window's creation sets them. The title, the shell's, is left alone.
void ResetToStartup(uint32_t seed, const GameSettings& settings = defaultGameSettings);

// The same, with the settings read at their place in that order: after the
// tables, before the pool (the Windows program reads its registry there).
typedef void (*SettingsReader)(GameSettings* out);
void ResetToStartup(uint32_t seed, SettingsReader readSettings);
