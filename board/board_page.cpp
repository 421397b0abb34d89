// The board's own page, made on each request from the listings.
#include "board/board_page.h"

using nlohmann::json;

// Works in one pass over the source, so the ampersands it puts in are not escaped again: R&D
// becomes R&amp;D. Both kinds of quote are replaced, so the result also fits inside a quoted
// attribute. Other bytes, UTF-8 included, pass unchanged.
std::string HtmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// Takes raw text: escaping it beforehand would escape it twice.
static std::string Cell(const std::string& text)
{
    return "<td>" + HtmlEscape(text) + "</td>";
}

// Each entry must hold the fields read here with these types, since nothing is checked first. The
// rank is read only for the ranked list, so verified entries need none.
static std::string Rows(const json& entries, bool ranked)
{
    std::string rows;
    for (const json& e : entries) {
        // Read as an integer, the id can go into the links below without escaping. Id 7 gives
        // /api/entries/7/replay, used by both links, and the file name kravolt-board-7.keys.
        std::string id = std::to_string(e["id"].get<int64_t>());
        std::string replay = "/api/entries/" + id + "/replay";
        rows += "<tr>";
        if (ranked)
            rows += Cell(std::to_string(e["rank"].get<int64_t>()));
        rows += Cell(e["name"].get<std::string>()) +
                Cell(std::to_string(e["score"].get<int64_t>())) +
                Cell(std::to_string(e["level"].get<int64_t>())) +
                Cell(e["date"].get<std::string>()) + Cell(e["build"].get<std::string>());
        rows += "<td><a href=\"/play/?watch=" + replay + "\">Watch</a> <a href=\"" + replay +
                "\" download=\"kravolt-board-" + id + ".keys\">Download</a></td></tr>\n";
    }
    return rows;
}

// The headings must keep the order and number of the cells Rows writes; the last, blank one stands
// over the links. The empty text goes out unescaped, so it must be ready HTML, as BoardPage's
// literals are.
static std::string Table(const json& list, bool ranked, const char* empty)
{
    if (list["entries"].empty())
        return std::string("<p>") + empty + "</p>\n";
    std::string head = ranked ? "<th>Rank</th>" : "";
    return "<table>\n<tr>" + head +
           "<th>Name</th><th>Score</th><th>Highest level</th><th>Date</th><th>Build</th>"
           "<th></th></tr>\n" +
           Rows(list["entries"], ranked) + "</table>\n";
}

// The flag given with each list must suit it: true makes Rows read a rank from every entry. The
// fixed text is already HTML; values from the entries are escaped or turned from integers on the
// way in.
std::string BoardPage(const json& ranked, const json& verified)
{
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
           "<title>Kravolt board</title>\n"
           "<style>body{font-family:sans-serif;background:#000;color:#ddd;margin:2em}"
           "a{color:#6cf}table{border-collapse:collapse}td,th{padding:2px 10px;text-align:left}"
           "th{border-bottom:1px solid #666}</style></head><body>\n"
           "<h1>Kravolt board</h1>\n"
           "<p>Every ranked game was played again by this board from its replay before it "
           "was listed. <a href=\"/api/board\">The whole board</a> with every replay checks "
           "again with <code>kravolt-board audit</code>. <a href=\"/play/\">Play</a>.</p>\n"
           "<h2>Ranked games</h2>\n" +
           Table(ranked, true, "No game is ranked yet.") +
           "<h2>Verified games, played offline</h2>\n" +
           Table(verified, false, "No game played offline has been verified yet.") +
           "</body></html>\n";
}
