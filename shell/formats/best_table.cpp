// The ten best games' order, merge and text.
#include "shell/formats/best_table.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "shell/formats/replay.h"

// Keeps a list of the best games in order, writes it as text and reads it back. A game is known by
// its replay's name, which is made from a hash of the replay, so the name serves both to find
// duplicates and to check the replay. BestGameBefore gives the one order that inserting, merging
// and reading rely on. ParseBestTable gathers one Entry at a time through Open, TakeValue and
// Close and goes on past a bad line to report further problems. The replay and endFrame are not in
// the text; AttachBestReplay fills them in afterwards.
static const char NAME_PREFIX[] = "best-";
static const char NAME_SUFFIX[] = ".keys";
static const size_t NAME_DIGITS = 16;

// Hashes each byte in the FNV-1a manner, xor and then multiply, wrapping at 64 bits. The same text
// gives the same name in every copy, and names already stored hold only while this calculation
// stays as it is.
std::string BestReplayName(const std::string& replay)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : replay) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[64];
    snprintf(text, sizeof text, "%s%016llx%s", NAME_PREFIX, (unsigned long long)hash, NAME_SUFFIX);
    return text;
}

// Takes exactly 5 + 16 + 5 = 26 characters with lower-case hex digits in the middle, as
// BestReplayName writes them; such a name cannot hold a path separator.
bool IsBestReplayName(const std::string& name)
{
    const size_t prefix = sizeof NAME_PREFIX - 1, suffix = sizeof NAME_SUFFIX - 1;
    if (name.size() != prefix + NAME_DIGITS + suffix)
        return false;
    if (name.compare(0, prefix, NAME_PREFIX) != 0 ||
        name.compare(prefix + NAME_DIGITS, suffix, NAME_SUFFIX) != 0)
        return false;
    for (size_t i = prefix; i < prefix + NAME_DIGITS; i++)
        if (!isdigit((unsigned char)name[i]) && !(name[i] >= 'a' && name[i] <= 'f'))
            return false;
    return true;
}

// Higher score first, then the earlier date. Dates compare as text, so at equal scores an empty
// one goes before the others. Equal games give false both ways, which the standard sorts need.
bool BestGameBefore(const BestGame& a, const BestGame& b)
{
    if (a.score != b.score)
        return a.score > b.score;
    if (a.date != b.date)
        return a.date < b.date;
    // Within the minute, the game ended first in its session.
    if (a.endFrame != b.endFrame)
        return a.endFrame < b.endFrame;
    return a.name < b.name;  // any fixed order, the same in every copy
}

// The digits of the date stay, a space turns into a hyphen and the rest goes: 12:30 45 becomes
// 1230-45.
std::string BestExportName(const BestGame& game)
{
    std::string word;
    for (char c : game.date) {
        if (c >= '0' && c <= '9')
            word += c;
        else if (c == ' ')
            word += '-';
    }
    return "kravolt-best-" + std::to_string(game.score) + "-" + (word.empty() ? "undated" : word) +
           ".keys";
}

bool BestTableHolds(const BestTable& table, const std::string& name)
{
    for (const BestGame& g : table.games)
        if (g.name == name)
            return true;
    return false;
}

// Returns the game's place counted from 1, or 0 when the table has its name already or it ranks
// too low. The games must be in order beforehand, since the place is found by binary search.
int InsertBestGame(BestTable* table, const BestGame& game)
{
    if (BestTableHolds(*table, game.name))
        return 0;
    std::vector<BestGame>& games = table->games;
    auto at = std::upper_bound(games.begin(), games.end(), game, BestGameBefore);
    // Worked out before the insertion, which makes the iterator invalid. With ten kept, index 3
    // returns 4 and drops an eleventh game; index 10 is refused.
    size_t place = (size_t)(at - games.begin());
    if (place >= (size_t)BEST_GAMES_KEPT)
        return 0;
    games.insert(at, game);
    if (games.size() > (size_t)BEST_GAMES_KEPT)
        games.resize(BEST_GAMES_KEPT);
    return (int)place + 1;
}

