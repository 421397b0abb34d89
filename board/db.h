// The board's database: one connection to SQLite or to PostgreSQL, and the
// few calls every query goes through. Values are always bound as
// parameters ($1, $2, ... in the text of both), never written into it.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

enum DbKind { DB_SQLITE, DB_POSTGRES };

struct DbParam {
    bool integer;
    int64_t number;
    std::string text;
};

inline DbParam DbInt(int64_t v)
{
    return DbParam{true, v, std::string()};
}

inline DbParam DbText(const std::string& s)
{
    return DbParam{false, 0, s};
}

// Every value as text (NULL as empty); integers in decimal.
typedef std::vector<std::vector<std::string>> DbRows;

struct Db {
    DbKind kind;
    void* handle;
    std::string error;  // of the last call that failed
};

// A PostgreSQL connection string when conninfo is not empty, else the
// SQLite file at sqlitePath (created when missing). Null with a reason.
Db* OpenDb(const std::string& sqlitePath, const std::string& conninfo, std::string* error);
void CloseDb(Db* db);

// Runs one statement; rows (may be null) gets what it returns. False with
// db->error set.
bool DbRun(Db* db, const char* sql, const std::vector<DbParam>& params, DbRows* rows = nullptr);

// A statement without values, made at run time (not kept prepared).
bool DbExec(Db* db, const std::string& sql);

// A transaction that writes: SQLite takes its write lock at once, so that
// two processes never deadlock upgrading a read.
bool DbBegin(Db* db);
bool DbCommit(Db* db);
void DbRollback(Db* db);

int64_t DbNumber(const std::string& text);

// The backends, for db.cpp.
void* SqliteOpen(const std::string& path, std::string* error);
void SqliteClose(void* handle);
bool SqliteRun(void* handle, const char* sql, const std::vector<DbParam>& params, DbRows* rows,
               std::string* error);
bool SqliteExec(void* handle, const std::string& sql, std::string* error);
void* PgOpen(const std::string& conninfo, std::string* error);
void PgClose(void* handle);
bool PgRun(void* handle, const char* sql, const std::vector<DbParam>& params, DbRows* rows,
           std::string* error);
bool PgExec(void* handle, const std::string& sql, std::string* error);
