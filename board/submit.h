// A game submitted: the request's JSON read and bounded, the replay and
// its ticket weighed before any simulation, and the submission stored
// queued for a worker or refused with its reason.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "board/db.h"

const size_t BODY_LIMIT = 1u << 20;
const size_t PLAYER_NAME_MAX = 24;
const size_t BUILD_MAX = 40;

struct SubmitRules {
    int64_t ticketLifeMs;
};

// What the submission's answer holds.
struct SubmitAnswer {
    int status;         // the HTTP status
    int64_t id;         // 0 when nothing was stored
    std::string fate;   // "queued" or "refused"
    std::string reason;
};

// Submits body (a request's whole body) at now. Stored and answered with
// 202 when queued; 422 when refused and stored; 400 and 413 refused
// unstored; 500 on a database error. The caller has db to itself.
SubmitAnswer SubmitGame(Db* db, const std::string& body, int64_t now, const SubmitRules& rules);

// Printable ASCII, no blank at either end, within 1..max (0..max when
// empty is allowed).
bool IsShowableText(const std::string& text, size_t max, bool emptyAllowed);

// The time a game of lengthMs needs at least between its ticket and its
// submission: 5% and 2 s less, for the clocks of both ends.
int64_t ShortestPlayMs(int64_t lengthMs);