void MergeBestTables(BestTable* into, const BestTable& other)
{
    // Only the names withdrawn from the receiving table are kept out; the other table's list is
    // not consulted.
    const std::vector<std::string>& gone = into->withdrawn;
    for (const BestGame& g : other.games)
        if (std::find(gone.begin(), gone.end(), g.name) == gone.end())
            InsertBestGame(into, g);
}

std::string FormatBestTable(const BestTable& table)
{
    std::string text = "; Kravolt's best games, best first. Each game's replay is the file named\n"
                       "; beside it, the session's replay through that game's end.\n";
    char line[160];
    int n = 0;
    for (const BestGame& g : table.games) {
        snprintf(line, sizeof line,
                 "\n[Game %d]\nScore=%ld\nLevel=%ld\nDate=%s\nStart=%lu\nReplay=%s\n", ++n,
                 (long)g.score, (long)g.level, g.date.c_str(), (unsigned long)g.startFrame,
                 g.name.c_str());
        text += line;
    }
    return text;
}

// ---- Reading ------------------------------------------------------------

enum BestValue { VALUE_SCORE, VALUE_LEVEL, VALUE_DATE, VALUE_START, VALUE_REPLAY, VALUE_KINDS };

// In the order of BestValue, whose values index it.
static const char* const valueNames[VALUE_KINDS] = {"Score", "Level", "Date", "Start", "Replay"};

// A section being read: the game so far, which values it has had, and
// whether anything in it was wrong.
struct Entry {
    bool open;
    int line;  // of its heading
    std::string heading;
    BestGame game;
    bool seen[VALUE_KINDS];
    // Keeps the game out of the result, while its further lines are still checked.
    bool bad;
};

static bool SameName(const std::string& a, const char* b)
{
    if (a.size() != strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (tolower((unsigned char)a[i]) != tolower((unsigned char)b[i]))
            return false;
    return true;
}

// The carriage return counts as a blank, so lines ending in CR LF read the same.
static std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
        b++;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        e--;
    return s.substr(b, e - b);
}

// Digits only, at most max.
static bool ReadCount(const std::string& s, uint64_t max, uint64_t* value)
{
    // Ten digits hold the largest 32-bit value, 4294967295, and cannot overflow the 64-bit sum.
    // Leading zeros count towards the ten.
    if (s.empty() || s.size() > 10)
        return false;
    uint64_t v = 0;
    for (char c : s) {
        if (!isdigit((unsigned char)c))
            return false;
        v = v * 10 + (uint64_t)(c - '0');
    }
    if (v > max)
        return false;
    *value = v;
    return true;
}

