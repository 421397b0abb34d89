// A game submitted, up to its place in the queue.
#include "board/submit.h"

#include <nlohmann/json.hpp>

#include "board/tickets.h"
#include "board/verify.h"

using nlohmann::json;

// Turns a request body into a stored submission, or into an answer that says why not. SubmitGame
// checks the body's size, its JSON fields, the state line and the replay before it opens a
// transaction. Inside the transaction the ticket is spent and the row inserted, so both stand or
// neither does. The refusal string carries the outcome between the steps: empty, the game is
// queued; filled, it is stored as refused with that reason.
bool IsShowableText(const std::string& text, size_t max, bool emptyAllowed)
{
    if (text.empty())
        return emptyAllowed;
    if (text.size() > max || text.front() == ' ' || text.back() == ' ')
        return false;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned they fail the second. UTF-8 beyond ASCII is thus refused on either kind of
        // platform.
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

int64_t ShortestPlayMs(int64_t lengthMs)
{
    // A game of 60 s gives 60000 - 3000 - 2000 = 55000 ms. Below about 2.1 s the result is
    // negative, and a ticket of age 0 passes.
    return lengthMs - lengthMs / 20 - 2000;
}

// score and level have no initial value: ReadBody sets them once its type checks have passed.
struct Submission {
    std::string name, build, replay, state;
    int64_t score, level;
};

static SubmitAnswer Answer(int status, int64_t id, const char* fate, const std::string& reason)
{
    return SubmitAnswer{status, id, fate, reason};
}

// The body's fields, or the reason it is no submission.
static bool ReadBody(const std::string& body, Submission* s, std::string* reason)
{
    // Nesting deeper than a submission has is dropped as it is read.
    json::parser_callback_t shallow = [](int depth, json::parse_event_t, json&) {
        // The body's own fields are at depth 1 and the contents of an array or object among them
        // at depth 2, so the strings and integers read below are kept.
        return depth <= 2;
    };
    // With false as the last argument malformed text does not throw: it gives a discarded value,
    // which is_object() then turns away.
    json j = json::parse(body, shallow, false);
    if (!j.is_object()) {
        *reason = "the body is not a JSON object";
        return false;
    }
    static const char* const texts[] = {"name", "build", "replay", "state"};
    for (const char* key : texts) {
        if (!j.contains(key) || !j[key].is_string()) {
            *reason = std::string("'") + key + "' must be a string";
            return false;
        }
    }
    for (const char* key : {"score", "level"}) {
        if (!j.contains(key) || !j[key].is_number_integer()) {
            *reason = std::string("'") + key + "' must be an integer";
            return false;
        }
    }
    s->name = j["name"].get<std::string>();
    s->build = j["build"].get<std::string>();
    s->replay = j["replay"].get<std::string>();
    s->state = j["state"].get<std::string>();
    s->score = j["score"].get<int64_t>();
    s->level = j["level"].get<int64_t>();
    if (!IsShowableText(s->name, PLAYER_NAME_MAX, false)) {
        *reason = "the name must be 1 to 24 printable characters";
        return false;
    }
    if (!IsShowableText(s->build, BUILD_MAX, true)) {
        *reason = "the build must be at most 40 printable characters";
        return false;
    }
    return true;
}

// The ticket's part, inside the transaction: empty when the game may go on.
static bool WeighTicket(Db* db, const ReplayOptions& heading, int64_t now,
                        const SubmitRules& rules, std::string* refusal)
{
    // seed and issued stay unset for an unknown or used ticket, so fate must be tested before
    // either is read.
    Ticket ticket;
    TicketFate fate;
    // False means a database error. A refused ticket returns true with refusal filled, so that the
    // caller goes on to commit the ticket's use.
    if (!RedeemTicket(db, heading.ticket, now, rules.ticketLifeMs, &ticket, &fate))
        return false;
    if (fate != TICKET_GOOD)
        *refusal = TicketRefusal(fate);
    else if (ticket.seed != heading.seed)
        *refusal = "the seed is not the ticket's";
    else if (now - ticket.issued < ShortestPlayMs(GameLengthMs(heading)))
        *refusal = "played faster than the clock allows";
    return true;
}

static bool Store(Db* db, const Submission& s, const ReplayOptions& heading, int64_t now,
                  const std::string& refusal, int64_t* id)
{
    DbRows rows;
    bool ok = DbRun(db,
                    "INSERT INTO submissions (name, build, replay, claimed_score, claimed_level, "
                    "claimed_state, ticket, frames, received, status, reason) VALUES "
                    "($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) RETURNING id",
                    {DbText(s.name), DbText(s.build), DbText(s.replay), DbInt(s.score),
                     DbInt(s.level), DbText(s.state), DbText(heading.ticket),
                     DbInt(heading.frames), DbInt(now),
                     DbText(refusal.empty() ? "queued" : "refused"), DbText(refusal)},
                    &rows);
    if (ok && !rows.empty())
        *id = DbNumber(rows[0][0]);
    return ok && !rows.empty();
}

SubmitAnswer SubmitGame(Db* db, const std::string& body, int64_t now, const SubmitRules& rules)
{
    if (body.size() > BODY_LIMIT)
        return Answer(413, 0, "refused", "body over 1 MiB");
    Submission s;
    std::string reason;
    if (!ReadBody(body, &s, &reason))
        return Answer(400, 0, "refused", reason);
    int64_t frame = StateLineFrame(s.state);
    if (frame < 0)
        return Answer(400, 0, "refused", "the state is not a state line");
    ReplayOptions heading = {};
    KeyScript script;
    int status;
    std::string refusal;
    if (!ReadSubmittedReplay(s.replay, frame, &heading, &script, &status, &refusal)) {
        if (status == 413)
            return Answer(413, 0, "refused", refusal);
        heading = ReplayOptions{};  // what a heading read in part holds counts for nothing
    }
    if (!DbBegin(db))
        return Answer(500, 0, "refused", "the board cannot store it now");
    // A replay already refused leaves its ticket unspent, and a heading without a ticket skips
    // this step.
    if (refusal.empty() && heading.ticket[0] && !WeighTicket(db, heading, now, rules, &refusal)) {
        DbRollback(db);
        return Answer(500, 0, "refused", "the board cannot store it now");
    }
    int64_t id = 0;
    if (!Store(db, s, heading, now, refusal, &id) || !DbCommit(db)) {
        DbRollback(db);
        return Answer(500, 0, "refused", "the board cannot store it now");
    }
    // The refused row is committed by now, so this answer carries its id, where the 400 and 413
    // answers carry 0.
    if (!refusal.empty())
        return Answer(422, id, "refused", refusal);
    return Answer(202, id, "queued", "");
}
