// The board as it is read, and the operator's one change.
#include "board/entries.h"

#include <time.h>

#include "board/schema.h"
#include "shell/formats/replay.h"

using nlohmann::json;

std::string IsoDate(int64_t ms)
{
    time_t seconds = (time_t)(ms / 1000);
    struct tm t;
    char text[32] = "";
    if (gmtime_r(&seconds, &t))
        strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &t);
    return text;
}

static bool RankOf(Db* db, int64_t id, int64_t score, int64_t level, int64_t* rank)
{
    DbRows rows;
    if (!DbRun(db,
               "SELECT COUNT(*) FROM submissions WHERE status = 'ranked' AND (score > $1 OR "
               "(score = $1 AND (level > $2 OR (level = $2 AND id < $3))))",
               {DbInt(score), DbInt(level), DbInt(id)}, &rows))
        return false;
    *rank = DbNumber(rows[0][0]) + 1;
    return true;
}

bool SubmissionFate(Db* db, int64_t id, json* out, bool* found)
{
    DbRows rows;
    if (!DbRun(db, "SELECT status, reason, score, level FROM submissions WHERE id = $1",
               {DbInt(id)}, &rows))
        return false;
    *found = !rows.empty();
    if (!*found)
        return true;
    const std::vector<std::string>& r = rows[0];
    *out = json{{"id", id}, {"status", r[0]}};
    if (r[0] == "refused")
        (*out)["reason"] = r[1];
    if (r[0] == "ranked") {
        int64_t rank;
        if (!RankOf(db, id, DbNumber(r[2]), DbNumber(r[3]), &rank))
            return false;
        (*out)["rank"] = rank;
    }
    return true;
}

// The columns every listing reads, in this order.
static const char ENTRY_COLUMNS[] = "id, name, score, level, received, build, frames";

static json EntryJson(const std::vector<std::string>& r)
{
    return json{{"id", DbNumber(r[0])},     {"name", r[1]},
                {"score", DbNumber(r[2])},  {"level", DbNumber(r[3])},
                {"date", IsoDate(DbNumber(r[4]))}, {"build", r[5]},
                {"frames", DbNumber(r[6])}};
}

bool ListEntries(Db* db, const char* status, int64_t limit, int64_t offset, json* out)
{
    static const std::string list = std::string("SELECT ") + ENTRY_COLUMNS +
                                    " FROM submissions WHERE status = $1 "
                                    "ORDER BY score DESC, level DESC, id LIMIT $2 OFFSET $3";
    DbRows rows;
    int64_t total;
    if (!DbRun(db, list.c_str(), {DbText(status), DbInt(limit), DbInt(offset)}, &rows) ||
        !CountListed(db, status, &total))
        return false;
    json entries = json::array();
    bool ranked = std::string(status) == "ranked";
    for (size_t i = 0; i < rows.size(); i++) {
        json e = EntryJson(rows[i]);
        if (ranked)
            e["rank"] = offset + (int64_t)i + 1;
        entries.push_back(std::move(e));
    }
    *out = json{{"total", total}, {"entries", std::move(entries)}};
    return true;
}

bool EntryReplay(Db* db, int64_t id, std::string* replay, bool* found)
{
    DbRows rows;
    if (!DbRun(db,
               "SELECT replay FROM submissions WHERE id = $1 AND status IN ('ranked', 'verified')",
               {DbInt(id)}, &rows))
        return false;
    *found = !rows.empty();
    if (*found)
        *replay = rows[0][0];
    return true;
}

bool WholeBoardBatch(Db* db, const char* status, BoardPlace* place, int64_t limit,
                     std::string* out)
{
    static const std::string batch =
        std::string("SELECT ") + ENTRY_COLUMNS +
        ", ticket, claimed_state, replay FROM submissions WHERE status = $1 AND "
        "(score < $2 OR (score = $2 AND (level < $3 OR (level = $3 AND id > $4)))) "
        "ORDER BY score DESC, level DESC, id LIMIT $5";
    DbRows rows;
    if (!DbRun(db, batch.c_str(),
               {DbText(status), DbInt(place->score), DbInt(place->level), DbInt(place->id),
                DbInt(limit)},
               &rows))
        return false;
    bool ranked = std::string(status) == "ranked";
    for (const std::vector<std::string>& r : rows) {
        json e = EntryJson(r);
        if (ranked)
            e["rank"] = ++place->rank;
        e["ticket"] = r[7];
        e["state"] = r[8];
        e["replay"] = r[9];
        if (!place->first)
            *out += ',';
        place->first = false;
        *out += e.dump(-1, ' ', false, json::error_handler_t::replace);
        place->score = DbNumber(r[2]);
        place->level = DbNumber(r[3]);
        place->id = DbNumber(r[0]);
    }
    place->done = (int64_t)rows.size() < limit;
    return true;
}

bool RemoveEntry(Db* db, int64_t id, bool* found)
{
    DbRows rows;
    if (!DbBegin(db))
        return false;
    bool ok = DbRun(db,
                    "SELECT status FROM submissions WHERE id = $1 AND "
                    "status IN ('ranked', 'verified')",
                    {DbInt(id)}, &rows);
    *found = ok && !rows.empty();
    // Two removals at once both read the entry listed; the one whose
    // update finds it so still removes it, the other finds nothing.
    DbRows removed;
    if (*found)
        ok = DbRun(db,
                   "UPDATE submissions SET status = 'removed' WHERE id = $1 AND status = $2 "
                   "RETURNING id",
                   {DbInt(id), DbText(rows[0][0])}, &removed);
    *found = *found && ok && !removed.empty();
    if (*found)
        ok = ChangeListed(db, rows[0][0], id, -1);
    if (!ok || !DbCommit(db)) {
        DbRollback(db);
        return false;
    }
    return true;
}
