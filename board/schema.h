// The board's schema: created on a new database and migrated on an old
// one, one numbered step at a time, by whichever process opens it first.
#pragma once

#include <string>

#include "board/db.h"

const int SCHEMA_VERSION = 2;

// False with a reason when the database cannot be brought to
// SCHEMA_VERSION, or is newer than this program.
bool MigrateSchema(Db* db, std::string* error);

// Adds delta to the count of the list status ("ranked", "verified") for
// the game id, in the caller's transaction.
bool ChangeListed(Db* db, const std::string& status, int64_t id, int64_t delta);

// The count of the list status.
bool CountListed(Db* db, const std::string& status, int64_t* games);
