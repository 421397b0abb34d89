// The operator's token: read from the file the operator names, kept only
// as its SHA-256, and asked for by every request that changes the board.
#pragma once

#include <string>

// Reads the file's first line as the token. False with a reason.
bool LoadOperatorToken(const std::string& path, std::string* error);

// Whether an "Authorization: Bearer TOKEN" header's value holds the token;
// always false when none was loaded.
bool IsOperator(const std::string& authorization);
