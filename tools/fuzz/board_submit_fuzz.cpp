// Fuzz target: a request body as a player's client posts it to the board,
// through the whole submission path: the API's JSON, the names, the
// replay's reader and weighing, the storage (SQLite in memory), and for a
// short game the worker's re-play and judgement. Whatever the body, the
// answer is one of the API's, and a stored submission gets its one fate.
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "board/db.h"
#include "board/schema.h"
#include "board/submit.h"
#include "board/worker.h"
#include "tools/fuzz/require.h"

// Past this, a game is only weighed, not played: the fuzzer's time goes on
// the readers.
static const int64_t FRAMES_PLAYED = 3000;

static Db* Board()
{
    static Db* db;
    if (!db) {
        std::string error;
        db = OpenDb(":memory:", "", &error);
        REQUIRE(db && MigrateSchema(db, &error));
    }
    return db;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Db* db = Board();
    std::string body((const char*)data, size);
    SubmitAnswer a = SubmitGame(db, body, 1800000000000, SubmitRules{3600000});
    REQUIRE(a.status == 202 || a.status == 400 || a.status == 413 || a.status == 422);
    REQUIRE((a.status == 202) == (a.fate == "queued"));
    REQUIRE(a.status == 202 || !a.reason.empty());
    REQUIRE((a.id != 0) == (a.status == 202 || a.status == 422));
    if (a.status != 202)
        return 0;
    DbRows rows;
    REQUIRE(DbRun(db, "SELECT frames FROM submissions WHERE id = $1", {DbInt(a.id)}, &rows));
    REQUIRE(rows.size() == 1);
    if (DbNumber(rows[0][0]) <= FRAMES_PLAYED) {
        bool did;
        REQUIRE(WorkOnce(db, "fuzz", 60000, &did) && did);
        REQUIRE(DbRun(db, "SELECT status FROM submissions WHERE id = $1", {DbInt(a.id)}, &rows));
        REQUIRE(rows[0][0] == "verified" || rows[0][0] == "refused");
    }
    // Each input alone: what it left behind is not the next one's queue.
    REQUIRE(DbRun(db, "DELETE FROM submissions", {}));
    REQUIRE(DbRun(db, "DELETE FROM results", {}));
    return 0;
}
