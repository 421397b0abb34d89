// The HTTP side's database connections.
#include "board/db_pool.h"

#include <condition_variable>

static std::mutex poolLock;
static std::condition_variable returned;
static std::vector<Db*> idle;
static std::mutex writeLock;
static bool oneWriter;

void SetServeConnections(const std::vector<Db*>& dbs)
{
    std::lock_guard<std::mutex> hold(poolLock);
    idle = dbs;
    oneWriter = !dbs.empty() && dbs[0]->kind == DB_SQLITE;
}

HeldDb::HeldDb(bool writes) : db(nullptr), writer(writeLock, std::defer_lock)
{
    if (writes && oneWriter)
        writer.lock();
    std::unique_lock<std::mutex> hold(poolLock);
    returned.wait(hold, [] { return !idle.empty(); });
    db = idle.back();
    idle.pop_back();
}

HeldDb::~HeldDb()
{
    {
        std::lock_guard<std::mutex> hold(poolLock);
        idle.push_back(db);
    }
    returned.notify_one();
}
