// Fuzz target: a stored best-games table on arbitrary bytes, read and saved
// over as the frontends do; what the save writes reads back whole, with
// every game it kept, and a table that could not be read whole is kept
// aside before anything replaces it.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "shell/session/best_store.h"
#include "tools/fuzz/require.h"

namespace {

// The input is the table's text, then after a NUL the text every replay
// the table names reads as (the store's files).
struct Store {
    std::string table;
    bool hasTable = true;
    std::string anyReplay;
    std::map<std::string, std::string> written;
    std::vector<std::string> aside;
};

BestStoreRead ReadTable(std::string* text, void* user)
{
    Store* s = (Store*)user;
    if (!s->hasTable)
        return BEST_STORE_MISSING;
    *text = s->table;
    return BEST_STORE_READ;
}

bool ReadReplay(const std::string& name, std::string* text, void* user)
{
    Store* s = (Store*)user;
    auto it = s->written.find(name);
    *text = it != s->written.end() ? it->second : s->anyReplay;
    return true;
}

bool WriteReplay(const std::string& name, const std::string& text, void* user)
{
    ((Store*)user)->written[name] = text;
    return true;
}

bool WriteTable(const std::string& text, void* user)
{
    Store* s = (Store*)user;
    s->table = text;
    s->hasTable = true;
    return true;
}

void RemoveReplay(const std::string& name, void* user)
{
    ((Store*)user)->written.erase(name);
}

bool KeepAside(std::string* where, void* user)
{
    Store* s = (Store*)user;
    s->aside.push_back(s->table);
    *where = "aside";
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Store s;
    const char* text = (const char*)data;
    const char* nul = (const char*)memchr(text, '\0', size);
    size_t tableLength = nul ? (size_t)(nul - text) : size;
    s.table.assign(text, tableLength);
    if (nul)
        s.anyReplay.assign(nul + 1, size - tableLength - 1);
    BestStore store = {ReadTable, ReadReplay, WriteReplay, WriteTable, RemoveReplay, KeepAside, &s};

    BestStoreContents read;
    ReadBestStore(store, &read);
    REQUIRE(read.table.games.size() <= (size_t)BEST_GAMES_KEPT);
    for (size_t i = 0; i < read.table.games.size(); i++) {
        const BestGame& g = read.table.games[i];
        REQUIRE(g.score >= 0 && g.level >= 0);
        REQUIRE(IsBestReplayName(g.name) && BestReplayName(g.replay) == g.name);
        REQUIRE(g.startFrame <= g.endFrame);
        if (i > 0)
            REQUIRE(!BestGameBefore(g, read.table.games[i - 1]));
    }

    // A game of this copy's own, saved over what is stored.
    BestTable own = read.table;
    BestGame mine;
    mine.score = (int32_t)(size % 5000);
    mine.level = 1;
    mine.date = "2024-01-01 00:00";
    mine.startFrame = 0;
    mine.endFrame = 1;
    mine.replay = "# kravolt replay: --seed 1 --frames 1 --width 800 --height 600 --field 0 "
                  "--draw-delay 50 --hiscore 0\n";
    mine.name = BestReplayName(mine.replay);
    InsertBestGame(&own, mine);
    const std::string before = s.table;
    std::string keptAt;
    std::vector<std::string> notes;
    REQUIRE(SaveBestGames(store, &own, &keptAt, &notes));
    REQUIRE(notes.empty());
    REQUIRE(read.problems.empty() == s.aside.empty());
    if (!s.aside.empty())
        REQUIRE(s.aside[0] == before && keptAt == "aside");

    BestStoreContents back;
    ReadBestStore(store, &back);
    REQUIRE(back.problems.empty());
    REQUIRE(back.table.games.size() == own.games.size());
    for (size_t i = 0; i < own.games.size(); i++) {
        REQUIRE(back.table.games[i].name == own.games[i].name);
        REQUIRE(back.table.games[i].score == own.games[i].score);
    }
    return 0;
}
