// The HTTP side's database connections. A request holds one while it
// reads or writes, so that a slow query (a low rank counted among a
// million games) holds up only its own request. On SQLite the writes go
// one at a time besides, as its one writer takes them anyway, rather than
// each waiting for the file's lock on its own.
#pragma once

#include <mutex>
#include <vector>

#include "board/db.h"

// The pool's connections, owned by the caller, which closes them after
// the last request.
void SetServeConnections(const std::vector<Db*>& dbs);

// A connection held for a request's scope; writes, on SQLite, also holds
// the lock of the process's one writer.
struct HeldDb {
    explicit HeldDb(bool writes);
    ~HeldDb();
    HeldDb(const HeldDb&) = delete;
    HeldDb& operator=(const HeldDb&) = delete;
    Db* db;
    std::unique_lock<std::mutex> writer;
};
