// Fuzz target: the settings file. Every line stands alone: a line the
// reader notes as bad is left out, a plainly good one never is (unless it
// is a value of the game's own settings that the table of settings
// refuses, and then it always is), and each
// good line's value is in the document, the same after the document is
// written out and read again, and after a save of the settings over it
// (unless the save writes that value itself). The settings read stay in
// their ranges.
#include <ctype.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/setting_table.h"
#include "app/settings.h"
#include "core/motion.h"
#include "game/state.h"
#include "shell/formats/ini_store.h"
#include "tools/fuzz/require.h"

namespace {

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        b++;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        e--;
    return s.substr(b, e - b);
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = (char)tolower((unsigned char)c);
    return s;
}

// The text's lines as an editor numbers them: ends "\n", "\r\n" or "\r",
// an opening byte-order mark not part of the first.
std::vector<std::string> Lines(const char* text, size_t n)
{
    std::vector<std::string> lines;
    size_t pos = n >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    while (pos < n) {
        size_t end = pos;
        while (end < n && text[end] != '\n' && text[end] != '\r')
            end++;
        lines.emplace_back(text + pos, end - pos);
        pos = end < n ? end + 1 : end;
        if (end < n && text[end] == '\r' && pos < n && text[pos] == '\n')
            pos++;
    }
    return lines;
}

// Made only of what no reader could misread.
bool Plain(const std::string& s)
{
    if (s.size() > 200)
        return false;
    for (char c : s)
        if (!isalnum((unsigned char)c) && (c == '\0' || !strchr(" ,._-=[]", c)))
            return false;
    return true;
}

struct Value {
    std::string section, name, text;
};

// The values saves write themselves in the main section.
const std::set<std::string> SAVED = {"hiscore", "licenseread", "fieldsize", "maximized",
                                     "windowx", "windowy", "windoww", "windowh"};

const char ABSENT[] = "\x01" "absent";

std::string Shown(const Value& v)
{
    std::string t;
    return IniValueText(v.section.c_str(), v.name.c_str(), &t) ? t : std::string(ABSENT);
}

// A plain value line that the table of settings refuses: text of one of
// the game's own text settings that does not hold what the game reads.
bool Mistyped(const std::string& section, const std::string& name, const std::string& text)
{
    const SettingRow* row = FindSetting(section.c_str(), name.c_str());
    if (!row || row->dword || text.empty() || text.size() >= SETTING_TEXT_SIZE)
        return false;
    SettingValues v;
    SetSettingDefaults(&v);
    return SettingFromText(*row, text.c_str(), &v) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = (const char*)data;
    IniLoad load = LoadIniText(text, size);
    PaletteSettings palette;
    LoadPaletteSettings(&palette);
    GameSettings settings;
    LoadSettings(&settings);
    WindowSettings window;
    LoadWindowSettings(&window);
    REQUIRE(settings.fieldSize >= FIELD_SIZE_MIN && settings.fieldSize <= FIELD_SIZE_MAX);

    const std::vector<std::string> lines = Lines(text, size);
    std::set<size_t> bad;
    for (const IniBadLine& b : IniBadLines()) {
        REQUIRE(b.number >= 1 && b.number <= lines.size());
        REQUIRE(bad.insert(b.number).second);
        REQUIRE(b.why && *b.why);
    }
    REQUIRE((load == INI_SOME_BAD) == !bad.empty());
    REQUIRE(load != INI_EMPTY || size == 0);

    // The good lines' values, the last of each name counting.
    std::map<std::string, Value> good;
    std::string section;
    bool headingGood = false;
    for (size_t i = 0; i < lines.size(); i++) {
        std::string t = Trim(lines[i]);
        bool noted = bad.count(i + 1) != 0;
        if (t.empty() || t[0] == ';' || t[0] == '#')
            continue;
        if (t[0] == '[') {
            std::string name = t.size() >= 2 && t.back() == ']' ? Trim(t.substr(1, t.size() - 2)) : "";
            if (Plain(lines[i]) && !name.empty())
                REQUIRE(!noted);
            if (!noted) {
                section = name;
                headingGood = true;
            } else {
                headingGood = false;
            }
            continue;
        }
        size_t eq = t.find('=');
        std::string name = eq == std::string::npos ? "" : Trim(t.substr(0, eq));
        std::string value = eq == std::string::npos ? "" : Trim(t.substr(eq + 1));
        if (Plain(lines[i]) && headingGood && !name.empty() && value.compare(0, 2, "dw") != 0 &&
            value.compare(0, 2, "he") != 0)
            REQUIRE(noted == Mistyped(section, name, value));
        if (noted)
            continue;
        REQUIRE(headingGood && !name.empty());
        good[Lower(section) + "\n" + Lower(name)] = Value{section, name, value};
    }

    // Each one is in the document as written, a typed one under its type.
    std::map<std::string, std::string> shown;
    for (const auto& [key, v] : good) {
        std::string t = Shown(v);
        REQUIRE(t != ABSENT);
        if (v.text.compare(0, 6, "dword:") == 0)
            REQUIRE(t.compare(0, 6, "dword:") == 0);
        else if (v.text.compare(0, 4, "hex:") == 0)
            REQUIRE(t.compare(0, 4, "hex:") == 0);
        else
            REQUIRE(t == v.text);
        shown[key] = t;
    }

    // Written out and read again: the same document, every line good.
    std::string once = IniText();
    REQUIRE(LoadIniText(once.data(), once.size()) != INI_SOME_BAD);
    REQUIRE(IniText() == once);
    for (const auto& [key, v] : good)
        REQUIRE(Shown(v) == shown[key]);

    // A save over it writes only what loads back, and keeps every good
    // value it does not write itself.
    WindowPlacement placement = {WINDOW_NORMAL, 1, 2, 3, 4};
    SaveSettings(highScore, fieldSize, &placement);
    std::string saved = IniText();
    REQUIRE(LoadIniText(saved.data(), saved.size()) != INI_SOME_BAD);
    for (const auto& [key, v] : good) {
        if (Lower(v.section) == "kravolt" && SAVED.count(Lower(v.name)))
            continue;
        REQUIRE(Shown(v) == shown[key]);
    }
    return 0;
}
