// The board's routes. Every answer but a page and a replay is JSON; each
// request holds a connection of the pool while it uses the database.
#include "board/routes.h"

#include <httplib.h>

#include <functional>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "board/board_page.h"
#include "board/db_pool.h"
#include "board/entries.h"
#include "board/operator_token.h"
#include "board/rate_limit.h"
#include "board/submit.h"
#include "board/tickets.h"
#include "board/worker.h"
#include "shell/formats/replay.h"

using nlohmann::json;

static httplib::Server* running;

static void SendJson(httplib::Response& res, int status, const json& body)
{
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace),
                    "application/json");
}

static void Refuse(httplib::Response& res, int status, const std::string& reason)
{
    SendJson(res, status, json{{"status", "refused"}, {"reason", reason}});
}

static void Failed(httplib::Response& res)
{
    Refuse(res, 500, "the board's database failed; try again later");
}

// A query number within 0..max, or fallback when absent; false when bad.
static bool QueryNumber(const httplib::Request& req, const char* key, int64_t max,
                        int64_t fallback, int64_t* value)
{
    *value = fallback;
    if (!req.has_param(key))
        return true;
    std::string text = req.get_param_value(key);
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != text.npos)
        return false;
    *value = std::stoll(text);
    return *value <= max;
}

static void List(const httplib::Request& req, httplib::Response& res, const char* status)
{
    int64_t limit, offset;
    if (!QueryNumber(req, "limit", 100, 100, &limit) || limit < 1 ||
        !QueryNumber(req, "offset", 999999999, 0, &offset))
        return Refuse(res, 400, "limit is 1..100 and offset a number from 0");
    json out;
    HeldDb held(false);
    if (!ListEntries(held.db, status, limit, offset, &out))
        return Failed(res);
    SendJson(res, 200, out);
}

static void Submit(const httplib::Request& req, httplib::Response& res,
                   const ServeOptions& options)
{
    SubmitAnswer a;
    {
        HeldDb held(true);
        a = SubmitGame(held.db, req.body, NowMs(), SubmitRules{options.ticketLifeMs});
    }
    json body{{"status", a.fate}};
    if (a.id)
        body["id"] = a.id;
    if (!a.reason.empty())
        body["reason"] = a.reason;
    SendJson(res, a.status, body);
    if (a.status == 202)
        WakeWorkers();
}

static void AnswerTicket(httplib::Response& res, const ServeOptions& options)
{
    Ticket t;
    HeldDb held(true);
    if (!IssueTicket(held.db, NowMs(), &t))
        return Failed(res);
    SendJson(res, 201, json{{"ticket", t.ticket}, {"seed", t.seed}, {"issued", t.issued},
                            {"expires", t.issued + options.ticketLifeMs},
                            {"rules", RULES_VERSION}});
}

// {"board","rules","entries":[...],"verified":[...]}, written in batches,
// each under the database's lock alone, so that other requests go on.
static std::function<bool(size_t, httplib::DataSink&)> WholeBoardWriter()
{
    struct Walk {
        int list = -1;  // -1 before the heading, then 0 and 1, then 2 at the end
        BoardPlace place;
    };
    std::shared_ptr<Walk> walk = std::make_shared<Walk>();
    return [walk](size_t, httplib::DataSink& sink) {
        static const char* const lists[2] = {"ranked", "verified"};
        std::string out;
        if (walk->list < 0) {
            out = "{\"board\":\"kravolt\",\"rules\":" + std::to_string(RULES_VERSION) +
                  ",\"entries\":[";
            walk->list = 0;
        } else if (walk->list < 2) {
            HeldDb held(false);
            if (!WholeBoardBatch(held.db, lists[walk->list], &walk->place, 500, &out))
                return false;  // the answer is cut off: its JSON does not end
            if (walk->place.done) {
                out += walk->list == 0 ? "],\"verified\":[" : "]}";
                walk->list++;
                walk->place = BoardPlace();
            }
        }
        if (!out.empty() && !sink.write(out.data(), out.size()))
            return false;
        if (walk->list == 2)
            sink.done();
        return true;
    };
}

static int64_t PathId(const httplib::Request& req)
{
    return std::stoll(req.matches[1].str());
}

