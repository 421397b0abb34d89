// The forms of a value in an INI document: "dword:N" for a 4-byte number,
// "hex:0a,ff" for bytes, anything else text, as the registry's types.
#pragma once

#include <string>

#include "app/registry.h"

// The value's type and the bytes the registry would hold (text with its
// terminator, or 4 bytes); why it is not understood, or nullptr.
const char* ParseIniValue(const std::string& value, RegistryType* type, std::string* data);

// The other way: the value as a line shows it; text up to its terminator,
// a line break in it a blank.
std::string IniValueForm(RegistryType type, const std::string& data);
