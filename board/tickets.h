// Tickets: the seed a game is played from, chosen by the board, with a
// one-time number and the time it was issued. Used once, good for a while.
#pragma once

#include <stdint.h>

#include <string>

#include "board/db.h"

struct Ticket {
    std::string ticket;  // 32 lowercase hexadecimal digits
    uint32_t seed;
    int64_t issued;      // ms since 1970 UTC
};

// A new ticket, stored. False with db->error.
bool IssueTicket(Db* db, int64_t now, Ticket* out);

enum TicketFate { TICKET_GOOD, TICKET_UNKNOWN, TICKET_USED, TICKET_EXPIRED };

// Uses the ticket: the first call for it, within lifeMs of its issue, is
// TICKET_GOOD and fills out. Inside the caller's transaction, so that the
// use and the submission that names it are one. False on a database error.
bool RedeemTicket(Db* db, const std::string& ticket, int64_t now, int64_t lifeMs, Ticket* out,
                  TicketFate* fate);

const char* TicketRefusal(TicketFate fate);

// n random bytes from the system; false when it has none to give.
bool RandomBytes(void* out, size_t n);
