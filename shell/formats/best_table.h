// The table of the ten best games: their order, the place of a new one,
// the merge of two copies' tables, and the table's text with its reader.
// Portable: the frontends store the text and the replays it names.
//
//   [Game 1]
//   Score=12340
//   Level=7                     the highest level played
//   Date=2024-05-01 12:34       local time at the game's end
//   Start=4211                  the frame its game began in the replay
//   Replay=best-0123456789abcdef.keys
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

const int BEST_GAMES_KEPT = 10;

// "YYYY-MM-DD HH:MM" and its terminator.
const size_t BEST_DATE_SIZE = 17;

struct BestGame {
    int32_t score;
    int32_t level;
    std::string date;
    // The replay is the session's, through the game's last frame: earlier
    // games of the same session come first, and this one begins after
    // startFrame frames (0 for the session's first game).
    uint32_t startFrame;
    uint32_t endFrame;   // the replay's frames
    std::string replay;  // the replay's whole text
    std::string name;    // BestReplayName(replay): the game's identity
    // What a board re-plays the replay to, kept in play only (not in the
    // table's text): the final state line without its newline (empty when
    // the session kept none) and the highest level of the whole replay.
    std::string state;
    int32_t replayLevel = 0;
};

// Best first, at most BEST_GAMES_KEPT, no two of the same name.
struct BestTable {
    std::vector<BestGame> games;
    // Games this table took back (a game counted at its GAME OVER that
    // scored on): a merge never brings them in again from a store.
    std::vector<std::string> withdrawn;
};

// "best-" and the 16 hex digits of the FNV-1a 64-bit hash of the replay's
// text, then ".keys". The same game has the same name in every copy.
std::string BestReplayName(const std::string& replay);
bool IsBestReplayName(const std::string& name);

// The table's order: the higher score first; of equal scores the earlier
// game (by date, then within the minute by the frame it ended in), so that
// a game only tying one in the table comes below it.
bool BestGameBefore(const BestGame& a, const BestGame& b);

// The game's place in the table, 1..BEST_GAMES_KEPT, once put there; 0
// when it is not kept (ten games at least as good, or already there).
int InsertBestGame(BestTable* table, const BestGame& game);

// The file name a game's replay is exported under:
// "kravolt-best-SCORE-DATE.keys", the date's digits with a "-" for each
// space ("undated" without any).
std::string BestExportName(const BestGame& game);

// Whether the table has a game of that replay name.
bool BestTableHolds(const BestTable& table, const std::string& name);

// into becomes the ten best of both tables, each game once.
void MergeBestTables(BestTable* into, const BestTable& other);

// The table's text, games in order, "\n" line ends.
std::string FormatBestTable(const BestTable& table);

// What a stored table's text holds: the games it lists in order (their
// replays not read yet: replay empty, endFrame 0), and one line for each
// thing in it that could not be read. A text with any problem is kept
// aside before a save replaces it.
struct BestTableRead {
    std::vector<BestGame> games;
    std::vector<std::string> problems;
};

// Reads text[0..length), no terminator needed, at most BEST_TABLE_MAX_BYTES.
const size_t BEST_TABLE_MAX_BYTES = 1u << 16;
void ParseBestTable(const char* text, size_t length, BestTableRead* out);

// Takes text as game's replay when it is the one the table names: a
// replay whose name is game's and whose frames reach startFrame. Sets
// replay and endFrame; false with the reason otherwise.
bool AttachBestReplay(BestGame* game, const std::string& text, std::string* why);
