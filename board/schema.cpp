// The board's schema and its migrations. A submission is a row of
// `submissions` from its arrival; the queue is its status 'queued' with a
// lease, its one result is its row in `results`, and `listed` counts the
// ranked and the verified games: a list's count is the sum of its rows.
#include "board/schema.h"

// Every result adds to its list's count in the transaction that stores
// it: in one row, that row's lock would let one worker at a time finish a
// job, so the count is spread over rows, a game's own by its id.
static const int64_t LISTED_SHARDS = 32;

// The statements of step 1; the identity column is each database's own.
static const char* const STEP_1[] = {
    "CREATE TABLE tickets (ticket TEXT PRIMARY KEY, seed BIGINT NOT NULL, "
    "issued BIGINT NOT NULL, used BIGINT NOT NULL DEFAULT 0)",
    "CREATE TABLE submissions (id @IDENTITY@, name TEXT NOT NULL, build TEXT NOT NULL, "
    "replay TEXT NOT NULL, claimed_score BIGINT NOT NULL, claimed_level BIGINT NOT NULL, "
    "claimed_state TEXT NOT NULL, ticket TEXT NOT NULL, frames BIGINT NOT NULL, "
    "received BIGINT NOT NULL, status TEXT NOT NULL, reason TEXT NOT NULL DEFAULT '', "
    "score BIGINT NOT NULL DEFAULT 0, level BIGINT NOT NULL DEFAULT 0, "
    "lease_until BIGINT NOT NULL DEFAULT 0, lease_owner TEXT NOT NULL DEFAULT '', "
    "attempts INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX submissions_queue ON submissions (id) WHERE status = 'queued'",
    "CREATE INDEX submissions_ranked ON submissions (score DESC, level DESC, id) "
    "WHERE status = 'ranked'",
    "CREATE INDEX submissions_verified ON submissions (score DESC, level DESC, id) "
    "WHERE status = 'verified'",
    "CREATE TABLE results (submission BIGINT PRIMARY KEY, status TEXT NOT NULL, "
    "reason TEXT NOT NULL, score BIGINT NOT NULL, level BIGINT NOT NULL, state TEXT NOT NULL, "
    "worker TEXT NOT NULL, finished BIGINT NOT NULL)",
    // How many games each list holds, kept with every change: counting a
    // list of a million takes longer than serving its first page.
    "CREATE TABLE listed (status TEXT PRIMARY KEY, games BIGINT NOT NULL)",
    "INSERT INTO listed (status, games) VALUES ('ranked', 0), ('verified', 0)",
};

// Step 2: the counts spread over rows (status, shard), each list's count
// kept whole in its shard 0.
static const char* const STEP_2[] = {
    ("CREATE TABLE listed_by_shard (status TEXT NOT NULL, shard INTEGER NOT NULL, "
     "games BIGINT NOT NULL, PRIMARY KEY (status, shard))"),
    "INSERT INTO listed_by_shard (status, shard, games) SELECT status, 0, games FROM listed",
    "DROP TABLE listed",
    "ALTER TABLE listed_by_shard RENAME TO listed",
};

struct Step {
    const char* const* statements;
    size_t count;
};

static const Step STEPS[SCHEMA_VERSION] = {
    {STEP_1, sizeof STEP_1 / sizeof STEP_1[0]},
    {STEP_2, sizeof STEP_2 / sizeof STEP_2[0]},
};

static bool RunStep(Db* db, const char* const* statements, size_t count)
{
    for (size_t i = 0; i < count; i++) {
        std::string sql = statements[i];
        size_t at = sql.find("@IDENTITY@");
        if (at != std::string::npos)
            sql.replace(at, 10, db->kind == DB_SQLITE ? "INTEGER PRIMARY KEY"
                                                      : "BIGINT GENERATED ALWAYS AS IDENTITY "
                                                        "PRIMARY KEY");
        if (!DbExec(db, sql))
            return false;
    }
    return true;
}

static int CurrentVersion(Db* db)
{
    DbRows rows;
    if (!DbRun(db, "SELECT version FROM schema_version", {}, &rows) || rows.empty())
        return 0;
    return (int)DbNumber(rows[0][0]);
}

static std::string Newer(int version)
{
    return "the database's schema is version " + std::to_string(version) +
           ", newer than this program's " + std::to_string(SCHEMA_VERSION);
}

bool MigrateSchema(Db* db, std::string* error)
{
    // A schema already current is only read, so that serve starts on a
    // read-only replica. A new database fails the read and goes on.
    int seen = CurrentVersion(db);
    if (seen > SCHEMA_VERSION) {
        *error = Newer(seen);
        return false;
    }
    if (seen == SCHEMA_VERSION)
        return true;
    // Two processes starting on a new database: the table's creation is the
    // lock, and the loser reads the winner's version under it.
    if (!DbBegin(db)) {
        *error = "cannot start the schema's migration: " + db->error;
        return false;
    }
    if (db->kind == DB_POSTGRES)
        DbRun(db, "SELECT pg_advisory_xact_lock(7283561)", {});
    bool ok = DbRun(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)", {});
    int version = ok ? CurrentVersion(db) : 0;
    if (ok && version > SCHEMA_VERSION) {
        DbRollback(db);
        *error = Newer(version);
        return false;
    }
    for (int step = version; ok && step < SCHEMA_VERSION; step++)
        ok = RunStep(db, STEPS[step].statements, STEPS[step].count);
    if (ok && version < SCHEMA_VERSION)
        ok = DbRun(db, "DELETE FROM schema_version", {}) &&
             DbRun(db, "INSERT INTO schema_version (version) VALUES ($1)",
                   {DbInt(SCHEMA_VERSION)});
    if (!ok || !DbCommit(db)) {
        *error = "cannot migrate the schema: " + db->error;
        DbRollback(db);
        return false;
    }
    return true;
}

bool ChangeListed(Db* db, const std::string& status, int64_t id, int64_t delta)
{
    return DbRun(db,
                 "INSERT INTO listed (status, shard, games) VALUES ($1, $2, $3) "
                 "ON CONFLICT (status, shard) DO UPDATE SET games = listed.games + excluded.games",
                 {DbText(status), DbInt(id % LISTED_SHARDS), DbInt(delta)});
}

bool CountListed(Db* db, const std::string& status, int64_t* games)
{
    DbRows rows;
    if (!DbRun(db, "SELECT COALESCE(SUM(games), 0) FROM listed WHERE status = $1",
               {DbText(status)}, &rows) || rows.empty())
        return false;
    *games = DbNumber(rows[0][0]);
    return true;
}
