// The INI document and the registry calls over it.
#include "shell/ini_store.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <vector>

// A line of a section: a value, or a comment kept as written.
struct IniEntry {
    // Set for blank lines as well; FindEntry passes over such entries, so a comment cannot match a
    // value's name.
    bool comment;
    std::string name;  // a comment's whole line
    RegistryType type;
    std::string data;  // the bytes the registry would hold: text with its terminator, or 4 bytes
};

struct IniSection {
    std::string name;
    std::vector<IniEntry> entries;
};

static std::vector<std::string> leadingComments;  // lines before the first section
// FindSection hands out pointers into this vector, and adding a section may move its elements, so
// a pointer must be fetched again after a push_back.
static std::vector<IniSection> sections;
// Written by Refuse and emptied at the start of each load.
static std::string loadError;

static const char MAIN_PATH[] = "SOFTWARE\\Games\\Kravolt";
// Both prefixes are matched with exact case when read, and ValueText writes them back.
static const char NUMBER_PREFIX[] = "dword:";
static const char BINARY_PREFIX[] = "hex:";
// Counts a carriage return before the line end, but not the newline itself.
static const size_t MAX_LINE = 4096;
static const size_t MAX_TEXT = 1u << 20;

// The lengths are compared first, so a name is not matched by its prefix. The casts keep bytes
// above 127 from reaching tolower as negative numbers, which it does not accept.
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

// Trailing backslashes are dropped first. The main path gives "Kravolt", the main path followed by
// "\Palette" gives "Palette", and a path outside it comes back whole.
std::string IniSectionFor(const char* path)
{
    std::string p(path);
    while (!p.empty() && p.back() == '\\')
        p.pop_back();
    size_t n = strlen(MAIN_PATH);
    if (p.size() >= n && SameName(p.substr(0, n), MAIN_PATH)) {
        if (p.size() == n)
            return "Kravolt";
        // Without this check a key whose name merely begins like the main path would be taken for
        // a subkey.
        if (p[n] == '\\')
            return p.substr(n + 1);
    }
    return p;
}

static IniSection* FindSection(const std::string& name)
{
    for (IniSection& s : sections)
        if (SameName(s.name, name.c_str()))
            return &s;
    return nullptr;
}

// Accepts a null section, so the result of FindSection can be passed straight in.
static IniEntry* FindEntry(IniSection* s, const char* name)
{
    if (!s)
        return nullptr;
    for (IniEntry& e : s->entries)
        if (!e.comment && SameName(e.name, name))
            return &e;
    return nullptr;
}

// "dword:N" (0..4294967295) to its four little-endian bytes.
static bool ParseNumber(const std::string& text, std::string* data)
{
    // Ten digits are enough for 4294967295 and cannot overflow the 64-bit sum; the range is
    // checked after the loop. Longer text is refused even if it only has leading zeros.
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
    // Lowest byte first: 1234 is 0x4D2 and is stored as D2 04 00 00.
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
        // A digit left without its partner refuses the value; empty text skips the loop and gives
        // no bytes.
        if (i + 1 >= text.size())
            return false;
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        data->push_back((char)(hi * 16 + lo));
        i += 2;
        // Steps over the separator between two bytes, so "0a,ff" is read as 0A and then FF.
        if (i < text.size() && text[i++] != ',')
            return false;
        // A comma must be followed by another byte, so "0a," is refused.
        if (i == text.size() && text.back() == ',')
            return false;
    }
    return true;
}

// Sets the type and the bytes together from the prefix. Text without either prefix cannot fail; a
// prefix with a malformed rest does, and LoadIniText then refuses the whole document.
static bool ParseValue(const std::string& value, IniEntry* e)
{
    // sizeof counts the terminator of the array, hence the minus one.
    size_t np = sizeof NUMBER_PREFIX - 1, bp = sizeof BINARY_PREFIX - 1;
    if (value.compare(0, np, NUMBER_PREFIX) == 0) {
        e->type = REGISTRY_NUMBER;
        return ParseNumber(value.substr(np), &e->data);
    }
    if (value.compare(0, bp, BINARY_PREFIX) == 0) {
        e->type = REGISTRY_BINARY;
        return ParseBinary(value.substr(bp), &e->data);
    }
    e->type = REGISTRY_TEXT;
    e->data = value;
    e->data.push_back('\0');
    return true;
}

static void ClearDocument()
{
    leadingComments.clear();
    sections.clear();
}

// Empties the document too, so a text that fails halfway leaves none of its values behind. The
// return value lets a caller refuse and leave in one statement.
static IniLoad Refuse(size_t lineNumber, const char* why)
{
    char text[128];
    snprintf(text, sizeof text, "line %u: %s", (unsigned)lineNumber, why);
    loadError = text;
    ClearDocument();
    return INI_BAD;
}

