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

// {"board","rules","entries","verified"}: every listed game with its ticket,
// final state line and replay.
bool WholeBoard(Db* db, nlohmann::json* out);

// Takes a ranked or verified game off the board.
bool RemoveEntry(Db* db, int64_t id, bool* found);

// ms since 1970 as "YYYY-MM-DDTHH:MM:SSZ".
std::string IsoDate(int64_t ms);