static void Routes(httplib::Server& server, const ServeOptions& options)
{
    server.Get("/", [](const httplib::Request&, httplib::Response& res) {
        json ranked, verified;
        HeldDb held(false);
        if (!ListEntries(held.db, "ranked", 100, 0, &ranked) ||
            !ListEntries(held.db, "verified", 100, 0, &verified))
            return Failed(res);
        // The page runs no script; a name that escaped its escaping would run none either.
        res.set_header("Content-Security-Policy",
                       "default-src 'none'; style-src 'unsafe-inline'; img-src 'self'");
        res.set_content(BoardPage(ranked, verified), "text/html; charset=utf-8");
    });
    server.Get("/api/top", [](const httplib::Request& req, httplib::Response& res) {
        List(req, res, "ranked");
    });
    server.Get("/api/verified", [](const httplib::Request& req, httplib::Response& res) {
        List(req, res, "verified");
    });
    server.Post("/api/tickets", [&options](const httplib::Request&, httplib::Response& res) {
        AnswerTicket(res, options);
    });
    server.Post("/api/submissions",
                [&options](const httplib::Request& req, httplib::Response& res) {
                    Submit(req, res, options);
                });
    server.Get(R"(/api/submissions/(\d{1,15}))",
               [](const httplib::Request& req, httplib::Response& res) {
                   json out;
                   bool found;
                   HeldDb held(false);
                   if (!SubmissionFate(held.db, PathId(req), &out, &found))
                       return Failed(res);
                   if (!found)
                       return Refuse(res, 404, "no such submission");
                   SendJson(res, 200, out);
               });
    server.Get(R"(/api/entries/(\d{1,15})/replay)",
               [](const httplib::Request& req, httplib::Response& res) {
                   std::string replay;
                   bool found;
                   HeldDb held(false);
                   if (!EntryReplay(held.db, PathId(req), &replay, &found))
                       return Failed(res);
                   if (!found)
                       return Refuse(res, 404, "no such entry");
                   res.set_content(replay, "text/plain; charset=utf-8");
               });
    server.Get("/api/board", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/json", WholeBoardWriter());
    });
    server.Delete(R"(/api/entries/(\d{1,15}))",
                  [](const httplib::Request& req, httplib::Response& res) {
                      if (!IsOperator(req.get_header_value("Authorization")))
                          return Refuse(res, 403, "only the operator removes entries");
                      bool found;
                      HeldDb held(true);
                      if (!RemoveEntry(held.db, PathId(req), &found))
                          return Failed(res);
                      if (!found)
                          return Refuse(res, 404, "no such entry");
                      SendJson(res, 200, json{{"id", PathId(req)}, {"status", "removed"}});
                  });
}

bool Serve(const std::vector<Db*>& dbs, const ServeOptions& options, std::string* error)
{
    httplib::Server server;
    server.set_payload_max_length(BODY_LIMIT);
    server.set_read_timeout(10, 0);
    server.set_write_timeout(30, 0);
    server.set_keep_alive_timeout(5);
    // An answer is written as its head and then its body: with Nagle's
    // algorithm on, the body of every answer after a connection's first
    // waits for the client's delayed acknowledgement of the head.
    server.set_tcp_nodelay(true);
    // A replay or a name is never taken for a page of another kind.
    server.set_default_headers({{"X-Content-Type-Options", "nosniff"}});
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (TakeRequest(req.remote_addr, NowMs()))
            return httplib::Server::HandlerResponse::Unhandled;
        Refuse(res, 429, "too many requests from this address");
        return httplib::Server::HandlerResponse::Handled;
    });
    // The library's own refusals (a body too large, no such page) in the
    // API's form.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty())
            return;
        if (res.status == 413)
            Refuse(res, 413, "body over 1 MiB");
        else if (res.status == 404)
            Refuse(res, 404, "no such page");
        else
            Refuse(res, res.status, "the request cannot be served");
    });
    if (!options.pageDir.empty() && !server.set_mount_point("/play", options.pageDir)) {
        *error = "the page's folder " + options.pageDir + " cannot be served";
        return false;
    }
    SetServeConnections(dbs);
    Routes(server, options);
    // Port 0: one the system finds free, told in the line below.
    int port = options.port;
    if (port == 0)
        port = server.bind_to_any_port(options.host.c_str());
    else if (!server.bind_to_port(options.host.c_str(), port))
        port = -1;
    if (port <= 0) {
        *error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
        return false;
    }
    running = &server;
    fprintf(stderr, "kravolt-board: serving on http://%s:%d/\n", options.host.c_str(), port);
    bool ok = server.listen_after_bind();
    running = nullptr;
    return ok;
}

void StopServing()
{
    if (running)
        running->stop();
}
