// The player's notice of the settings lines that were not understood: which
// they were, that every other setting still holds, and where the text as
// it was is kept; and of the names the game does not know. The native program shows it in a box, the page beside
// the game.
#pragma once

#include <string>

// From the last load of the settings (shell/formats/ini_store.h): the
// lines left out, then the names kept that the game does not know; empty
// when there are neither. where names the store for the player ("the
// settings file /home/.../kravolt.ini"); keptAs names where the text as it
// was is kept, or is nullptr when no copy could be kept (the store is then
// left as it is: nothing is saved over it). Plain text, "\n" line ends,
// printable ASCII only.
std::string SettingsNotice(const char* where, const char* keptAs);
