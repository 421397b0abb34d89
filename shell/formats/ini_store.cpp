// The INI document and the registry calls over it.
#include "shell/formats/ini_store.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <unordered_map>
#include <vector>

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
static std::string loadError;

static const char MAIN_PATH[] = "SOFTWARE\\Games\\Kravolt";
static const char NUMBER_PREFIX[] = "dword:";
static const char BINARY_PREFIX[] = "hex:";
static const size_t MAX_LINE = 4096;
static const size_t MAX_TEXT = 1u << 20;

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

// "dword:N" (0..4294967295) to its four little-endian bytes.
static bool ParseNumber(const std::string& text, std::string* data)
{
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (uint64_t)(c - '0');
    }
    if (v > 0xFFFFFFFFu)
        return false;
    data->clear();
    for (int i = 0; i < 4; i++)
        data->push_back((char)((v >> (8 * i)) & 0xFF));
    return true;
}

static int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = (char)tolower((unsigned char)c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "hex:0a,ff,..." to its bytes.
static bool ParseBinary(const std::string& text, std::string* data)
{
    data->clear();
    size_t i = 0;
    while (i < text.size()) {
        if (i + 1 >= text.size())
            return false;
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        data->push_back((char)(hi * 16 + lo));
        i += 2;
        if (i < text.size() && text[i++] != ',')
            return false;
        if (i == text.size() && text.back() == ',')
            return false;
    }
    return true;
}

// A proper start of "dword:" or "hex:" of two letters or more: the end of
// a file cut off in a typed value. Read as text it would be a number made
// of letters' bytes.
static bool CutTypePrefix(const std::string& value)
{
    if (value.size() < 2)
        return false;
    for (const char* prefix : {NUMBER_PREFIX, BINARY_PREFIX}) {
        size_t n = strlen(prefix);
        if (value.size() < n && value.compare(0, value.size(), prefix, value.size()) == 0)
            return true;
    }
    return false;
}

// The value's type and data; why it is not understood, or nullptr.
static const char* ParseValue(const std::string& value, IniEntry* e)
{
    size_t np = sizeof NUMBER_PREFIX - 1, bp = sizeof BINARY_PREFIX - 1;
    if (value.compare(0, np, NUMBER_PREFIX) == 0) {
        e->type = REGISTRY_NUMBER;
        return ParseNumber(value.substr(np), &e->data)
                   ? nullptr
                   : "a dword: value that is not a number from 0 to 4294967295";
    }
    if (value.compare(0, bp, BINARY_PREFIX) == 0) {
        e->type = REGISTRY_BINARY;
        return ParseBinary(value.substr(bp), &e->data)
                   ? nullptr
                   : "a hex: value that is not bytes such as 0a,ff";
    }
    if (CutTypePrefix(value))
        return "a dword: or hex: value cut short";
    e->type = REGISTRY_TEXT;
    e->data = value;
    e->data.push_back('\0');
    return nullptr;
}

static void ClearDocument()
{
    leadingComments.clear();
    sections.clear();
    sectionIndex.clear();
}

static void NoteBadLine(size_t number, const char* why, const char* text, size_t length)
{
    size_t kept = length < INI_BAD_TEXT_KEPT ? length : INI_BAD_TEXT_KEPT;
    badLines.push_back(IniBadLine{number, why, std::string(text, kept)});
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
};

// One line, its end taken off; why it is not understood, or nullptr.
static const char* ReadLine(Reader* r, const char* text, size_t length)
{
    const char* why = length > MAX_LINE               ? "the line is longer than 4096 bytes"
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
    if (const char* why = ParseValue(Trim(t.substr(eq + 1)), &e))
        return why;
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
    loadError.clear();
    if (!text || length == 0)
        return INI_EMPTY;
    // Beyond the limit only whole lines before it are read.
    size_t readable = length;
    if (length > MAX_TEXT) {
        readable = MAX_TEXT;
        while (readable > 0 && text[readable - 1] != '\n' && text[readable - 1] != '\r')
            readable--;
    }
    size_t pos = 0, lineNumber = 0;
    Reader reader = {nullptr, false};
    // A byte-order mark from an editor is not part of the first line.
    if (readable >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0)
        pos = 3;
    while (pos < readable) {
        lineNumber++;
        // A line ends at "\n", "\r\n" or a lone "\r".
        size_t end = pos;
        while (end < readable && text[end] != '\n' && text[end] != '\r')
            end++;
        if (const char* why = ReadLine(&reader, text + pos, end - pos))
            NoteBadLine(lineNumber, why, text + pos, end - pos);
        pos = end < readable ? end + 1 : end;
        if (end < readable && text[end] == '\r' && pos < readable && text[pos] == '\n')
            pos++;
    }
    if (readable < length)
        NoteBadLine(lineNumber + 1, "the text goes on past 1 MiB: the rest is not read",
                    text + readable, length - readable);
    if (badLines.empty())
        return INI_LOADED;
    NoteLoadError();
    return INI_SOME_BAD;
}

const std::vector<IniBadLine>& IniBadLines()
{
    return badLines;
}

const char* IniLoadError()
{
    return loadError.c_str();
}

static std::string ValueText(const IniEntry& e)
{
    char buffer[16];
    switch (e.type) {
    case REGISTRY_NUMBER: {
        uint32_t v = 0;
        for (size_t i = 0; i < 4 && i < e.data.size(); i++)
            v |= (uint32_t)(unsigned char)e.data[i] << (8 * i);
        snprintf(buffer, sizeof buffer, "%u", (unsigned)v);
        return std::string(NUMBER_PREFIX) + buffer;
    }
    case REGISTRY_BINARY: {
        std::string s = BINARY_PREFIX;
        for (size_t i = 0; i < e.data.size(); i++) {
            snprintf(buffer, sizeof buffer, i ? ",%02x" : "%02x", (unsigned)(unsigned char)e.data[i]);
            s += buffer;
        }
        return s;
    }
    case REGISTRY_TEXT:
        break;
    }
    // Up to the terminator; a line break would start another line.
    std::string s;
    for (char c : e.data) {
        if (c == '\0')
            break;
        s.push_back(c == '\n' || c == '\r' ? ' ' : c);
    }
    return s;
}

std::string IniText()
{
    std::string out;
    for (const std::string& c : leadingComments)
        out += c + "\n";
    for (const IniSection& s : sections) {
        out += "[" + s.name + "]\n";
        for (const IniEntry& e : s.entries)
            out += e.comment ? e.name + "\n" : e.name + "=" + ValueText(e) + "\n";
    }
    return out;
}

bool IniValueText(const char* section, const char* name, std::string* text)
{
    IniEntry* e = FindEntry(FindSection(section), name);
    if (!e)
        return false;
    *text = ValueText(*e);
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
