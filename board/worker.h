// A worker: takes jobs from the queue, plays each game again and records
// its one result, until told to stop. `kravolt-board work` is one alone;
// `serve` runs one beside its HTTP server.
#pragma once

#include <stdint.h>

#include <atomic>
#include <string>

#include "board/db.h"

// The name a worker leases under: host and process.
std::string WorkerName();

// Claims and finishes at most one job; *did says whether there was one.
// False with db->error on a database failure.
bool WorkOnce(Db* db, const std::string& owner, int64_t leaseMs, bool* did);

// Works until stop, waiting up to idleMs for a job, or for WakeWorkers.
// A database failure is logged and tried again a second later.
void RunWorker(Db* db, const std::string& owner, int64_t leaseMs, int64_t idleMs,
               const std::atomic<bool>* stop);

// A job was queued: a worker of this process waiting looks at once.
void WakeWorkers();

int64_t NowMs();
