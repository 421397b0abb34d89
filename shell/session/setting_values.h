// One setting at a time, for a settings panel: each value read as the game
// reads it at its start (conversions, clamps, defaults) and written back
// through the settings store as the text that reads the same, under the
// registry's names. Portable: it reaches the store only through
// app/registry.h.
#pragma once

#include <stddef.h>

#include "app/setting_table.h"
#include "game/ship.h"

// Sections as the INI document names them: "Kravolt" (the main key),
// "Palette" and "Keys". The values a settings screen edits are the rows of
// the table of settings (app/setting_table.h) that a portable build keeps
// and the game does not keep itself.

// Whether row is one of them.
bool SettingIsEdited(const SettingRow& row);

// The value the game would start from, as text: a number ("50", "-2", a
// virtual-key code "32"), a colour "r,g,b", a flag "1" or "0". False for a
// name the panel does not edit.
bool ReadSettingValue(const char* section, const char* name, char* out, size_t size);

// Converts text as the game reads the value and stores the result, so that
// the store holds exactly what the game will use: a FieldSize beyond -8..8
// is stored as its limit, a colour keeps each component's low 8 bits, a
// flag is "1" or "0". False, storing nothing, for a name no screen edits or
// text the table refuses (SettingFromText); *why then says why, in the
// player's words, when why is given.
bool WriteSettingValue(const char* section, const char* name, const char* text,
                       const char** why = nullptr);

// Every value the panel edits, set to its default; the page's own
// (READ_BY_PAGE), which it sets where it shows them, are left as they are.
void ResetSettingValues();

// Why virtualKey cannot be the binding of control (0..6, the KeyBindings
// order) beside the others of bindings, or nullptr when it can: no key at
// all, a key the game's commands use (Esc, F1..F12, "+", "-", "n"), one the
// browser or the system keeps (Ctrl, Alt, the Windows and menu keys, which
// the page leaves to them), or one another control is bound to.
const char* KeyBindingRefusal(int control, int virtualKey, const KeyBindings& bindings);
