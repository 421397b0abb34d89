// The best games read from and saved over a frontend's store.
#include "shell/session/best_store.h"

#include <stdio.h>

#include <algorithm>

// The date comes from the stored table, so snprintf bounds it: the words are cut at 95 characters.
static std::string GameWords(const BestGame& g)
{
    char text[96];
    snprintf(text, sizeof text, "the game of %ld points (%s)", (long)g.score,
             g.date.empty() ? "no date" : g.date.c_str());
    return text;
}

void ReadBestStore(const BestStore& store, BestStoreContents* out)
{
    out->table.games.clear();
    out->problems.clear();
    out->unreadable = false;
    std::string text;
    BestStoreRead read = store.readTable(&text, store.user);
    // An unreadable table counts as found, so SaveBestGames does not return early on it but has it
    // kept aside before writing.
    out->found = read != BEST_STORE_MISSING;
    if (read == BEST_STORE_MISSING)
        return;
    if (read == BEST_STORE_UNREADABLE) {
        out->unreadable = true;
        out->problems.push_back("the table cannot be read");
        return;
    }
    BestTableRead listed;
    ParseBestTable(text.data(), text.size(), &listed);
    out->problems = listed.problems;
    for (BestGame& g : listed.games) {
        std::string replay, why;
        if (!store.readReplay(g.name, &replay, store.user))
            why = "its replay " + g.name + " cannot be read";
        else if (AttachBestReplay(&g, replay, &why))
            out->table.games.push_back(g);
        if (!why.empty())
            out->problems.push_back(GameWords(g) + ": " + why);
    }
    // In order again now that each game's last frame is known.
    std::stable_sort(out->table.games.begin(), out->table.games.end(), BestGameBefore);
}

// The order protects the store: replays are written first, then the table that names them, and
// replays are removed last. A failure part way leaves the stored table with its replays still in
// place.
bool SaveBestGames(const BestStore& store, BestTable* own, std::string* keptAside,
                   std::vector<std::string>* notes)
{
    keptAside->clear();
    BestStoreContents stored;
    ReadBestStore(store, &stored);
    if (!stored.found && own->games.empty())
        return true;
    // One game whose replay cannot be read is enough here, since it adds a problem just as a bad
    // table does.
    if (!stored.problems.empty() && !store.keepTableAside(keptAside, store.user)) {
        notes->push_back("The best games are not saved: the stored table, which could not be "
                         "read whole, could not be kept aside.");
        MergeBestTables(own, stored.table);
        return false;
    }
    MergeBestTables(own, stored.table);

    // Only games whose replay is in the store go into its table.
    BestTable written;
    for (const BestGame& g : own->games) {
        // A game in stored.table had its replay read a moment ago, so only games new to the store
        // are written.
        if (!BestTableHolds(stored.table, g.name) && !store.writeReplay(g.name, g.replay, store.user)) {
            notes->push_back("The replay of " + GameWords(g) +
                             " could not be stored; it is kept only while the game runs.");
            continue;
        }
        written.games.push_back(g);
    }
    if (!store.writeTable(FormatBestTable(written), store.user)) {
        notes->push_back("The best games could not be saved.");
        return false;
    }
    // With A and B stored and A and C written, B's replay goes. Games that failed to read are not
    // in stored.table, so this loop passes over their replays.
    for (const BestGame& g : stored.table.games)
        if (!BestTableHolds(written, g.name))
            store.removeReplay(g.name, store.user);
    return true;
}
