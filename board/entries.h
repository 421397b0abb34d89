// The board as it is read: a submission's fate, the ranked and the
// verified games, a game's replay, the whole board for the audit, and the
// operator's removal of an entry.
#pragma once

#include <stdint.h>

#include <string>

#include <nlohmann/json.hpp>

#include "board/db.h"

// Each returns false with db->error on a database failure.

// {"id","status"} and "rank" when ranked, "reason" when refused.
bool SubmissionFate(Db* db, int64_t id, nlohmann::json* out, bool* found);

// {"total","entries":[...]}: the games of status "ranked" or "verified",
// best first (score, then level, then the earlier submission); the ranked
// ones with their rank.
bool ListEntries(Db* db, const char* status, int64_t limit, int64_t offset, nlohmann::json* out);

// The replay of a ranked or verified game.
bool EntryReplay(Db* db, int64_t id, std::string* replay, bool* found);

// Where a walk through a list of the whole board has come to: after the
// game of this score, level and id, in the board's order.
struct BoardPlace {
    int64_t score = INT64_MAX, level = INT64_MAX, id = 0;
    int64_t rank = 0;    // of the last ranked game written
    bool first = true;   // nothing written yet
    bool done = false;   // the list has no more
};

// The next limit games of status after place, each a JSON object with its
// ticket, final state line and replay, appended to out with commas between:
// the whole board is written a batch at a time, never held whole.
bool WholeBoardBatch(Db* db, const char* status, BoardPlace* place, int64_t limit,
                     std::string* out);

// Takes a ranked or verified game off the board.
bool RemoveEntry(Db* db, int64_t id, bool* found);

// ms since 1970 as "YYYY-MM-DDTHH:MM:SSZ".
std::string IsoDate(int64_t ms);
