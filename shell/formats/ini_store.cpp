// The INI document and the registry calls over it.
#include "shell/formats/ini_store.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <deque>
#include <unordered_map>
#include <vector>

#include "shell/formats/ini_value.h"
#include "shell/formats/setting_lines.h"

// A line of a section: a value, or a comment kept as written.
struct IniEntry {
    bool comment;
    std::string name;  // a comment's whole line
    RegistryType type;
    std::string data;  // the bytes the registry would hold: text with its terminator, or 4 bytes
};

// Names are found through an index by their lower-case spelling, so that a
// text of many thousand values loads in linear time.
typedef std::unordered_map<std::string, size_t> NameIndex;

struct IniSection {
    std::string name;
    std::vector<IniEntry> entries;
    NameIndex values;  // lower-case name -> entries index
};

static std::vector<std::string> leadingComments;  // lines before the first section
static std::vector<IniSection> sections;
static NameIndex sectionIndex;
static std::vector<IniBadLine> badLines;
static std::vector<IniBadLine> toldLines;
static std::deque<std::string> reasons;  // the whys made for this load's lines
static std::string loadError;

static const char MAIN_PATH[] = "SOFTWARE\\Games\\Kravolt";

static std::string Lower(const std::string& s)
{
    std::string l(s);
    for (char& c : l)
        c = (char)tolower((unsigned char)c);
    return l;
}

static bool SameName(const std::string& a, const char* b)
{
    size_t n = strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; i++)
        if (tolower((unsigned char)a[i]) != tolower((unsigned char)b[i]))
            return false;
    return true;
}

static std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        b++;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        e--;
    return s.substr(b, e - b);
}

std::string IniSectionFor(const char* path)
{
    std::string p(path);
    while (!p.empty() && p.back() == '\\')
        p.pop_back();
    size_t n = strlen(MAIN_PATH);
    if (p.size() >= n && SameName(p.substr(0, n), MAIN_PATH)) {
        if (p.size() == n)
            return "Kravolt";
        if (p[n] == '\\')
            return p.substr(n + 1);
    }
    return p;
}

static IniSection* FindSection(const std::string& name)
{
    NameIndex::const_iterator i = sectionIndex.find(Lower(name));
    return i == sectionIndex.end() ? nullptr : &sections[i->second];
}

// The section of that name, added at the end when the document has none.
static IniSection* SectionNamed(const std::string& name)
{
    if (IniSection* s = FindSection(name))
        return s;
    sectionIndex[Lower(name)] = sections.size();
    sections.push_back(IniSection{name, {}, {}});
    return &sections.back();
}

static IniEntry* FindEntry(IniSection* s, const char* name)
{
    if (!s)
        return nullptr;
    NameIndex::const_iterator i = s->values.find(Lower(name));
    return i == s->values.end() ? nullptr : &s->entries[i->second];
}

// A value given twice: the last one counts, under the spelling first met.
static void PutEntry(IniSection* s, const IniEntry& e)
{
    if (IniEntry* old = FindEntry(s, e.name.c_str())) {
        std::string spelling = old->name;
        *old = e;
        old->name = spelling;
        return;
    }
    s->values[Lower(e.name)] = s->entries.size();
    s->entries.push_back(e);
}

static void ClearDocument()
{
    leadingComments.clear();
    sections.clear();
    sectionIndex.clear();
}

static void NoteLine(std::vector<IniBadLine>* lines, size_t number, const char* why,
                     const char* text, size_t length)
{
    size_t kept = length < INI_BAD_TEXT_KEPT ? length : INI_BAD_TEXT_KEPT;
    lines->push_back(IniBadLine{number, why, std::string(text, kept)});
}

static const char* Reason(const std::string& why)
{
    reasons.push_back(why);
    return reasons.back().c_str();
}

// Tab is the only control byte a line of settings may hold.
static bool HasControlByte(const char* s, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        unsigned char c = (unsigned char)s[i];
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return true;
    }
    return false;
}

// Where the lines of the text go as they are read.
struct Reader {
    IniSection* current;  // nullptr before the first section, or under a bad heading
    bool badHeading;
    const char* told;  // why the line just read is kept but told, or nullptr
};

// One line, its end taken off; why it is not understood, or nullptr.
static const char* ReadLine(Reader* r, const char* text, size_t length)
{
    const char* why = length > INI_MAX_LINE              ? "the line is longer than 4096 bytes"
                      : HasControlByte(text, length) ? "a control byte in the line"
                                                      : nullptr;
    if (why) {
        // A heading of any kind ends the section above.
        size_t first = 0;
        while (first < length && (text[first] == ' ' || text[first] == '\t'))
            first++;
        if (first < length && text[first] == '[') {
            r->current = nullptr;
            r->badHeading = true;
        }
        return why;
    }
    std::string line(text, length);
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') {
        // A comment under a heading not understood has no place to go.
        if (r->current)
            r->current->entries.push_back(IniEntry{true, line, REGISTRY_TEXT, ""});
        else if (!r->badHeading)
            leadingComments.push_back(line);
        return nullptr;
    }
    if (t[0] == '[') {
        std::string name = t.size() >= 2 && t.back() == ']' ? Trim(t.substr(1, t.size() - 2)) : "";
        if (name.empty()) {
            // Its values would land in the section above: they wait for
            // the next heading instead.
            r->current = nullptr;
            r->badHeading = true;
            return "a section heading without its name or ']'";
        }
        // A section given twice is one key.
        r->current = SectionNamed(name);
        r->badHeading = false;
        std::string check;
        if (CheckSettingSection(name, &check) == SETTING_LINE_UNKNOWN)
            r->told = Reason(check);
        return nullptr;
    }
    size_t eq = t.find('=');
    if (eq == std::string::npos)
        return "neither a section, a value nor a comment";
    if (!r->current)
        return r->badHeading ? "a value under a section heading not understood"
                             : "a value before the first section";
    IniEntry e;
    e.comment = false;
    e.name = Trim(t.substr(0, eq));
    if (e.name.empty())
        return "a value without a name";
    if (const char* why = ParseIniValue(Trim(t.substr(eq + 1)), &e.type, &e.data))
        return why;
    std::string check;
    switch (CheckSettingValue(r->current->name, e.name, e.type, e.data, &check)) {
    case SETTING_LINE_REFUSED:
        return Reason(check);
    case SETTING_LINE_UNKNOWN:
        r->told = Reason(check);
        break;
    case SETTING_LINE_GOOD:
        break;
    }
    PutEntry(r->current, e);
    return nullptr;
}