// Works line by line, with current pointing at the section that takes the next entry. The old
// document is gone before the first check, so an empty or refused text leaves nothing in it.
IniLoad LoadIniText(const char* text, size_t length)
{
    ClearDocument();
    loadError.clear();
    if (!text || length == 0)
        return INI_EMPTY;
    if (length > MAX_TEXT)
        return Refuse(0, "the file is too large");
    size_t pos = 0, lineNumber = 0;
    IniSection* current = nullptr;
    // A byte-order mark from an editor is not part of the first line.
    if (length >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0)
        pos = 3;
    while (pos < length) {
        lineNumber++;
        size_t end = pos;
        while (end < length && text[end] != '\n')
            end++;
        if (end - pos > MAX_LINE)
            return Refuse(lineNumber, "the line is too long");
        std::string line(text + pos, end - pos);
        // Steps past the newline; a last line without one ends the loop just the same.
        pos = end < length ? end + 1 : end;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The carriage return of a Windows line end is already removed, so one found here stands
        // inside the line.
        if (memchr(line.data(), '\0', line.size()) || line.find('\r') != std::string::npos)
            return Refuse(lineNumber, "a control byte in the line");
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') {
            // The untrimmed line is stored, so its indentation survives a save. Its place among
            // the entries keeps it beside the same values.
            if (!current)
                leadingComments.push_back(line);
            else
                current->entries.push_back(IniEntry{true, line, REGISTRY_TEXT, ""});
            continue;
        }
        if (t[0] == '[') {
            // "[ Keys ]" becomes "Keys"; a missing bracket and an empty name both end as "" and
            // are refused below.
            std::string name = t.size() >= 2 && t.back() == ']' ? Trim(t.substr(1, t.size() - 2)) : "";
            if (name.empty())
                return Refuse(lineNumber, "a section heading without its name or ']'");
            // A section given twice is one key.
            current = FindSection(name);
            if (!current) {
                sections.push_back(IniSection{name, {}});
                // Taken after the push_back, which may have moved the sections.
                current = &sections.back();
            }
            continue;
        }
        // The first '=' divides the line, so "A=b=c" is the name "A" with the value "b=c".
        size_t eq = t.find('=');
        if (eq == std::string::npos)
            return Refuse(lineNumber, "neither a section, a value nor a comment");
        if (!current)
            return Refuse(lineNumber, "a value before the first section");
        IniEntry e;
        e.comment = false;
        e.name = Trim(t.substr(0, eq));
        if (e.name.empty())
            return Refuse(lineNumber, "a value without a name");
        if (!ParseValue(Trim(t.substr(eq + 1)), &e))
            return Refuse(lineNumber, "a malformed dword: or hex: value");
        // A value given twice: the last one counts.
        if (IniEntry* old = FindEntry(current, e.name.c_str()))
            *old = e;
        else
            current->entries.push_back(e);
    }
    return INI_LOADED;
}

const char* IniLoadError()
{
    return loadError.c_str();
}

// The reverse of ParseValue: the bytes go back to decimal, to hex pairs or to plain text. Missing
// bytes of a number count as zero.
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

// Comments come back as they were, while values are written afresh: "a = 1" is saved as "a=1", and
// a section given twice appears once, where it first stood.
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

// A key handle points at one of these slots, so eight keys can be open at once; a ninth open
// returns null until one is closed.
static RegistryKeyRecord keyRecords[8];

// Opening does not look for the section: a missing one shows only when a query fails, and
// RegistrySet creates it.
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
    // With too small a buffer nothing is copied and *size tells the bytes needed. Text counts its
    // terminator, so "50" needs 3.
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
    // An empty name is refused, as LoadIniText would refuse such a line; null data is accepted
    // only with a size of 0.
    if (!key || !name || !*name || (!data && size))
        return false;
    IniSection* s = FindSection(key->section);
    if (!s) {
        sections.push_back(IniSection{key->section, {}});
        s = &sections.back();
    }
    IniEntry e;
    e.comment = false;
    e.name = name;
    e.type = type;
    e.data.assign((const char*)data, size);
    // A text value always ends at its terminator in the file.
    if (type == REGISTRY_TEXT && (e.data.empty() || e.data.back() != '\0'))
        e.data.push_back('\0');
    // Overwriting in place keeps the value's position among its neighbours and comments.
    if (IniEntry* old = FindEntry(s, name)) {
        e.name = old->name;  // keep the spelling the file had
        *old = e;
    } else {
        s->entries.push_back(e);
    }
    return true;
}

void RegistryClose(RegistryKey key)
{
    if (key)
        key->open = false;
}
