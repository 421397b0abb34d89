// The board's own page: the ranked games and, apart, the verified ones,
// every text from outside escaped.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

// ranked and verified as ListEntries gives them.
std::string BoardPage(const nlohmann::json& ranked, const nlohmann::json& verified);

std::string HtmlEscape(const std::string& text);
