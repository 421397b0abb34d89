// An INI value's text, to and from the type and bytes the registry holds.
#include "shell/formats/ini_value.h"

#include <ctype.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static const char NUMBER_PREFIX[] = "dword:";
static const char BINARY_PREFIX[] = "hex:";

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

const char* ParseIniValue(const std::string& value, RegistryType* type, std::string* data)
{
    size_t np = sizeof NUMBER_PREFIX - 1, bp = sizeof BINARY_PREFIX - 1;
    if (value.compare(0, np, NUMBER_PREFIX) == 0) {
        *type = REGISTRY_NUMBER;
        return ParseNumber(value.substr(np), data)
                   ? nullptr
                   : "a dword: value that is not a number from 0 to 4294967295";
    }
    if (value.compare(0, bp, BINARY_PREFIX) == 0) {
        *type = REGISTRY_BINARY;
        return ParseBinary(value.substr(bp), data)
                   ? nullptr
                   : "a hex: value that is not bytes such as 0a,ff";
    }
    if (CutTypePrefix(value))
        return "a dword: or hex: value cut short";
    *type = REGISTRY_TEXT;
    *data = value;
    data->push_back('\0');
    return nullptr;
}

std::string IniValueShown(RegistryType type, const std::string& data)
{
    char buffer[16];
    switch (type) {
    case REGISTRY_NUMBER: {
        uint32_t v = 0;
        for (size_t i = 0; i < 4 && i < data.size(); i++)
            v |= (uint32_t)(unsigned char)data[i] << (8 * i);
        snprintf(buffer, sizeof buffer, "%u", (unsigned)v);
        return std::string(NUMBER_PREFIX) + buffer;
    }
    case REGISTRY_BINARY: {
        std::string s = BINARY_PREFIX;
        for (size_t i = 0; i < data.size(); i++) {
            snprintf(buffer, sizeof buffer, i ? ",%02x" : "%02x", (unsigned)(unsigned char)data[i]);
            s += buffer;
        }
        return s;
    }
    case REGISTRY_TEXT:
        break;
    }
    // Up to the terminator; a line break would start another line.
    std::string s;
    for (char c : data) {
        if (c == '\0')
            break;
        s.push_back(c == '\n' || c == '\r' ? ' ' : c);
    }
    return s;
}
