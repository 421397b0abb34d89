// The audit of a downloaded board.
#include "board/audit.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "board/verify.h"

using nlohmann::json;

// Empty when the entry replays to what it lists; ranked says whether it
// must name its ticket.
static std::string CheckEntry(const json& e, bool ranked)
{
    // Presence and type are settled before any get below, which would throw on a value of the
    // wrong type; operator[] on a const object also needs the key to exist.
    for (const char* key : {"replay", "state", "ticket"})
        if (!e.contains(key) || !e[key].is_string())
            return std::string("no ") + key;
    for (const char* key : {"score", "level"})
        if (!e.contains(key) || !e[key].is_number_integer())
            return std::string("no ") + key;
    GameClaim claim{e["score"].get<int64_t>(), e["level"].get<int64_t>(),
                    e["state"].get<std::string>()};
    ReplayOptions heading;
    KeyScript script;
    int status;
    std::string reason;
    // The claimed state line supplies the frame the reader is given. Only reason is passed on;
    // status is not used here.
    if (!ReadSubmittedReplay(e["replay"].get<std::string>(), StateLineFrame(claim.state),
                             &heading, &script, &status, &reason))
        return reason;
    // Two empty tickets agree here, which a verified entry may have; the next test refuses that
    // for a ranked one.
    if (heading.ticket != e["ticket"].get<std::string>())
        return "the replay's ticket is not the entry's";
    if (ranked && !heading.ticket[0])
        return "ranked without a ticket";
    ReplayedGame replayed;
    ReplayGame(heading, script, &replayed);
    return JudgeReplay(replayed, claim);
}

static std::string EntryName(const json& e)
{
    // AuditBoard also names elements that are not objects, so the type is tested before the id is
    // looked up.
    if (e.is_object() && e.contains("id") && e["id"].is_number_integer())
        return std::to_string(e["id"].get<int64_t>());
    return "?";
}

int AuditBoard(const std::string& path, FILE* out, FILE* err)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON gives a discarded value, and a file that did not open gives
    // null; neither is an object, so both end in the return of 2 below.
    json board = in ? json::parse(text.str(), nullptr, false) : json();
    if (!board.is_object() || !board.contains("entries") || !board["entries"].is_array()) {
        fprintf(err, "kravolt-board: %s is not a board (GET /api/board)\n", path.c_str());
        return 2;
    }
    size_t count = 0, failed = 0;
    // "entries" was required above, while "verified" may be absent and is then skipped. Only the
    // first list holds its entries to having a ticket.
    for (const char* list : {"entries", "verified"}) {
        if (!board.contains(list) || !board[list].is_array())
            continue;
        for (const json& e : board[list]) {
            count++;
            std::string reason =
                e.is_object() ? CheckEntry(e, std::string(list) == "entries") : "not an entry";
            if (reason.empty())
                continue;
            failed++;
            fprintf(out, "entry %s: %s\n", EntryName(e).c_str(), reason.c_str());
        }
    }
    fprintf(out, "%zu entries, %zu do not replay\n", count, failed);
    return failed ? 1 : 0;
}
