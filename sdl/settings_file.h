// The native program's settings file: read into the shell at start, each
// good line's value; saved at exit (and before a watch) over what the file
// holds at that moment, under a lock that two copies of the game share.
#pragma once

#include <string>

#include "app/settings.h"

// Reads the file, or none, into the shell. What the player is told in a
// box once the window is up (lines not understood, a file not readable),
// or empty.
std::string LoadSettingsFile();

// The file's place; empty when no folder gives one.
const std::string& SettingsPath();

// Saves the shell's settings and the window's placement p. Empty when they
// are saved (or are kept from a file left as it is); else what the player
// is to be told before the program ends. overStore: over the store as it
// is (a settings screen wrote its values over what the file held), not
// over the file read anew.
std::string SaveSettingsFile(const WindowPlacement& p, bool overStore = false);

// Before a settings screen writes its values into the store: the store
// takes what the file holds now (another copy may have saved since).
void GroundSettingsOnFile();
