// kravolt-board: the board's server, its workers and its audit.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "board/audit.h"
#include "board/db.h"
#include "board/operator_token.h"
#include "board/rate_limit.h"
#include "board/routes.h"
#include "board/schema.h"
#include "board/worker.h"

static const char USAGE[] =
    "usage: kravolt-board serve [--data DIR] [--db CONNINFO] [--listen HOST:PORT] [--page DIR]\n"
    "                           [--token-file FILE] [--ticket-life SECONDS] [--rate N]\n"
    "                           [--no-worker]\n"
    "       kravolt-board work [--data DIR] [--db CONNINFO] [--lease SECONDS]\n"
    "       kravolt-board audit FILE\n";

struct Command {
    std::string data = "board-data";
    std::string conninfo;
    std::string tokenFile;
    int64_t leaseMs = 120000;
    int64_t rate = 600;
    bool worker = true;  // serve's own, beside the HTTP server
    ServeOptions serve;
};

static int Usage(const char* problem)
{
    fprintf(stderr, "kravolt-board: %s\n%s", problem, USAGE);
    return 2;
}

static bool Number(const char* text, int64_t min, int64_t max, int64_t* value)
{
    char* end;
    errno = 0;
    long long v = strtoll(text, &end, 10);
    if (errno || end == text || *end || v < min || v > max)
        return false;
    *value = v;
    return true;
}

static bool Listen(const std::string& text, ServeOptions* o)
{
    size_t colon = text.rfind(':');
    int64_t port;
    if (colon == std::string::npos || colon == 0 ||
        !Number(text.c_str() + colon + 1, 0, 65535, &port))
        return false;
    o->host = text.substr(0, colon);
    o->port = (int)port;
    return true;
}

// The options after the subcommand; serve says which serve's own are allowed.
static bool ReadOptions(int argc, char** argv, bool serve, Command* c, std::string* problem)
{
    for (int i = 2; i < argc; i++) {
        std::string name = argv[i];
        if (name == "--no-worker" && serve) {
            c->worker = false;
            continue;
        }
        if (i + 1 >= argc) {
            *problem = name + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        int64_t seconds;
        bool ok = true;
        if (name == "--data")
            c->data = value;
        else if (name == "--db")
            c->conninfo = value;
        else if (name == "--lease" && !serve)
            ok = Number(value, 1, 86400 * 7, &seconds) && (c->leaseMs = seconds * 1000);
        else if (name == "--listen" && serve)
            ok = Listen(value, &c->serve);
        else if (name == "--page" && serve)
            c->serve.pageDir = value;
        else if (name == "--token-file" && serve)
            c->tokenFile = value;
        else if (name == "--ticket-life" && serve)
            ok = Number(value, 1, 86400 * 30, &seconds) && (c->serve.ticketLifeMs = seconds * 1000);
        else if (name == "--rate" && serve)
            ok = Number(value, 0, 1000000000, &c->rate);
        else {
            *problem = "unknown option " + name;
            return false;
        }
        if (!ok) {
            *problem = name + ": bad value '" + value + "'";
            return false;
        }
    }
    return true;
}

static Db* OpenBoard(const Command& c)
{
    std::string error;
    if (c.conninfo.empty() && mkdir(c.data.c_str(), 0750) != 0 && errno != EEXIST) {
        fprintf(stderr, "kravolt-board: cannot make the data folder %s: %s\n", c.data.c_str(),
                strerror(errno));
        return nullptr;
    }
    Db* db = OpenDb(c.data + "/board.sqlite", c.conninfo, &error);
    if (db && !MigrateSchema(db, &error)) {
        CloseDb(db);
        db = nullptr;
    }
    if (!db)
        fprintf(stderr, "kravolt-board: %s\n", error.c_str());
    return db;
}

static std::atomic<bool> stopping;

// The HTTP side's connections: enough that a few slow queries leave the
// quick ones going, few against the database's connection limit.
static const int SERVE_CONNECTIONS = 4;

// SIGINT and SIGTERM end the program cleanly, seen by a thread of its own:
// the server's stop is no call for a signal handler.
static std::thread WatchSignals(bool serving)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return std::thread([set, serving] {
        int sig;
        sigwait(&set, &sig);
        stopping = true;
        WakeWorkers();
        if (serving)
            StopServing();
    });
}

static void CloseAll(const std::vector<Db*>& dbs)
{
    for (Db* db : dbs)
        CloseDb(db);
}

static int Run(const Command& c, bool serve)
{
    Db* db = OpenBoard(c);
    if (!db)
        return 1;
    std::thread signals = WatchSignals(serve);
    signals.detach();
    if (!serve) {
        RunWorker(db, WorkerName(), c.leaseMs, 200, &stopping);
        CloseDb(db);
        return 0;
    }
    std::vector<Db*> dbs = {db};
    while (dbs.size() < SERVE_CONNECTIONS && dbs.back())
        dbs.push_back(OpenBoard(c));
    Db* workerDb = dbs.back() && c.worker ? OpenBoard(c) : nullptr;
    if (!dbs.back() || (c.worker && !workerDb)) {
        CloseAll(dbs);
        return 1;
    }
    std::thread worker;
    if (workerDb)
        worker = std::thread([workerDb, &c] {
            RunWorker(workerDb, WorkerName() + ":serve", c.leaseMs, 1000, &stopping);
        });
    std::string error;
    bool ok = Serve(dbs, c.serve, &error);
    stopping = true;
    WakeWorkers();
    if (worker.joinable())
        worker.join();
    CloseDb(workerDb);
    CloseAll(dbs);
    if (!ok)
        fprintf(stderr, "kravolt-board: %s\n", error.empty() ? "the server failed" : error.c_str());
    return ok ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage("a command is needed");
    std::string command = argv[1];
    if (command == "audit") {
        if (argc != 3)
            return Usage("audit takes one file");
        return AuditBoard(argv[2], stdout, stderr);
    }
    if (command != "serve" && command != "work")
        return Usage(("unknown command " + command).c_str());
    bool serve = command == "serve";
    Command c;
    std::string problem;
    if (!ReadOptions(argc, argv, serve, &c, &problem))
        return Usage(problem.c_str());
    if (!c.tokenFile.empty() && !LoadOperatorToken(c.tokenFile, &problem)) {
        fprintf(stderr, "kravolt-board: %s\n", problem.c_str());
        return 1;
    }
    SetRateLimit(c.rate);
    return Run(c, serve);
}
