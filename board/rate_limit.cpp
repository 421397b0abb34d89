// The rate limit per address, in memory: each server process counts its
// own requests.
#include "board/rate_limit.h"

#include <mutex>
#include <unordered_map>

struct Bucket {
    double tokens;
    int64_t at;  // ms of the last fill
};

static std::mutex lock;
static std::unordered_map<std::string, Bucket> buckets;
static int64_t limit = 600;

// Past this many addresses, the full buckets are forgotten: they hold
// nothing a new bucket would not.
const size_t ADDRESSES_KEPT = 100000;

void SetRateLimit(int64_t perMinute)
{
    std::lock_guard<std::mutex> hold(lock);
    limit = perMinute;
    buckets.clear();
}

bool TakeRequest(const std::string& address, int64_t nowMs)
{
    std::lock_guard<std::mutex> hold(lock);
    if (limit <= 0)
        return true;
    if (buckets.size() > ADDRESSES_KEPT) {
        for (auto i = buckets.begin(); i != buckets.end();) {
            double full = i->second.tokens + (double)(nowMs - i->second.at) * (double)limit / 60000;
            i = full >= (double)limit ? buckets.erase(i) : std::next(i);
        }
    }
    auto found = buckets.find(address);
    if (found == buckets.end())
        found = buckets.emplace(address, Bucket{(double)limit, nowMs}).first;
    Bucket& b = found->second;
    b.tokens += (double)(nowMs - b.at) * (double)limit / 60000;
    if (b.tokens > (double)limit)
        b.tokens = (double)limit;
    b.at = nowMs;
    if (b.tokens < 1)
        return false;
    b.tokens -= 1;
    return true;
}
