// The best games' files on Linux: a folder holding the table (best.ini)
// and one replay file for each game it lists, read and saved under a lock
// that two copies of the game share, each file written atomically.
#pragma once

#include <string>
#include <vector>

#include "shell/session/best_store.h"

// $XDG_DATA_HOME/kravolt/best, or ~/.local/share/kravolt/best when
// XDG_DATA_HOME is unset or not an absolute path. Empty when neither
// gives a place.
std::string BestGamesFolder();

// The table file in folder.
std::string BestTablePath(const std::string& folder);

// Reads the stored games (a shared lock held meanwhile).
void ReadBestFiles(const std::string& folder, BestStoreContents* out);

// Saves own over the stored games (an exclusive lock held meanwhile); a
// table that could not be read whole goes to best.ini.bad (or .bad.2, ...).
bool SaveBestFiles(const std::string& folder, BestTable* own, std::string* keptAside,
                   std::vector<std::string>* failures);
