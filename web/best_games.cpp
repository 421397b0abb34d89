// The page's best games: the store over the page's local storage (the
// table's text under kravolt.best, each replay under kravolt.best. and its
// name), the date from the page's clock, and the calls of the page's
// script (web/best.js) to read, save, show, watch and pause.
#include <emscripten.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "shell/session/best_games.h"
#include "shell/session/best_store.h"
#include "shell/session/session.h"

// 0: read into *out (allocated here, freed by the caller), 1: no such
// key, 2: the storage refused.
EM_JS(int, PageStorageRead, (const char* key, char** out), {
    let value;
    try {
        value = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        return 2;
    }
    if (value === null)
        return 1;
    const size = lengthBytesUTF8(value) + 1;
    const text = _malloc(size);
    stringToUTF8(value, text, size);
    HEAPU32[out >> 2] = text;
    return 0;
});

// False when the storage refuses (full, or not allowed).
EM_JS(int, PageStorageWrite, (const char* key, const char* text, size_t length), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text, length));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, PageStorageRemove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

EM_JS(void, PageDateNow, (char* out, int size), {
    const d = new Date();
    const two = (n) => String(n).padStart(2, '0');
    const text = d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) + ' ' +
                 two(d.getHours()) + ':' + two(d.getMinutes());
    stringToUTF8(text, out, size);
});

static const char TABLE_KEY[] = "kravolt.best";

static std::string ReplayKey(const std::string& name)
{
    return std::string(TABLE_KEY) + "." + name;
}

static int Read(const std::string& key, std::string* text)
{
    char* value = nullptr;
    int r = PageStorageRead(key.c_str(), &value);
    if (r == 0) {
        text->assign(value);
        free(value);
    }
    return r;
}

static BestStoreRead ReadTable(std::string* text, void*)
{
    int r = Read(TABLE_KEY, text);
    return r == 0 ? BEST_STORE_READ : r == 1 ? BEST_STORE_MISSING : BEST_STORE_UNREADABLE;
}

static bool ReadReplay(const std::string& name, std::string* text, void*)
{
    return Read(ReplayKey(name), text) == 0;
}

static bool WriteReplay(const std::string& name, const std::string& text, void*)
{
    return PageStorageWrite(ReplayKey(name).c_str(), text.data(), text.size()) != 0;
}

static bool WriteTable(const std::string& text, void*)
{
    return PageStorageWrite(TABLE_KEY, text.data(), text.size()) != 0;
}

static void RemoveReplay(const std::string& name, void*)
{
    PageStorageRemove(ReplayKey(name).c_str());
}

static std::string KeptName(int n)
{
    return std::string(TABLE_KEY) + ".bad" + (n > 1 ? "." + std::to_string(n) : "");
}

const int KEPT_NAMES = 99;

// A copy under kravolt.best.bad (or .bad.2, ...): one holding the same
// text already, else the first free name. When every name is taken the
// oldest copy goes, the others move up a name and this one takes the
// last, so that a save is never refused for want of a name.
static bool KeepTableAside(std::string* where, void*)
{
    std::string text, held;
    if (Read(TABLE_KEY, &text) != 0)
        return false;
    for (int n = 1; n <= KEPT_NAMES; n++) {
        int r = Read(KeptName(n), &held);
        if (r == 2)
            return false;
        if (r == 0 && held != text)
            continue;
        if (r == 1 && !PageStorageWrite(KeptName(n).c_str(), text.data(), text.size()))
            return false;
        *where = "the page's storage under " + KeptName(n);
        return true;
    }
    for (int n = 1; n < KEPT_NAMES; n++)
        if (Read(KeptName(n + 1), &held) != 0 ||
            !PageStorageWrite(KeptName(n).c_str(), held.data(), held.size()))
            return false;
    PageStorageRemove(KeptName(KEPT_NAMES).c_str());
    if (!PageStorageWrite(KeptName(KEPT_NAMES).c_str(), text.data(), text.size()))
        return false;
    *where = "the page's storage under " + KeptName(KEPT_NAMES);
    return true;
}

static const BestStore store = {ReadTable,    ReadReplay,     WriteReplay, WriteTable,
                                RemoveReplay, KeepTableAside, nullptr};

static std::string notes;     // for the player, after a load or a save

static void Date(char date[BEST_DATE_SIZE])
{
    PageDateNow(date, (int)BEST_DATE_SIZE);
}