static void NoteLoadError()
{
    const size_t SHOWN = 4;
    loadError.clear();
    for (size_t i = 0; i < badLines.size() && i < SHOWN; i++) {
        char text[160];
        snprintf(text, sizeof text, "%sline %u: %s", i ? "; " : "", (unsigned)badLines[i].number,
                 badLines[i].why);
        loadError += text;
    }
    if (badLines.size() > SHOWN) {
        char text[48];
        snprintf(text, sizeof text, "; and %u more", (unsigned)(badLines.size() - SHOWN));
        loadError += text;
    }
}

IniLoad LoadIniText(const char* text, size_t length)
{
    ClearDocument();
    badLines.clear();
    toldLines.clear();
    reasons.clear();
    loadError.clear();
    if (!text || length == 0)
        return INI_EMPTY;
    size_t pos = 0, lineNumber = 0;
    Reader reader = {nullptr, false, nullptr};
    // A byte-order mark from an editor is not part of the first line.
    if (length >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0)
        pos = 3;
    while (pos < length) {
        lineNumber++;
        // A line ends at "\n", "\r\n" or a lone "\r".
        size_t end = pos;
        while (end < length && text[end] != '\n' && text[end] != '\r')
            end++;
        if (const char* why = ReadLine(&reader, text + pos, end - pos))
            NoteLine(&badLines, lineNumber, why, text + pos, end - pos);
        if (reader.told)
            NoteLine(&toldLines, lineNumber, reader.told, text + pos, end - pos);
        reader.told = nullptr;
        pos = end < length ? end + 1 : end;
        if (end < length && text[end] == '\r' && pos < length && text[pos] == '\n')
            pos++;
    }
    if (badLines.empty())
        return INI_LOADED;
    NoteLoadError();
    return INI_SOME_BAD;
}

const std::vector<IniBadLine>& IniBadLines()
{
    return badLines;
}

const std::vector<IniBadLine>& IniToldLines()
{
    return toldLines;
}

const char* IniLoadError()
{
    return loadError.c_str();
}

std::string IniText()
{
    std::string out;
    for (const std::string& c : leadingComments)
        out += c + "\n";
    for (const IniSection& s : sections) {
        out += "[" + s.name + "]\n";
        for (const IniEntry& e : s.entries)
            out += e.comment ? e.name + "\n" : e.name + "=" + IniValueShown(e.type, e.data) + "\n";
    }
    return out;
}

bool IniValueText(const char* section, const char* name, std::string* text)
{
    IniEntry* e = FindEntry(FindSection(section), name);
    if (!e)
        return false;
    *text = IniValueShown(e->type, e->data);
    return true;
}

// The registry calls. There is one root here: the per-user one of the
// Windows program has no counterpart, so it never opens and every read
// and write goes to the document.
struct RegistryKeyRecord {
    bool open;
    std::string section;
};

static RegistryKeyRecord keyRecords[8];

RegistryKey RegistryOpen(RegistryRoot root, const char* path, RegistryAccess)
{
    if (root != REGISTRY_LOCAL_MACHINE || !path)
        return nullptr;
    for (RegistryKeyRecord& k : keyRecords) {
        if (!k.open) {
            k.open = true;
            k.section = IniSectionFor(path);
            return &k;
        }
    }
    return nullptr;
}

bool RegistryQuery(RegistryKey key, const char* name, void* buffer, uint32_t* size)
{
    if (!key || !name || !size)
        return false;
    IniEntry* e = FindEntry(FindSection(key->section), name);
    if (!e)
        return false;
    if (e->data.size() > *size) {
        *size = (uint32_t)e->data.size();
        return false;
    }
    memcpy(buffer, e->data.data(), e->data.size());
    *size = (uint32_t)e->data.size();
    return true;
}

bool RegistrySet(RegistryKey key, const char* name, RegistryType type, const void* data,
                 uint32_t size)
{
    if (!key || !name || !*name || (!data && size))
        return false;
    IniEntry e;
    e.comment = false;
    e.name = name;
    e.type = type;
    e.data.assign((const char*)data, size);
    // A text value always ends at its terminator in the file.
    if (type == REGISTRY_TEXT && (e.data.empty() || e.data.back() != '\0'))
        e.data.push_back('\0');
    PutEntry(SectionNamed(key->section), e);  // the spelling the file had stays
    return true;
}

void RegistryClose(RegistryKey key)
{
    if (key)
        key->open = false;
}
