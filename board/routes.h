// The board's HTTP side: its pages and JSON API over a few database
// connections, on cpp-httplib.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "board/db.h"

struct ServeOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string pageDir;     // the page's static build, under /play/; empty: none
    int64_t ticketLifeMs = 25LL * 60 * 60 * 1000;
};

// Serves until the process is told to stop (SIGINT, SIGTERM). dbs are the
// HTTP side's own connections, shared by its requests. False with a reason
// when it cannot listen.
bool Serve(const std::vector<Db*>& dbs, const ServeOptions& options, std::string* error);

// Stops a Serve in progress; safe from a signal's thread.
void StopServing();