static const BestGame* Game(int index)
{
    const BestTable* t = BestGamesInPlay();
    return index >= 0 && (size_t)index < t->games.size() ? &t->games[(size_t)index] : nullptr;
}

static void Join(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        notes += (notes.empty() ? "" : "\n") + line;
}

extern "C" {

// At start: the stored table into play; the number of problems, each a
// line of WebBestNotes.
EMSCRIPTEN_KEEPALIVE int WebBestLoad()
{
    SetBestGamesClock(Date);
    BestStoreContents stored;
    ReadBestStore(store, &stored);
    *BestGamesInPlay() = stored.table;
    notes.clear();
    Join(stored.problems);
    return (int)stored.problems.size();
}

// Over what the storage holds now (another page of the game may have
// saved since); the number of failures, each a line of WebBestNotes.
EMSCRIPTEN_KEEPALIVE int WebBestSave()
{
    std::string aside;
    std::vector<std::string> failures;
    SaveBestGames(store, BestGamesInPlay(), &aside, &failures);
    notes.clear();
    Join(failures);
    return (int)failures.size();
}

// Another page of the game stored its table: its games join the table in
// play. 1 when the stored table has lost a game of this page's whose
// replay is still stored (a page that read the storage before this one
// saved wrote over it): the page saves again.
EMSCRIPTEN_KEEPALIVE int WebBestMerge()
{
    BestStoreContents stored;
    ReadBestStore(store, &stored);
    BestTable* own = BestGamesInPlay();
    MergeBestTables(own, stored.table);
    std::string replay;
    for (const BestGame& g : own->games)
        if (!BestTableHolds(stored.table, g.name) && Read(ReplayKey(g.name), &replay) == 0)
            return 1;
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* WebBestNotes()
{
    return notes.c_str();
}

// Whether the player's game is over (GAME OVER, or New Game's or a size
// key's message showing): from then on it counts, whatever comes next.
EMSCRIPTEN_KEEPALIVE int WebGameOver()
{
    return PlayersGameIsOver() ? 1 : 0;
}

// The game that is over into the high score and the table now, before
// the page saves them.
EMSCRIPTEN_KEEPALIVE void WebCountGameOver()
{
    CountGameThatIsOver();
}

// Games ended since start-up: the table may have changed when it grows.
EMSCRIPTEN_KEEPALIVE int WebBestEnded()
{
    return (int)BestGamesEnded();
}

EMSCRIPTEN_KEEPALIVE int WebBestLastPlace()
{
    return BestGamesLastPlace();
}

EMSCRIPTEN_KEEPALIVE int WebBestCount()
{
    return (int)BestGamesInPlay()->games.size();
}

EMSCRIPTEN_KEEPALIVE int WebBestScore(int index)
{
    const BestGame* g = Game(index);
    return g ? g->score : 0;
}

EMSCRIPTEN_KEEPALIVE int WebBestLevel(int index)
{
    const BestGame* g = Game(index);
    return g ? g->level : 0;
}

EMSCRIPTEN_KEEPALIVE double WebBestStart(int index)
{
    const BestGame* g = Game(index);
    return g ? g->startFrame : 0;
}

EMSCRIPTEN_KEEPALIVE const char* WebBestDate(int index)
{
    const BestGame* g = Game(index);
    return g ? g->date.c_str() : "";
}

EMSCRIPTEN_KEEPALIVE const char* WebBestExportName(int index)
{
    static std::string name;
    const BestGame* g = Game(index);
    name = g ? BestExportName(*g) : "";
    return name.c_str();
}

// Valid until the table next changes.
EMSCRIPTEN_KEEPALIVE const char* WebBestReplay(int index)
{
    const BestGame* g = Game(index);
    return g ? g->replay.c_str() : "";
}

// After the page has started watching a game's replay: its earlier games
// run through at once.
// What a board re-plays the game to: its final state line (empty unless
// the page kept them) and the highest level of its whole replay.
EMSCRIPTEN_KEEPALIVE const char* WebBestState(int index)
{
    const BestGame* g = Game(index);
    return g ? g->state.c_str() : "";
}

EMSCRIPTEN_KEEPALIVE int WebBestReplayLevel(int index)
{
    const BestGame* g = Game(index);
    return g ? g->replayLevel : 0;
}

EMSCRIPTEN_KEEPALIVE void WebBestSkipTo(double frame)
{
    ShellSkipTo((uint64_t)frame);
}

}  // extern "C"
