// The board's database: the calls common to both backends.
#include "board/db.h"

#include <stdlib.h>

// Sends each database call to SQLite or PostgreSQL by the kind fixed at opening, when an empty
// conninfo selects SQLite. The handle means something only to the backend that made it, so every
// call on it must branch on kind. Transactions are plain statements run through DbExec, and
// CloseDb ends the use of the Db by freeing it.
Db* OpenDb(const std::string& sqlitePath, const std::string& conninfo, std::string* error)
{
    Db* db = new Db{conninfo.empty() ? DB_SQLITE : DB_POSTGRES, nullptr, std::string()};
    db->handle = db->kind == DB_SQLITE ? SqliteOpen(sqlitePath, error) : PgOpen(conninfo, error);
    if (!db->handle) {
        delete db;
        return nullptr;
    }
    return db;
}

void CloseDb(Db* db)
{
    if (!db)
        return;
    if (db->kind == DB_SQLITE)
        SqliteClose(db->handle);
    else
        PgClose(db->handle);
    delete db;
}

bool DbRun(Db* db, const char* sql, const std::vector<DbParam>& params, DbRows* rows)
{
    // Cleared first, so a reused vector does not keep an earlier statement's rows.
    if (rows)
        rows->clear();
    if (db->kind == DB_SQLITE)
        return SqliteRun(db->handle, sql, params, rows, &db->error);
    return PgRun(db->handle, sql, params, rows, &db->error);
}

bool DbExec(Db* db, const std::string& sql)
{
    if (db->kind == DB_SQLITE)
        return SqliteExec(db->handle, sql, &db->error);
    return PgExec(db->handle, sql, &db->error);
}

bool DbBegin(Db* db)
{
    return DbExec(db, db->kind == DB_SQLITE ? "BEGIN IMMEDIATE" : "BEGIN");
}

bool DbCommit(Db* db)
{
    return DbExec(db, "COMMIT");
}

void DbRollback(Db* db)
{
    // A failing ROLLBACK would overwrite the error that led to it.
    std::string kept = db->error;
    DbExec(db, "ROLLBACK");
    db->error = kept;
}

int64_t DbNumber(const std::string& text)
{
    // Empty text, as a NULL arrives, gives 0.
    return strtoll(text.c_str(), nullptr, 10);
}
