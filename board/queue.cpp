// The verification queue in the submissions table.
#include "board/queue.h"

#include "board/schema.h"

// One statement takes the job: PostgreSQL's row lock skips a job another
// worker is taking at the same moment; SQLite's write lock lets one
// statement in at a time, so there it needs none.
static const char CLAIM_SQLITE[] =
    "UPDATE submissions SET lease_until = $1, lease_owner = $2, attempts = attempts + 1 "
    "WHERE id = (SELECT id FROM submissions WHERE status = 'queued' AND lease_until < $3 "
    "ORDER BY id LIMIT 1) "
    "RETURNING id, replay, claimed_score, claimed_level, claimed_state, ticket";
static const char CLAIM_POSTGRES[] =
    "UPDATE submissions SET lease_until = $1, lease_owner = $2, attempts = attempts + 1 "
    "WHERE id = (SELECT id FROM submissions WHERE status = 'queued' AND lease_until < $3 "
    "ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED) "
    "RETURNING id, replay, claimed_score, claimed_level, claimed_state, ticket";

bool ClaimJob(Db* db, const std::string& owner, int64_t now, int64_t leaseMs, Job* job,
              bool* got)
{
    *got = false;
    DbRows rows;
    const char* sql = db->kind == DB_SQLITE ? CLAIM_SQLITE : CLAIM_POSTGRES;
    if (!DbRun(db, sql, {DbInt(now + leaseMs), DbText(owner), DbInt(now)}, &rows))
        return false;
    if (rows.empty())
        return true;
    const std::vector<std::string>& r = rows[0];
    job->id = DbNumber(r[0]);
    job->replay = r[1];
    job->claim = GameClaim{DbNumber(r[2]), DbNumber(r[3]), r[4]};
    job->ticketed = !r[5].empty();
    *got = true;
    return true;
}

bool RenewLease(Db* db, int64_t id, const std::string& owner, int64_t until)
{
    return DbRun(db,
                 "UPDATE submissions SET lease_until = $3 WHERE id = $1 AND lease_owner = $2 "
                 "AND status = 'queued'",
                 {DbInt(id), DbText(owner), DbInt(until)});
}

bool FinishJob(Db* db, int64_t id, const std::string& owner, const char* status,
               const std::string& reason, const ReplayedGame& replayed, int64_t now,
               bool* first)
{
    *first = false;
    if (!DbBegin(db))
        return false;
    DbRows rows;
    bool ok = DbRun(db,
                    "INSERT INTO results (submission, status, reason, score, level, state, "
                    "worker, finished) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) "
                    "ON CONFLICT (submission) DO NOTHING RETURNING submission",
                    {DbInt(id), DbText(status), DbText(reason), DbInt(replayed.score),
                     DbInt(replayed.level), DbText(replayed.state), DbText(owner), DbInt(now)},
                    &rows);
    *first = ok && !rows.empty();
    if (ok && *first)
        ok = DbRun(db,
                   "UPDATE submissions SET status = $2, reason = $3, score = $4, level = $5 "
                   "WHERE id = $1 AND status = 'queued'",
                   {DbInt(id), DbText(status), DbText(reason), DbInt(replayed.score),
                    DbInt(replayed.level)}) &&
             ChangeListed(db, status, id, 1);
    if (!ok || !DbCommit(db)) {
        DbRollback(db);
        *first = false;
        return false;
    }
    return true;
}