static bool Printable(const std::string& s)
{
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

static void Problem(BestTableRead* out, int line, const std::string& what)
{
    char where[32];
    snprintf(where, sizeof where, "line %d: ", line);
    out->problems.push_back(where + what);
}

static std::string Quoted(const std::string& s)
{
    char q[48];
    QuoteText(s.data(), s.size(), q, sizeof q);
    return std::string("\"") + q + "\"";
}

static void TakeValue(Entry* e, const std::string& name, const std::string& value, int line,
                      BestTableRead* out)
{
    int kind = 0;
    while (kind < VALUE_KINDS && !SameName(name, valueNames[kind]))
        kind++;
    if (kind == VALUE_KINDS) {
        Problem(out, line, Quoted(name) + " is not a value of a game");
        e->bad = true;
        return;
    }
    if (e->seen[kind]) {
        Problem(out, line, std::string(valueNames[kind]) + " given twice");
        e->bad = true;
        return;
    }
    // Marked before the value is checked, so that a wrong value is not reported as missing too.
    e->seen[kind] = true;
    uint64_t n = 0;
    bool ok = true;
    switch (kind) {
    case VALUE_SCORE:
        ok = ReadCount(value, INT32_MAX, &n);
        e->game.score = (int32_t)n;
        break;
    case VALUE_LEVEL:
        ok = ReadCount(value, INT32_MAX, &n);
        e->game.level = (int32_t)n;
        break;
    case VALUE_START:
        ok = ReadCount(value, UINT32_MAX, &n);
        e->game.startFrame = (uint32_t)n;
        break;
    case VALUE_DATE:
        // An empty date passes, and Close lets a game have no date at all.
        ok = Printable(value) && value.size() < BEST_DATE_SIZE;
        e->game.date = value;
        break;
    case VALUE_REPLAY:
        ok = IsBestReplayName(value);
        e->game.name = value;
        break;
    }
    if (!ok) {
        Problem(out, line, std::string(valueNames[kind]) + "=" + Quoted(value) +
                               " is not a " +
                               (kind == VALUE_DATE     ? "date"
                                : kind == VALUE_REPLAY ? "replay's name"
                                                       : "number"));
        e->bad = true;
    }
}

static void Close(Entry* e, std::vector<BestGame>* games, BestTableRead* out)
{
    // Lets the first heading, and the end of a text without games, call this with nothing to do.
    if (!e->open)
        return;
    e->open = false;
    for (int kind = 0; kind < VALUE_KINDS; kind++) {
        if (!e->seen[kind] && kind != VALUE_DATE) {
            Problem(out, e->line, e->heading + " has no " + valueNames[kind]);
            e->bad = true;
        }
    }
    if (e->bad)
        return;
    // Of two games with one name the first listed stays.
    for (const BestGame& g : *games) {
        if (g.name == e->game.name) {
            Problem(out, e->line, e->heading + " is a game listed before it");
            return;
        }
    }
    games->push_back(e->game);
}

static void Open(Entry* e, const std::string& heading, int line)
{
    *e = Entry{};
    e->open = true;
    e->line = line;
    e->heading = heading;
}

void ParseBestTable(const char* text, size_t length, BestTableRead* out)
{
    out->games.clear();
    out->problems.clear();
    if (length > BEST_TABLE_MAX_BYTES) {
        out->problems.push_back("the table is longer than any table of ten games");
        return;
    }
    std::vector<BestGame> games;
    Entry entry = {};
    int lineNumber = 0;
    size_t i = 0;
    while (i < length) {
        size_t end = i;
        while (end < length && text[end] != '\n')
            end++;
        std::string line = Trim(std::string(text + i, end - i));
        i = end + 1;
        lineNumber++;
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            Close(&entry, &games, out);
            Open(&entry, line, lineNumber);
            // Seven characters is the shortest heading, [Game ]; what stands before the bracket is
            // not read as a number. A wrong heading still opens an entry, so its lines are not
            // each reported as coming before any game.
            if (line.back() != ']' || line.size() < 7 || !SameName(line.substr(1, 5), "Game ")) {
                Problem(out, lineNumber, Quoted(line) + " is not a game's heading");
                entry.bad = true;
            }
            continue;
        }
        size_t equals = line.find('=');
        if (equals == std::string::npos) {
            Problem(out, lineNumber, Quoted(line) + " is not a value");
            entry.bad = true;
            continue;
        }
        if (!entry.open) {
            Problem(out, lineNumber, Quoted(line) + " comes before any game");
            continue;
        }
        TakeValue(&entry, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)),
                  lineNumber, out);
    }
    // The last game has no heading after it to close it.
    Close(&entry, &games, out);

    // No endFrame has been read yet, so games alike in score and date go by name. Sorting must
    // come before the cut, or a better game listed late could be lost.
    std::stable_sort(games.begin(), games.end(), BestGameBefore);
    if (games.size() > (size_t)BEST_GAMES_KEPT) {
        out->problems.push_back("more than ten games: the best ten are read");
        games.resize(BEST_GAMES_KEPT);
    }
    out->games = games;
}

bool AttachBestReplay(BestGame* game, const std::string& text, std::string* why)
{
    // A replay altered since it was recorded hashes to another name and is turned away here,
    // before parsing.
    if (BestReplayName(text) != game->name) {
        *why = "its replay " + game->name + " is not the one recorded";
        return false;
    }
    ReplayOptions options;
    KeyScript script;
    char error[256];
    if (!ParseReplay(text.data(), text.size(), &options, &script, error, sizeof error)) {
        *why = "its replay " + game->name + ": " + error;
        return false;
    }
    if (options.frames < game->startFrame) {
        *why = "its replay " + game->name + " ends before the game begins";
        return false;
    }
    // The game changes only after the checks above have passed, so a refusal leaves it as it was.
    game->replay = text;
    game->endFrame = options.frames;
    return true;
}
