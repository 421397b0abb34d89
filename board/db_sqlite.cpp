// The board's SQLite backend: one file, written ahead in WAL mode, waited
// on when another process holds it.
#include <sqlite3.h>

#include <map>

#include "board/db.h"

struct SqliteDb {
    sqlite3* db;
    std::map<const char*, sqlite3_stmt*> prepared;  // by the query's text, which is static
};

void* SqliteOpen(const std::string& path, std::string* error)
{
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        *error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 10000);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                 nullptr);
    return new SqliteDb{db, {}};
}

void SqliteClose(void* handle)
{
    SqliteDb* s = (SqliteDb*)handle;
    for (auto& p : s->prepared)
        sqlite3_finalize(p.second);
    sqlite3_close(s->db);
    delete s;
}

static sqlite3_stmt* Prepared(SqliteDb* s, const char* sql)
{
    auto found = s->prepared.find(sql);
    if (found != s->prepared.end())
        return found->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(s->db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        return nullptr;
    s->prepared[sql] = stmt;
    return stmt;
}

static bool Bind(sqlite3_stmt* stmt, const std::vector<DbParam>& params)
{
    for (size_t i = 0; i < params.size(); i++) {
        std::string name = "$" + std::to_string(i + 1);
        int at = sqlite3_bind_parameter_index(stmt, name.c_str());
        if (at == 0)
            continue;
        const DbParam& p = params[i];
        int rc = p.integer ? sqlite3_bind_int64(stmt, at, p.number)
                           : sqlite3_bind_text(stmt, at, p.text.data(), (int)p.text.size(),
                                               SQLITE_TRANSIENT);
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

bool SqliteRun(void* handle, const char* sql, const std::vector<DbParam>& params, DbRows* rows,
               std::string* error)
{
    SqliteDb* s = (SqliteDb*)handle;
    sqlite3_stmt* stmt = Prepared(s, sql);
    if (!stmt || !Bind(stmt, params)) {
        *error = sqlite3_errmsg(s->db);
        if (stmt)
            sqlite3_reset(stmt);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!rows)
            continue;
        int n = sqlite3_column_count(stmt);
        std::vector<std::string> row((size_t)n);
        for (int c = 0; c < n; c++) {
            const unsigned char* text = sqlite3_column_text(stmt, c);
            if (text)
                row[(size_t)c].assign((const char*)text, (size_t)sqlite3_column_bytes(stmt, c));
        }
        rows->push_back(std::move(row));
    }
    bool ok = rc == SQLITE_DONE;
    if (!ok)
        *error = sqlite3_errmsg(s->db);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool SqliteExec(void* handle, const std::string& sql, std::string* error)
{
    SqliteDb* s = (SqliteDb*)handle;
    if (sqlite3_exec(s->db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    *error = sqlite3_errmsg(s->db);
    return false;
}
