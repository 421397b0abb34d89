// The board's client: its address from the settings store, tickets asked
// at once, submissions and their fates asked in threads of their own, so
// that the game goes on meanwhile.
#include "sdl/board_client.h"

#include <pwd.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "shell/session/session.h"

using nlohmann::json;

// Talks JSON over HTTP with one board, whose address comes from the settings; while the address is
// empty, nothing is asked or sent. A ticket request holds up its caller, but each submission gets
// a thread that posts the game and then polls while the answer is still queued. The threads report
// into fates, where BoardFate finds the latest word by replay name. CloseBoard has to run before
// the program ends, since destroying a std::thread that was not joined terminates it.
static std::string address;  // scheme://host[:port], no path
static std::mutex fatesLock;
// Keyed by replay name. The senders write it while others read, so both sides hold fatesLock.
static std::map<std::string, std::string> fates;
static std::vector<std::thread> senders;
static std::atomic<bool> closing{false};

static bool GoodAddress(const std::string& a)
{
    // rfind from position 0 can only match at the start, so this is a prefix test; rest is the
    // scheme's length, or 0 for neither scheme.
    size_t rest = a.rfind("http://", 0) == 0 ? 7 : a.rfind("https://", 0) == 0 ? 8 : 0;
    if (rest == 0 || rest == a.size() || a.size() > 200)
        return false;
    for (size_t i = rest; i < a.size(); i++) {
        char c = a[i];
        // A slash, a question mark or an @ is turned down, so the address cannot carry a path, a
        // query or a login. The cast matters because isalnum is undefined for negative char
        // values.
        if (!(isalnum((unsigned char)c) || c == '.' || c == '-' || c == ':' || c == '[' ||
              c == ']'))
            return false;
    }
    return true;
}

static bool LoadBoardSetting(std::string* problem)
{
    // Cleared first, so that a value turned down below does not leave an earlier address in use.
    address.clear();
    const char* board = ShellOptionsInUse()->board;
    // strnlen keeps the read within the setting's array even when no zero ends it.
    std::string value(board, strnlen(board, SETTING_TEXT_SIZE));
    // A value of slashes alone ends up empty and counts as no board, without a complaint.
    while (!value.empty() && value.back() == '/')
        value.pop_back();  // the board's root
    if (value.empty())
        return true;
    if (!GoodAddress(value)) {
        *problem = "Board=" + value + " is not an address such as http://host:port";
        return false;
    }
    address = value;
    return true;
}

void UseBoardSetting()
{
    std::string problem;
    if (!LoadBoardSetting(&problem))
        fprintf(stderr, "kravolt: %s; no board is used\n", problem.c_str());
    // A board checks a game's final state line, drawing tally and all.
    ShellKeepStateLines(BoardInUse());
}

bool BoardInUse()
{
    return !address.empty();
}

static std::unique_ptr<httplib::Client> Client(int readSeconds)
{
    // A new client for each request, so the sender threads share no connection.
    auto client = std::make_unique<httplib::Client>(address);
    client->set_connection_timeout(3, 0);
    client->set_read_timeout(readSeconds, 0);
    client->set_write_timeout(10, 0);
    return client;
}

// The board's answer as JSON, or the reason there is none.
static bool Answer(const httplib::Result& result, json* out, std::string* reason)
{
    if (!result) {
        *reason = "the board cannot be reached (" + httplib::to_string(result.error()) + ")";
        return false;
    }
    *out = json::parse(result->body, nullptr, false);
    // Parsing without exceptions marks bad text as discarded. An object is required because the
    // callers use value(), which throws on other types. The HTTP status is not tested, so a
    // refusal sent as JSON still reaches the caller with its reason.
    if (out->is_discarded() || !out->is_object()) {
        *reason = "the board answered " + std::to_string(result->status) + " without JSON";
        return false;
    }
    return true;
}

static bool AskBoardTicket(uint32_t* seed, std::string* ticket, std::string* reason)
{
    json a;
    if (!Answer(Client(5)->Post("/api/tickets", "", "application/json"), &a, reason))
        return false;
    // The seed is compared as 64 bits before it is narrowed: 4294967296 is turned down here
    // instead of becoming 0. The outputs are written only after every test has passed.
    if (!a.contains("ticket") || !a["ticket"].is_string() || !a.contains("seed") ||
        !a["seed"].is_number_unsigned() || a["seed"].get<uint64_t>() > 0xffffffffu) {
        *reason = a.value("reason", std::string("the board gave no ticket"));
        return false;
    }
    *seed = (uint32_t)a["seed"].get<uint64_t>();
    *ticket = a["ticket"].get<std::string>();
    return true;
}

