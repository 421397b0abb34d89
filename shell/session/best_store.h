// Reading and saving the best games through a frontend's store (the
// native program's files, the page's storage): a table's text and a replay
// for each of its games. The save goes over what the store holds at that
// moment, so that two copies of the game saving keep the best of both,
// and a stored table that cannot be read whole is kept aside, never
// replaced. Portable: the store's calls are the frontend's.
#pragma once

#include <string>
#include <vector>

#include "shell/formats/best_table.h"

enum BestStoreRead {
    BEST_STORE_READ,
    BEST_STORE_MISSING,     // no table stored yet
    BEST_STORE_UNREADABLE,  // there, but it cannot be read
};

// The frontend's store; user is handed to every call.
struct BestStore {
    BestStoreRead (*readTable)(std::string* text, void* user);
    bool (*readReplay)(const std::string& name, std::string* text, void* user);
    bool (*writeReplay)(const std::string& name, const std::string& text, void* user);
    bool (*writeTable)(const std::string& text, void* user);
    void (*removeReplay)(const std::string& name, void* user);
    // Keeps a copy of the stored table as it is now where no save reaches
    // it, the table itself staying until writeTable replaces it whole;
    // where the copy went (for the player), or false when none was made.
    bool (*keepTableAside)(std::string* where, void* user);
    void* user;
};

// The stored games whose replays could be read, best first, and one line
// for each thing that could not ("line 7: ...", "[Game 3]: its replay ...").
struct BestStoreContents {
    BestTable table;
    std::vector<std::string> problems;
    bool found;       // a table is stored, good or bad
    bool unreadable;
};

void ReadBestStore(const BestStore& store, BestStoreContents* out);

// Saves own with the games stored now: the store's table becomes the ten
// best of both (each game once), with a replay for each; the replays of
// stored games that left the table are removed. A stored table with any
// problem is kept aside first, and nothing is written when it cannot be.
// own becomes the merged table, games whose replay the store refused
// included (they are kept while the program runs). With no game to save
// and none stored, nothing is written. keptAside: where the stored table
// went, or empty. Each failure is a sentence for the player; false when
// the table was not stored.
bool SaveBestGames(const BestStore& store, BestTable* own, std::string* keptAside,
                   std::vector<std::string>* failures);
