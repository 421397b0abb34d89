// The verification queue: the submissions still 'queued', each leased to
// one worker at a time. A worker that dies loses its lease when it runs
// out, and the job goes to another; a submission gets exactly one result,
// whoever finishes it first.
#pragma once

#include <stdint.h>

#include <string>

#include "board/db.h"
#include "board/verify.h"

struct Job {
    int64_t id;
    std::string replay;
    GameClaim claim;
    bool ticketed;
};

// Leases the oldest job free at now to owner until now + leaseMs. False
// with got false when there is none; false with db->error on a failure.
bool ClaimJob(Db* db, const std::string& owner, int64_t now, int64_t leaseMs, Job* job,
              bool* got);

// Extends owner's lease of the job to until, while it still holds it.
bool RenewLease(Db* db, int64_t id, const std::string& owner, int64_t until);

// The job's one result: status "ranked", "verified" or "refused". False
// with db->error on a failure; *first false when another worker's result
// came first (nothing is changed then).
bool FinishJob(Db* db, int64_t id, const std::string& owner, const char* status,
               const std::string& reason, const ReplayedGame& replayed, int64_t now,
               bool* first);
