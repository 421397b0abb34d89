// The rate limit per address: a bucket of perMinute requests, filled again
// at that rate.
#pragma once

#include <stdint.h>

#include <string>

void SetRateLimit(int64_t perMinute);  // 0: no limit

// Whether a request from address at nowMs may go on; counts it.
bool TakeRequest(const std::string& address, int64_t nowMs);
