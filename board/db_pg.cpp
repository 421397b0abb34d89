// The board's PostgreSQL backend: libpq, every value sent apart from the
// query as text.
#include <libpq-fe.h>

#include "board/db.h"

void* PgOpen(const std::string& conninfo, std::string* error)
{
    PGconn* conn = PQconnectdb(conninfo.c_str());
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        *error = std::string("cannot connect to PostgreSQL: ") +
                 (conn ? PQerrorMessage(conn) : "out of memory");
        while (!error->empty() && (error->back() == '\n' || error->back() == ' '))
            error->pop_back();
        PQfinish(conn);
        return nullptr;
    }
    PQclear(PQexec(conn, "SET client_min_messages = warning"));
    return conn;
}

void PgClose(void* handle)
{
    PQfinish((PGconn*)handle);
}

bool PgRun(void* handle, const char* sql, const std::vector<DbParam>& params, DbRows* rows,
           std::string* error)
{
    PGconn* conn = (PGconn*)handle;
    // A server restarted or a connection dropped: this call fails, the
    // next one runs on a new connection.
    if (PQstatus(conn) == CONNECTION_BAD)
        PQreset(conn);
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size());
    for (size_t i = 0; i < params.size(); i++) {
        texts[i] = params[i].integer ? std::to_string(params[i].number) : params[i].text;
        values[i] = texts[i].c_str();
    }
    PGresult* result = PQexecParams(conn, sql, (int)params.size(), nullptr, values.data(),
                                    nullptr, nullptr, 0);
    ExecStatusType status = PQresultStatus(result);
    bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok) {
        *error = PQerrorMessage(conn);
        while (!error->empty() && (error->back() == '\n' || error->back() == ' '))
            error->pop_back();
    } else if (rows && status == PGRES_TUPLES_OK) {
        int n = PQntuples(result), columns = PQnfields(result);
        rows->reserve((size_t)n);
        for (int r = 0; r < n; r++) {
            std::vector<std::string> row((size_t)columns);
            for (int c = 0; c < columns; c++)
                row[(size_t)c].assign(PQgetvalue(result, r, c), (size_t)PQgetlength(result, r, c));
            rows->push_back(std::move(row));
        }
    }
    PQclear(result);
    return ok;
}

bool PgExec(void* handle, const std::string& sql, std::string* error)
{
    return PgRun(handle, sql.c_str(), {}, nullptr, error);
}
