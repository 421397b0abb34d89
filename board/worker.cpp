// A worker of the verification queue.
#include "board/worker.h"

#include <stdio.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "board/queue.h"
#include "board/verify.h"

// Runs the claim, re-play and finish cycle for queued jobs. RunWorker loops over WorkOnce, which
// claims a job under a lease, has Verify judge it and records the verdict under the same owner
// name. During the re-play KeepLease serves as the progress callback and extends the lease. When
// there is no job, the loop sleeps on the condition variable; WakeWorkers raises the counter under
// wakeLock and notifies, which ends that sleep early.
static std::mutex wakeLock;
static std::condition_variable wake;
static uint64_t wakes;

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string WorkerName()
{
    char host[256] = "";
    // One byte less than the buffer, so the zeroed last byte still ends a name that fills it.
    gethostname(host, sizeof host - 1);
    return std::string(host) + ":" + std::to_string((long)getpid());
}

void WakeWorkers()
{
    {
        std::lock_guard<std::mutex> hold(wakeLock);
        wakes++;
    }
    wake.notify_all();
}

// A job in hand, whose lease a long re-play keeps.
struct Lease {
    // The pointers are borrowed from WorkOnce, whose locals outlive the re-play.
    Db* db;
    const Job* job;
    const std::string* owner;
    int64_t leaseMs;
    int64_t renewed;  // ms
};

// Renewed when a third of it has passed, so that a late renewal still
// comes before it runs out.
static void KeepLease(void* user)
{
    Lease* l = (Lease*)user;
    int64_t now = NowMs();
    // With a lease of 30000 ms, calls in the first 10000 ms after a renewal do nothing.
    if (now - l->renewed < l->leaseMs / 3)
        return;
    // Set before the attempt, so a failed renewal is logged and waits another third before the
    // next try; the re-play goes on.
    l->renewed = now;
    if (!RenewLease(l->db, l->job->id, *l->owner, now + l->leaseMs))
        fprintf(stderr, "kravolt-board: %s: %s\n", l->owner->c_str(), l->db->error.c_str());
}

// The job's verdict: refused before the re-play when its replay cannot be
// read (a heading checked at submission still is), else by what it reached.
static const char* Verify(const Job& job, Lease* lease, ReplayedGame* replayed,
                          std::string* reason)
{
    ReplayOptions heading;
    KeyScript script;
    int status;
    *replayed = ReplayedGame{0, 0, std::string()};
    int64_t frame = StateLineFrame(job.claim.state);
    if (!ReadSubmittedReplay(job.replay, frame, &heading, &script, &status, reason))
        return "refused";
    ReplayGame(heading, script, replayed, ReplayProgress{KeepLease, lease});
    *reason = JudgeReplay(*replayed, job.claim);
    if (!reason->empty())
        return "refused";
    return job.ticketed ? "ranked" : "verified";
}

bool WorkOnce(Db* db, const std::string& owner, int64_t leaseMs, bool* did)
{
    Job job;
    if (!ClaimJob(db, owner, NowMs(), leaseMs, &job, did))
        return false;
    if (!*did)
        return true;
    fprintf(stderr, "kravolt-board: %s: job %lld claimed\n", owner.c_str(), (long long)job.id);
    ReplayedGame replayed;
    std::string reason;
    Lease lease = {db, &job, &owner, leaseMs, NowMs()};
    const char* status = Verify(job, &lease, &replayed, &reason);
    bool first;
    // The verdict is stored even for a refused job; first tells whether this worker's result was
    // the one that counted.
    if (!FinishJob(db, job.id, owner, status, reason, replayed, NowMs(), &first))
        return false;
    fprintf(stderr, "kravolt-board: %s: job %lld %s\n", owner.c_str(), (long long)job.id,
            first ? status : "done already by another worker");
    return true;
}

void RunWorker(Db* db, const std::string& owner, int64_t leaseMs, int64_t idleMs,
               const std::atomic<bool>* stop)
{
    while (!stop->load()) {
        bool did = false;
        // Keeps an earlier pass's message out of this pass's log line.
        db->error.clear();
        if (!WorkOnce(db, owner, leaseMs, &did)) {
            fprintf(stderr, "kravolt-board: %s: %s\n", owner.c_str(), db->error.c_str());
            std::this_thread::sleep_for(std::chrono::seconds(1));
            continue;
        }
        // Wait only once a claim finds nothing, so a backlog is worked through without pauses.
        if (did)
            continue;
        std::unique_lock<std::mutex> hold(wakeLock);
        uint64_t seen = wakes;
        // The predicate ignores spurious wake-ups; a stop set without a notify is noticed when
        // idleMs runs out.
        wake.wait_for(hold, std::chrono::milliseconds(idleMs),
                      [&] { return wakes != seen || stop->load(); });
    }
}
