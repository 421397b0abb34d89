// Tickets: issued with the system's randomness, used once in the database.
#include "board/tickets.h"

#include <sys/random.h>

// Makes tickets from the system's randomness and lets each be spent once. IssueTicket draws its
// bytes through RandomBytes and inserts a row whose used column starts at 0; RedeemTicket later
// sets used to the time it is given, and TicketRefusal words the outcome. The use is recorded in
// the tickets table, so processes sharing the database see the same state.
bool RandomBytes(void* out, size_t n)
{
    unsigned char* p = (unsigned char*)out;
    while (n > 0) {
        ssize_t got = getrandom(p, n, 0);
        if (got <= 0)
            return false;
        // getrandom may give fewer bytes than asked, so the loop goes on from where it stopped.
        p += got;
        n -= (size_t)got;
    }
    return true;
}

bool IssueTicket(Db* db, int64_t now, Ticket* out)
{
    // 16 bytes become the ticket's 32 digits (0xa7 gives "a7"), the last 4 its seed.
    unsigned char bytes[20];
    if (!RandomBytes(bytes, sizeof bytes)) {
        db->error = "no randomness for a ticket";
        return false;
    }
    static const char hex[] = "0123456789abcdef";
    out->ticket.clear();
    for (int i = 0; i < 16; i++) {
        out->ticket += hex[bytes[i] >> 4];
        out->ticket += hex[bytes[i] & 15];
    }
    out->seed = (uint32_t)bytes[16] << 24 | (uint32_t)bytes[17] << 16 | (uint32_t)bytes[18] << 8 |
                bytes[19];
    out->issued = now;
    return DbRun(db, "INSERT INTO tickets (ticket, seed, issued) VALUES ($1, $2, $3)",
                 {DbText(out->ticket), DbInt(out->seed), DbInt(now)});
}

bool RedeemTicket(Db* db, const std::string& ticket, int64_t now, int64_t lifeMs, Ticket* out,
                  TicketFate* fate)
{
    // The test of used = 0 lets one of two concurrent calls get the row. now must not be 0, which
    // would leave the ticket unused.
    DbRows rows;
    // Marked used whatever follows: a ticket shown once is spent.
    if (!DbRun(db, "UPDATE tickets SET used = $2 WHERE ticket = $1 AND used = 0 "
                   "RETURNING seed, issued",
               {DbText(ticket), DbInt(now)}, &rows))
        return false;
    if (rows.empty()) {
        if (!DbRun(db, "SELECT used FROM tickets WHERE ticket = $1", {DbText(ticket)}, &rows))
            return false;
        *fate = rows.empty() ? TICKET_UNKNOWN : TICKET_USED;
        return true;
    }
    out->ticket = ticket;
    out->seed = (uint32_t)DbNumber(rows[0][0]);
    // An age of exactly lifeMs is still good.
    out->issued = DbNumber(rows[0][1]);
    *fate = now - out->issued > lifeMs ? TICKET_EXPIRED : TICKET_GOOD;
    return true;
}

const char* TicketRefusal(TicketFate fate)
{
    switch (fate) {
    case TICKET_UNKNOWN:
        return "unknown ticket";
    case TICKET_USED:
        return "ticket already used";
    case TICKET_EXPIRED:
        return "ticket expired";
    default:
        return "";
    }
}