bool StartTicketGame()
{
    if (!BoardInUse())
        return false;
    uint32_t seed;
    std::string ticket, reason;
    if (!AskBoardTicket(&seed, &ticket, &reason)) {
        fprintf(stderr, "kravolt: no ticket from the board: %s; this game is not ranked\n",
                reason.c_str());
        return false;
    }
    ShellStartTicketGame(seed, ticket.c_str());
    return true;
}

static void Tell(const std::string& name, const std::string& fate)
{
    std::lock_guard<std::mutex> hold(fatesLock);
    fates[name] = fate;
}

static std::string FateOf(const json& a)
{
    // A rank of 3 with status ranked gives "ranked 3". A missing or unknown status, or ranked
    // without a whole number, falls through to the refusal.
    std::string status = a.value("status", std::string());
    if (status == "ranked" && a.contains("rank") && a["rank"].is_number_integer())
        return "ranked " + std::to_string(a["rank"].get<int64_t>());
    if (status == "queued" || status == "verified")
        return status;
    return "refused: " + a.value("reason", std::string("no reason given"));
}

static void Send(const std::string& replayName, const std::string& body)
{
    json a;
    std::string reason;
    if (!Answer(Client(30)->Post("/api/submissions", body, "application/json"), &a, &reason)) {
        Tell(replayName, "refused: " + reason);
        return;
    }
    std::string fate = FateOf(a);
    Tell(replayName, fate);
    // Only a queued game with an id can be asked about again; any other fate stands as told.
    if (fate != "queued" || !a.contains("id") || !a["id"].is_number_integer())
        return;
    std::string path = "/api/submissions/" + std::to_string(a["id"].get<int64_t>());
    // The board plays the game again; its fate is asked until it is known.
    for (int waitMs = 250; fate == "queued" && !closing; waitMs = waitMs < 4000 ? waitMs * 2 : 4000) {
        // Slept in steps of 50 ms so that closing is noticed soon. The waits run 250, 500, 1000,
        // 2000 and then 4000 ms each time.
        for (int slept = 0; slept < waitMs && !closing; slept += 50)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // A failed request leaves fate at "queued", so the loop goes on; when closing, the loop's
        // own condition ends it.
        if (closing || !Answer(Client(10)->Get(path), &a, &reason))
            continue;  // asked again after the next wait
        fate = FateOf(a);
        Tell(replayName, fate);
    }
}

void SubmitToBoard(const BestGame& game, const std::string& name)
{
    if (!BoardInUse())
        return;
    // Answered here without a request or a thread.
    if (game.state.empty()) {
        Tell(game.name, "refused: only a game played since the program started can be sent");
        return;
    }
    json body = {{"name", name},          {"build", "native"},
                 {"replay", game.replay}, {"score", game.score},
                 {"level", game.replayLevel}, {"state", game.state}};
    // Told before the thread starts, so that it cannot overwrite the fate the thread reports.
    Tell(game.name, "sending");
    // The thread gets its own copies of the name and the body, so game need not outlive this call.
    // Finished threads stay in the list until CloseBoard joins them.
    senders.emplace_back(Send, game.name, body.dump());
}

std::string BoardFate(const std::string& replayName)
{
    std::lock_guard<std::mutex> hold(fatesLock);
    auto f = fates.find(replayName);
    // The text is copied out while the lock is held, as a sender may replace it right after.
    return f == fates.end() ? "" : f->second;
}

std::string BoardPlayerName()
{
    const passwd* user = getpwuid(getuid());
    std::string login = user && user->pw_name ? user->pw_name : "";
    std::string name;
    // Bytes outside printable ASCII are dropped and do not count towards the 24.
    for (char c : login)
        if (c >= ' ' && c <= '~' && name.size() < 24)
            name += c;
    // Trimmed after the cut, which may itself have left a space at the end.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    while (!name.empty() && name[0] == ' ')
        name.erase(0, 1);
    return name.empty() ? "player" : name;
}

void CloseBoard()
{
    // Set before the joins: a thread between two polls then leaves its loop, and one inside a
    // request is waited for until that returns.
    closing = true;
    for (std::thread& t : senders)
        t.join();
    senders.clear();
}
