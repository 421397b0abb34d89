// `kravolt-board audit FILE`: a board downloaded from GET /api/board
// checked again offline, entry by entry, through the same re-play as the
// board's own.
#pragma once

#include <stdio.h>

#include <string>

// Writes a line for each entry that does not replay, then the count; 0
// when every entry replays, 1 when one does not, 2 when the file is no board.
int AuditBoard(const std::string& path, FILE* out, FILE* err);
